// The command line of quillet-print, parsed into one plain record. Parsing only reads its
// arguments: no file, printer or profile is touched here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/listing_descriptors.h"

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

struct ListingArgument {
    const ListingDescriptor* option;
    std::string text;
    bool operator==(const ListingArgument&) const = default;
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
    std::string printerVariable;            // the variable that named printer, when not -d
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
    std::optional<bool> landscape;  // -r true, --portrait false
    // The listing options given, each once, as stored text (listing_descriptors.h); checked
    // while parsing.
    std::vector<ListingArgument> listing;
    std::optional<std::string> profilePath;
    // Set by front ends with no working folder of their own (the print server's filter):
    // no ./QUILLET.INI is looked for, so the defaults are the ones without a profile.
    bool noProfile = false;
    std::optional<std::string> user;          // -U: the user name the print server is given
    std::optional<std::string> passwordFile;  // --password-file: its first line
    bool quiet = false;
    bool force = false;  // print even with margins outside the printable area
    // Set by the print server's filter, where nobody can be asked: a file with NUL bytes
    // prints, its control bytes shown as the dialog shows them.
    bool printBinary = false;
    // The body size from a pitch (the filter's cpi and lpi): characters per inch in the body
    // face, else lines per inch. Over --size.
    std::optional<double> charactersPerInch;
    std::optional<double> linesPerInch;
    // One document of all the files (--combine; -o with several files, --index); an index
    // sheet first; folders taken with their text files, less those matching --exclude.
    bool combine = false;
    bool index = false;
    bool recursive = false;
    std::vector<std::string> excludes;
    std::vector<std::string> files;  // "-" is standard input
};

struct CliParse {
    std::optional<CliOptions> options;  // set when the command line is usable
    std::string error;                  // else why not, one sentence
};

// args excludes the program name. With no file named, standard input is printed when
// inputWaits (it is not a terminal), as "-".
CliParse parseCommandLine(const std::vector<std::string>& args, bool inputWaits = false);

// Without -d or -o, the queue PRINTER names, else LPDEST's, as lp takes them; empty ones
// are not names. getVariable is getenv, or a test's.
void takePrinterFromEnvironment(CliOptions& options, const char* (*getVariable)(const char*));

// The stored text of a listing option given on the command line; nothing when it was not.
std::optional<std::string> listingArgument(const CliOptions& options, std::string_view name);

// Takes a listing option's value as the command line does (value empty for a switch): the
// descriptor's reading, then the check its descriptor names. Empty, or why not.
std::string setListingArgument(CliOptions& options, const ListingDescriptor& option,
                               const std::string& value);

// True when -d names the built-in PDF destination: "PDF" in any case, as queue names go.
bool namesPdfDestination(const std::string& queue);

// "2.5", "2.5cm" or "2.5 cm": a finite, non-negative number of centimetres.
std::optional<double> parseCentimetres(const std::string& text);

}  // namespace quillet
