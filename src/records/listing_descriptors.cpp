/*
 * Ties each listing option's stored text, its field in the settings and its command-line argument
 * together in one constant table. A descriptor's fromArgument turns what was typed into stored
 * text or a failure and touches no settings; parse puts stored text into the settings it is given,
 * and format goes the other way. The small converters before the table are shared by these
 * functions, so a spelling or range is decided in one place. Lookups return pointers into the
 * table, and helpLines lays out one option for --help.
 */
#include "records/listing_descriptors.h"

#include <charconv>

#include "base/translation.h"

namespace quillet {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// 0 (tabs as their symbol) or a width the command line and the dialog also take.
std::optional<int> tabWidthFromText(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end check is what
    // refuses "8x". Empty text, a leading plus or space, and a number too large for int fail
    // through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // Zero is let through apart from the range: "0" gives 0 and "16" gives 16, while "17" and "-1"
    // give nothing.
    if (value != 0 && (value < kTabWidthSmallest || value > kTabWidthLargest))
        return std::nullopt;
    return value;
}

// auto (0) or a count of threads the command line takes.
std::optional<int> jobThreadsFromText(std::string_view text) {
    // The only spelling of 0 taken here: the text "0" falls below 1 further down and is refused.
    if (text == "auto")
        return 0;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kJobThreadsLargest)
        return std::nullopt;
    return value;
}

// Tests only for emptiness; whether the name is a known one is left to the check the descriptor
// names. The caller passes what untranslated, marked with N_, and it is translated here when the
// message is built.
Expected<std::string> needsValue(const char* flag, const std::string& value, const char* what) {
    if (value.empty())
        return Failure{formatted(_("%1 needs %2"), {flag, _(what)})};
    return value;
}

// The values go into the encoding option unchanged, so the empty one must stay the per-line rule.
// The list only suggests: the control also takes typed names.
constexpr ListingChoice kEncodings[] = {
    {N_("Each line: UTF-8, else code page 850"), ""},
    {N_("Detect"), kEncodingAuto},
    {N_("UTF-8"), "UTF-8"},
    {N_("Code page 850"), "CP850"},
    {N_("ISO 8859-1 (Latin-1)"), "ISO-8859-1"},
    {N_("ISO 8859-15 (Latin-9)"), "ISO-8859-15"},
    {N_("Windows-1252"), "WINDOWS-1252"},
};

// Off must stay first: the style row is enabled by "highlight", and enabledBy counts the first
// choice as not on.
constexpr ListingChoice kLanguages[] = {
    {N_("Off"), ""},
    {N_("Detect from the file"), kHighlightAuto},
};

constexpr ListingChoice kStyles[] = {
    {N_("Colours"), "color"},
    {N_("Black, bold and italic"), "mono"},
};

// These values do double duty: isOptionalValue also uses them to decide whether the word after
// --ansi belongs to it. Each must be a text that terminalColoursText gives, or parse refuses it.
constexpr ListingChoice kTerminalColours[] = {
    {N_("Off: escape sequences print as symbols"), "off"},
    {N_("On"), "on"},
    {N_("When the file holds them"), "auto"},
};

// Used for writing and for reading back, so the two cannot differ in spelling. The off case leaves
// the switch to share the last return, which also catches a value outside the enumeration.
const char* terminalColoursText(TerminalColours colours) {
    switch (colours) {
        case TerminalColours::on:
            return "on";
        case TerminalColours::automatic:
            return "auto";
        case TerminalColours::off:
            break;
    }
    return "off";
}

constexpr ListingChoice kDirections[] = {
    {N_("Left to right"), "ltr"},
    {N_("From each line's first letter"), "auto"},
    {N_("Right to left"), "rtl"},
};

constexpr ListingChoice kWrapBreaks[] = {
    {N_("At the column end"), "cut"},
    {N_("At a word boundary, marked"), "word"},
};

// The reverse of directionFromText; the three words must agree there, here and in kDirections.
std::string directionText(LineDirection direction) {
    switch (direction) {
        case LineDirection::rightToLeft:
            return "rtl";
        case LineDirection::fromText:
            return "auto";
        case LineDirection::leftToRight:
            break;
    }
    return "ltr";
}

// Matches whole words in lower case only, so "RTL" gives nothing. The caller turns that into a
// failed parse or an error message.
std::optional<LineDirection> directionFromText(std::string_view text) {
    if (text == "ltr")
        return LineDirection::leftToRight;
    if (text == "rtl")
        return LineDirection::rightToLeft;
    if (text == "auto")
        return LineDirection::fromText;
    return std::nullopt;
}

// Entries are filled by position, so a member added in the middle of ListingDescriptor shifts
// every entry; valueOptional can be left out because it is last and has a default. The functions
// are lambdas without captures, which is what lets them become plain function pointers. In each
// entry, whatever format writes must be text that parse accepts: a tab width of 8 becomes "8" and
// reads back as 8.
const ListingDescriptor kDescriptors[] = {
    {
        "tab-width",
        ListingGroup::listing,
        "tabWidth",
        N_("is not a tab width from 0 to 16"),
        [](ListingView v) { return std::to_string(v.listing.tabWidth); },
        [](std::string_view text, ListingValues v) {
            // The setting is written only after the text proved usable, so a failed parse leaves
            // the earlier width in place.
            const auto width = tabWidthFromText(text);
            if (width)
                v.listing.tabWidth = *width;
            return width.has_value();
        },
        0,
        "N",
        N_("tab stops every N columns (1 to 16)"),
        [](const std::string& value) -> Expected<std::string> {
            // Stricter than the stored form: 0 is a valid stored width, meaning tabs print as
            // symbols, but as an argument it is refused.
            const auto width = tabWidthFromText(value);
            if (!width || *width == 0) {
                return Failure{
                    formatted(_("%1: give a whole number of columns from %2 to %3"),
                              {"--tab-width " + quoted(value), std::to_string(kTabWidthSmallest),
                               std::to_string(kTabWidthLargest)})};
            }
            // Written anew from the number, so "08" is passed on as "8".
            return std::to_string(*width);
        },
        ValueCheck::none,
        {},
        {ListingControlKind::switchedNumber, N_("&Expand tabs, a stop every"), kTabWidthSmallest,
         kTabWidthLargest, kTabWidthUsual, N_(" columns")},
    },
    {
        "form-feed",
        ListingGroup::listing,
        "formFeedPages",
        N_("is neither 0 nor 1"),
        [](ListingView v) { return std::string(v.listing.formFeedBreaks ? "1" : "0"); },
        [](std::string_view text, ListingValues v) {
            // Only these two exact texts count; "true" or an empty text fails and leaves the
            // setting as it was.
            if (text != "0" && text != "1")
                return false;
            v.listing.formFeedBreaks = text == "1";
            return true;
        },
        0,
        "",
        N_("a form feed starts a new page"),
        [](const std::string&) -> Expected<std::string> { return std::string("1"); },
        ValueCheck::none,
        {},
        {ListingControlKind::toggle, N_("&Form feed starts a new page")},
    },
    {
        "pages",
        ListingGroup::listing,
        {},  // a choice for one job, never kept
        "",
        [](ListingView v) { return v.listing.pages; },
        [](std::string_view text, ListingValues v) {
            // Takes the text as it stands, even a malformed range. The front end has to run the
            // pageRange check on typed values before this.
            v.listing.pages = std::string(text);
            return true;
        },
        0,
        "RANGE",
        N_("print only these pages, e.g. 3-5,9 or 7- (page numbers and\n"
           "\"Page p of P\" stay those of the whole file; on two pages per\n"
           "sheet a sheet is printed when either page is in the range)"),
        [](const std::string& value) -> Expected<std::string> { return value; },
        ValueCheck::pageRange,
        {},
        {.kind = ListingControlKind::text,
         .label = N_("&Pages:"),
         .placeholder = N_("all; or such as 3-5,9 or 7-")},
    },
    {
        "encoding",
        ListingGroup::listing,
        "textEncoding",
        "",
        [](ListingView v) { return v.listing.encoding; },
        [](std::string_view text, ListingValues v) {
            // As with the pages, nothing is refused here; the encodingName check belongs to the
            // front end.
            v.listing.encoding = std::string(text);
            return true;
        },
        0,
        "NAME|auto",
        N_("the file's encoding: UTF-8, CP850, ISO-8859-1, ISO-8859-15,\n"
           "WINDOWS-1252 or any name iconv knows; auto detects it;\n"
           "\"lines\" reads each line as UTF-8 when valid, else code page 850"),
        // "lines" names the per-line rule, which the records hold as no name.
        [](const std::string& value) -> Expected<std::string> {
            // Must come before needsValue, since both cases deal in empty text: "lines" succeeds
            // with an empty result, while an empty argument is a failure.
            if (value == "lines")
                return std::string();
            return needsValue("--encoding", value, N_("a value"));
        },
        ValueCheck::encodingName,
        {},
        {.kind = ListingControlKind::editableChoice,
         .label = N_("E&ncoding:"),
         .choices = kEncodings},
    },
    {
        "no-tags",
        ListingGroup::listing,
        "pdfTags",
        N_("is neither 0 nor 1"),
        [](ListingView v) { return std::string(v.listing.taggedPdf ? "1" : "0"); },
        [](std::string_view text, ListingValues v) {
            // The stored text has the opposite sense of the flag: "1" keeps the tags, and
            // --no-tags arrives here as "0".
            if (text != "0" && text != "1")
                return false;
            v.listing.taggedPdf = text == "1";
            return true;
        },
        0,
        "",
        N_("a PDF without its text's structure (tagged by default: a\n"
           "reader or a copy gets the file's lines without line numbers\n"
           "or fields)"),
        [](const std::string&) -> Expected<std::string> { return std::string("0"); },
        ValueCheck::none,
        {},
        {ListingControlKind::toggle, N_("&Tagged PDF: text reads and copies as the file")},
    },
    {
        "highlight",
        ListingGroup::highlight,
        "highlight",
        "",
        [](ListingView v) { return v.highlight.language; },
        [](std::string_view text, ListingValues v) {
            // Any name is accepted, and an empty one switches highlighting off; the languageName
            // check is the front end's part.
            v.highlight.language = std::string(text);
            return true;
        },
        0,
        "LANG|auto|none",
        N_("syntax highlighting: in a named language, in the one the\n"
           "file's name or first line shows (auto), or none (the default)"),
        // "none" is held as no language.
        [](const std::string& value) -> Expected<std::string> {
            // Handled ahead of needsValue for the same reason as "lines" of the encoding: here the
            // empty result is a valid answer.
            if (value == "none")
                return std::string();
            return needsValue("--highlight", value, N_("a language, auto or none"));
        },
        ValueCheck::languageName,
        {},
        {.kind = ListingControlKind::languageChoice,
         .label = N_("&Highlighting:"),
         .choices = kLanguages},
    },
    {
        "style",
        ListingGroup::highlight,
        "highlightStyle",
        N_("is neither color nor mono"),
        [](ListingView v) {
            return std::string(v.highlight.style == HighlightStyle::mono ? "mono" : "color");
        },
        [](std::string_view text, ListingValues v) {
            // Refusing other texts first lets the assignment below treat whatever is not "mono" as
            // colour.
            if (text != "color" && text != "mono")
                return false;
            v.highlight.style = text == "mono" ? HighlightStyle::mono : HighlightStyle::color;
            return true;
        },
        0,
        "color|mono",
        N_("highlighting in colours, or black with bold keywords and\n"
           "italic comments (a job with print-color-mode=monochrome\n"
           "is always mono)"),
        [](const std::string& value) -> Expected<std::string> {
            // The second spelling exists only on the command line. It is turned into "color"
            // because parse would refuse "colour".
            if (value == "color" || value == "colour")
                return std::string("color");
            if (value == "mono")
                return value;
            return Failure{"--style " + quoted(value) + ": " + _("give color or mono")};
        },
        ValueCheck::none,
        {},
        {.kind = ListingControlKind::choice,
         .label = N_("St&yle:"),
         .choices = kStyles,
         .enabledBy = "highlight"},
    },
    {
        "ansi",
        ListingGroup::listing,
        "terminalColours",
        N_("is none of off, on and auto"),
        [](ListingView v) { return std::string(terminalColoursText(v.listing.terminalColours)); },
        [](std::string_view text, ListingValues v) {
            // Finds the value by comparing with the text each one is written as. A new enumerator
            // has to be added to this list as well, or its stored text will not read back.
            for (const TerminalColours colours :
                 {TerminalColours::off, TerminalColours::on, TerminalColours::automatic}) {
                if (text == terminalColoursText(colours)) {
                    v.listing.terminalColours = colours;
                    return true;
                }
            }
            return false;
        },
        0,
        "[auto|off]",
        N_("read the colours of terminal output (coloured diffs,\n"
           "compiler messages): SGR colours and attributes print in\n"
           "shades that read on paper, other escape sequences are\n"
           "left out; auto reads them only when the file holds any"),
        [](const std::string& value) -> Expected<std::string> {
            // The flag alone arrives as an empty value and means on; the result is spelled out
            // because parse has no match for empty text.
            if (value.empty() || value == "on")
                return std::string("on");
            if (value == "off" || value == "auto")
                return value;
            return Failure{"--ansi " + quoted(value) + ": " + _("give on, off or auto")};
        },
        ValueCheck::none,
        {},
        {.kind = ListingControlKind::choice,
         .label = N_("&Terminal colours:"),
         .choices = kTerminalColours},
        true,
    },
    {
        "direction",
        ListingGroup::listing,
        "textDirection",
        N_("is not ltr, rtl or auto"),
        [](ListingView v) { return directionText(v.listing.direction); },
        [](std::string_view text, ListingValues v) {
            // An unknown word leaves the direction unchanged and reports false.
            const auto direction = directionFromText(text);
            if (direction)
                v.listing.direction = *direction;
            return direction.has_value();
        },
        0,
        "auto|ltr|rtl",
        N_("each line's direction: from its first letter (auto, the\n"
           "default without a profile), left to right, or right to left\n"
           "(laid out from the column's right edge)"),
        [](const std::string& value) -> Expected<std::string> {
            // The typed words are the same as the stored ones, so the value can be passed on
            // unchanged.
            if (directionFromText(value))
                return value;
            return Failure{"--direction " + quoted(value) + ": " + _("give auto, ltr or rtl")};
        },
        ValueCheck::none,
        {},
        {.kind = ListingControlKind::choice,
         .label = N_("Line &direction:"),
         .choices = kDirections},
    },
    {
        "wrap",
        ListingGroup::listing,
        "wrapBreak",
        N_("is neither cut nor word"),
        [](ListingView v) {
            return std::string(v.listing.wrapBreak == WrapBreak::word ? "word" : "cut");
        },
        [](std::string_view text, ListingValues v) {
            if (text != "cut" && text != "word")
                return false;
            // "cut" is the stored word for columnEnd, so the text and the enumerator differ in
            // name; format makes the same pairing.
            v.listing.wrapBreak = text == "word" ? WrapBreak::word : WrapBreak::columnEnd;
            return true;
        },
        0,
        "=word|cut",
        N_("wrap long lines at the last word boundary that fits, with\n"
           "a mark at the end of each broken line (word), or at the\n"
           "column end (cut, as -w alone)"),
        [](const std::string& value) -> Expected<std::string> {
            // An empty value is not a default here: it ends in the failure below.
            if (value == "word" || value == "cut")
                return value;
            return Failure{"--wrap=" + value + ": " + _("give --wrap=word or --wrap=cut")};
        },
        ValueCheck::none,
        {},
        {.kind = ListingControlKind::choice,
         .label = N_("&Break wrapped lines:"),
         .choices = kWrapBreaks},
    },
    {
        "jobs",
        ListingGroup::commandLine,
        {},  // a choice for one run, never kept
        "",
        [](ListingView v) {
            // Zero has to be written as a word, because jobThreadsFromText refuses "0" and the
            // text would not read back.
            return v.listing.jobThreads == 0 ? std::string("auto")
                                             : std::to_string(v.listing.jobThreads);
        },
        [](std::string_view text, ListingValues v) {
            // Goes through the same converter as the argument check, so a count that passed there
            // is accepted here.
            const auto threads = jobThreadsFromText(text);
            if (threads)
                v.listing.jobThreads = *threads;
            return threads.has_value();
        },
        0,
        "N|auto",
        N_("threads a PDF job may use, the same PDF with any\n"
           "number: 1 is one thread alone; auto, the default,\n"
           "the cores this process may run on"),
        [](const std::string& value) -> Expected<std::string> {
            // Only checks the argument; the text goes on as typed. "04" therefore stays "04" until
            // parse reads it as 4, and "0" or "257" fails.
            if (!jobThreadsFromText(value)) {
                return Failure{
                    formatted(_("%1: give auto or a number from 1 to %2"),
                              {"--jobs " + quoted(value), std::to_string(kJobThreadsLargest)})};
            }
            return value;
        },
        ValueCheck::none,
        {},
        // The dialog's and the filter's jobs use every core; no row of the dialog.
        {ListingControlKind::text, N_("&Threads:")},
    },
};

// The column where --help's descriptions begin.
constexpr std::size_t kHelpColumn = 27;

}  // namespace

// The span refers to the table itself, which lasts for the whole run, so callers may keep it or
// pointers to its entries.
std::span<const ListingDescriptor> listingDescriptors() {
    return kDescriptors;
}

// The name is matched exactly and without its leading dashes: "pages" finds an entry, "--pages"
// gives null. Callers must test for null before use.
const ListingDescriptor* findListingDescriptor(std::string_view name) {
    for (const ListingDescriptor& descriptor : kDescriptors) {
        if (descriptor.name == name)
            return &descriptor;
    }
    return nullptr;
}

// Lets the command line decide whether to consume the next argument. For --ansi, "auto" is a
// choice and gives true, while "build.log" is none and gives false, so it is left to be a file.
// For an option whose value is not optional the answer is false whatever the argument.
bool isOptionalValue(const ListingDescriptor& descriptor, std::string_view argument) {
    if (!descriptor.valueOptional)
        return false;
    for (const ListingChoice& choice : descriptor.control.choices) {
        if (argument == choice.value)
            return true;
    }
    return false;
}

std::string defaultListingText(const ListingDescriptor& descriptor) {
    // Built afresh from the member initialisers, so a changed default is picked up without a
    // second list. It gives "0" for tab-width, "1" for no-tags and "auto" for jobs. The views
    // refer to these two locals, but format returns a string of its own, so nothing outlives them.
    const ListingOptions listing;
    const HighlightOptions highlight;
    return descriptor.format({listing, highlight});
}

std::string helpLines(char shortFlag, std::string_view flag, std::string_view valueName,
                      std::string_view help) {
    // Both beginnings are eight characters wide, so long flags line up with or without a short
    // one.
    std::string out = shortFlag != 0 ? std::string("  -") + shortFlag + ", --" : "      --";
    out += flag;
    // "=word|cut": a value that must be joined to the flag.
    if (!valueName.empty())
        out += (valueName.front() == '=' ? "" : " ") + std::string(valueName);
    const std::string indent(kHelpColumn, ' ');
    // At least one space must separate the columns, so 26 characters is the widest flag text that
    // shares its line. "--pages RANGE" comes to 19 with its indent and gets 8 spaces; "--encoding
    // NAME|auto" comes to 26 and gets one; "--highlight LANG|auto|none" comes to 32, so its help
    // starts on the next line.
    if (out.size() + 1 > kHelpColumn)
        out += "\n" + indent;
    else
        out += std::string(kHelpColumn - out.size(), ' ');
    // Each line break inside the help is followed by the indent, which keeps later lines in the
    // text column. The help must not end in a line break of its own: the last one is added on
    // return, and a second would leave a line of blanks.
    for (const char c : help) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out + "\n";
}

}  // namespace quillet
