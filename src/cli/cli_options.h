// The command line of quillet-print, parsed into one plain record. Parsing only reads its
// arguments: no file, printer or profile is touched here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/highlight_options.h"

namespace quillet {

enum class CliAction { print, help, version, listPrinters, listFonts, listLanguages };

// Margins in centimetres; an absent one comes from the profile or the printer.
struct MarginOverrides {
    std::optional<double> top;
    std::optional<double> left;
    std::optional<double> right;
    std::optional<double> bottom;
    bool any() const { return top || left || right || bottom; }
};

struct JobOption {
    std::string name;
    std::string value;
    bool operator==(const JobOption&) const = default;
};

// Sizes above this are refused: no page holds a line at such a size.
inline constexpr int32_t kLargestPointSize = 1000;

struct CliOptions {
    CliAction action = CliAction::print;
    std::optional<std::string> printer;     // -d: a queue name or "PDF"
    std::optional<std::string> outputPath;  // -o
    std::optional<std::string> face;        // --font
    std::optional<int32_t> points;          // --size N
    bool autoSize = false;                  // --size auto
    std::optional<bool> oneSided;           // -1 true, -2 false
    bool lineNumbers = false;               // each flag only switches its option on
    bool wrapLines = false;
    bool shadeTitle = false;
    bool alternateMargins = false;
    std::optional<std::string> titleSpec;
    std::optional<std::string> bottomSpec;  // also switches the bottom field on
    MarginOverrides margins;
    std::vector<JobOption> jobOptions;
    std::optional<int> tabWidth;          // --tab-width N: tab stops every N columns
    bool formFeed = false;                // --form-feed: a form feed starts a new page
    std::optional<bool> landscape;        // -r true, --portrait false
    std::optional<std::string> pages;     // --pages RANGE, checked while parsing
    std::optional<std::string> encoding;  // --encoding NAME or "auto", checked while parsing
    // --highlight LANG|auto|none ("none" is held as an empty name), checked while parsing
    std::optional<std::string> highlight;
    std::optional<HighlightStyle> highlightStyle;  // --style color|mono
    std::optional<std::string> profilePath;
    // Set by front ends with no working folder of their own (the print server's filter):
    // no ./QUILLET.INI is looked for, so the defaults are the ones without a profile.
    bool noProfile = false;
    std::optional<std::string> user;          // -U: the user name the print server is given
    std::optional<std::string> passwordFile;  // --password-file: its first line
    bool quiet = false;
    bool force = false;              // print even with margins outside the printable area
    std::vector<std::string> files;  // "-" is standard input
};

struct CliParse {
    std::optional<CliOptions> options;  // set when the command line is usable
    std::string error;                  // else why not, one sentence
};

// args excludes the program name.
CliParse parseCommandLine(const std::vector<std::string>& args);

// "2.5", "2.5cm" or "2.5 cm": a finite, non-negative number of centimetres.
std::optional<double> parseCentimetres(const std::string& text);

}  // namespace quillet
