// One descriptor per listing option: how it is stored in the profile, given on the command
// line and in a filter's options, shown in the More options dialog, and read from and written
// to the settings. The profile, the command line, the filter and the dialog walk this table,
// so a new option is a new entry here plus what it does when printing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "records/highlight_options.h"
#include "records/listing_options.h"

namespace quillet {

// The settings a listing option lives in; both are there wherever an option is read.
struct ListingValues {
    ListingOptions& listing;
    HighlightOptions& highlight;
};
struct ListingView {
    const ListingOptions& listing;
    const HighlightOptions& highlight;
};

// Checks that need rooms above this one (page ranges, iconv, the language catalogue): each
// front end that takes a typed value runs the check its descriptor names.
enum class ValueCheck { none, pageRange, encodingName, languageName };

// The control the More options dialog shows for an option.
enum class ListingControlKind {
    switchedNumber,  // a check box that enables a number box; unticked is the stored "0"
    toggle,          // a check box: "1" ticked, "0" not
    text,            // a line of text, trimmed
    editableChoice,  // a list of usual values, or any value typed
    choice,          // a fixed list
    languageChoice,  // off, detect, then the catalogue's languages
};

// Highlighting rows appear only where the dialog is given the highlighting; a command-line
// option has no row at all.
enum class ListingGroup { listing, highlight, commandLine };

struct ListingChoice {
    const char* label;  // as the dialog shows it
    const char* value;  // the stored text
};

struct ListingControl {
    ListingControlKind kind;
    const char* label;  // with its mnemonic; a form label ends in ':'
    int smallest = 0;   // switchedNumber: the number box's range and suffix,
    int largest = 0;    // and the value shown when switched off
    int usual = 0;
    const char* suffix = "";
    const char* placeholder = "";              // text
    std::span<const ListingChoice> choices{};  // choice, editableChoice, languageChoice's first
    std::string_view enabledBy{};  // the option whose control must be on (not the first choice)
};

struct ListingDescriptor {
    std::string_view name;  // the command line's long flag, without "--"
    ListingGroup group;
    // Profile: absent or empty text keeps the default; written only when not the default.
    std::string_view key;  // empty: never stored
    const char* damage;    // the note when the stored text cannot be used
    // The value as stored text, and back; parse fails (false) on text it cannot use.
    std::string (*format)(ListingView values);
    bool (*parse)(std::string_view text, ListingValues values);
    // Command line: the flag's value (empty for a switch) as stored text, or why not.
    char shortFlag;         // 0: none
    const char* valueName;  // empty: a switch
    const char* help;       // the help lines, '\n' between them, without the flag column
    Expected<std::string> (*fromArgument)(const std::string& value);
    ValueCheck check;
    // The same option in a print server's text options; empty: none.
    std::string_view filterName;
    ListingControl control;
    // The flag alone is a switch (fromArgument gets an empty value); the next argument is its
    // value only when it is one of the control's choices (--ansi auto), else a file.
    bool valueOptional = false;
};

// Whether argument is a value of an option whose value is optional.
bool isOptionalValue(const ListingDescriptor& descriptor, std::string_view argument);

std::span<const ListingDescriptor> listingDescriptors();
const ListingDescriptor* findListingDescriptor(std::string_view name);

// The stored text of the defaults, one entry's.
std::string defaultListingText(const ListingDescriptor& descriptor);

// The two columns of --help: the flag column ("  -r, --landscape", "      --pages RANGE")
// padded to the text column, or on a line of its own when too wide.
std::string helpLines(char shortFlag, std::string_view flag, std::string_view valueName,
                      std::string_view help);

}  // namespace quillet
