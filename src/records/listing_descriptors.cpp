#include "records/listing_descriptors.h"

#include <charconv>

namespace quillet {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// 0 (tabs as their symbol) or a width the command line and the dialog also take.
std::optional<int> tabWidthFromText(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (value != 0 && (value < kTabWidthSmallest || value > kTabWidthLargest))
        return std::nullopt;
    return value;
}

Expected<std::string> needsValue(const char* flag, const std::string& value, const char* what) {
    if (value.empty())
        return Failure{std::string(flag) + " needs " + what};
    return value;
}

constexpr ListingChoice kEncodings[] = {
    {"Each line: UTF-8, else code page 850", ""},
    {"Detect", kEncodingAuto},
    {"UTF-8", "UTF-8"},
    {"Code page 850", "CP850"},
    {"ISO 8859-1 (Latin-1)", "ISO-8859-1"},
    {"ISO 8859-15 (Latin-9)", "ISO-8859-15"},
    {"Windows-1252", "WINDOWS-1252"},
};

constexpr ListingChoice kLanguages[] = {
    {"Off", ""},
    {"Detect from the file", kHighlightAuto},
};

constexpr ListingChoice kStyles[] = {
    {"Colours", "color"},
    {"Black, bold and italic", "mono"},
};

constexpr ListingChoice kTerminalColours[] = {
    {"Off: escape sequences print as symbols", "off"},
    {"On", "on"},
    {"When the file holds them", "auto"},
};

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

const ListingDescriptor kDescriptors[] = {
    {
        "tab-width",
        ListingGroup::listing,
        "tabWidth",
        "is not a tab width from 0 to 16",
        [](ListingView v) { return std::to_string(v.listing.tabWidth); },
        [](std::string_view text, ListingValues v) {
            const auto width = tabWidthFromText(text);
            if (width)
                v.listing.tabWidth = *width;
            return width.has_value();
        },
        0,
        "N",
        "tab stops every N columns (1 to 16)",
        [](const std::string& value) -> Expected<std::string> {
            const auto width = tabWidthFromText(value);
            if (!width || *width == 0) {
                return Failure{
                    "--tab-width " + quoted(value) + ": give a whole number of columns from " +
                    std::to_string(kTabWidthSmallest) + " to " + std::to_string(kTabWidthLargest)};
            }
            return std::to_string(*width);
        },
        ValueCheck::none,
        {},
        {ListingControlKind::switchedNumber, "&Expand tabs, a stop every", kTabWidthSmallest,
         kTabWidthLargest, kTabWidthUsual, " columns"},
    },
    {
        "form-feed",
        ListingGroup::listing,
        "formFeedPages",
        "is neither 0 nor 1",
        [](ListingView v) { return std::string(v.listing.formFeedBreaks ? "1" : "0"); },
        [](std::string_view text, ListingValues v) {
            if (text != "0" && text != "1")
                return false;
            v.listing.formFeedBreaks = text == "1";
            return true;
        },
        0,
        "",
        "a form feed starts a new page",
        [](const std::string&) -> Expected<std::string> { return std::string("1"); },
        ValueCheck::none,
        {},
        {ListingControlKind::toggle, "&Form feed starts a new page"},
    },
    {
        "pages",
        ListingGroup::listing,
        {},  // a choice for one job, never kept
        "",
        [](ListingView v) { return v.listing.pages; },
        [](std::string_view text, ListingValues v) {
            v.listing.pages = std::string(text);
            return true;
        },
        0,
        "RANGE",
        "print only these pages, e.g. 3-5,9 or 7- (page numbers and\n"
        "\"Page p of P\" stay those of the whole file; on two pages per\n"
        "sheet a sheet is printed when either page is in the range)",
        [](const std::string& value) -> Expected<std::string> { return value; },
        ValueCheck::pageRange,
        {},
        {.kind = ListingControlKind::text,
         .label = "&Pages:",
         .placeholder = "all; or such as 3-5,9 or 7-"},
    },
    {
        "encoding",
        ListingGroup::listing,
        "textEncoding",
        "",
        [](ListingView v) { return v.listing.encoding; },
        [](std::string_view text, ListingValues v) {
            v.listing.encoding = std::string(text);
            return true;
        },
        0,
        "NAME|auto",
        "the file's encoding: UTF-8, CP850, ISO-8859-1, ISO-8859-15,\n"
        "WINDOWS-1252 or any name iconv knows; auto detects it;\n"
        "\"lines\" reads each line as UTF-8 when valid, else code page 850",
        // "lines" names the per-line rule, which the records hold as no name.
        [](const std::string& value) -> Expected<std::string> {
            if (value == "lines")
                return std::string();
            return needsValue("--encoding", value, "a value");
        },
        ValueCheck::encodingName,
        {},
        {.kind = ListingControlKind::editableChoice, .label = "E&ncoding:", .choices = kEncodings},
    },
    {
        "no-tags",
        ListingGroup::listing,
        "pdfTags",
        "is neither 0 nor 1",
        [](ListingView v) { return std::string(v.listing.taggedPdf ? "1" : "0"); },
        [](std::string_view text, ListingValues v) {
            if (text != "0" && text != "1")
                return false;
            v.listing.taggedPdf = text == "1";
            return true;
        },
        0,
        "",
        "a PDF without its text's structure (tagged by default: a\n"
        "reader or a copy gets the file's lines without line numbers\n"
        "or fields)",
        [](const std::string&) -> Expected<std::string> { return std::string("0"); },
        ValueCheck::none,
        {},
        {ListingControlKind::toggle, "&Tagged PDF: text reads and copies as the file"},
    },
    {
        "highlight",
        ListingGroup::highlight,
        "highlight",
        "",
        [](ListingView v) { return v.highlight.language; },
        [](std::string_view text, ListingValues v) {
            v.highlight.language = std::string(text);
            return true;
        },
        0,
        "LANG|auto|none",
        "syntax highlighting: in a named language, in the one the\n"
        "file's name or first line shows (auto), or none (the default)",
        // "none" is held as no language.
        [](const std::string& value) -> Expected<std::string> {
            if (value == "none")
                return std::string();
            return needsValue("--highlight", value, "a language, auto or none");
        },
        ValueCheck::languageName,
        {},
        {.kind = ListingControlKind::languageChoice,
         .label = "&Highlighting:",
         .choices = kLanguages},
    },
    {
        "style",
        ListingGroup::highlight,
        "highlightStyle",
        "is neither color nor mono",
        [](ListingView v) {
            return std::string(v.highlight.style == HighlightStyle::mono ? "mono" : "color");
        },
        [](std::string_view text, ListingValues v) {
            if (text != "color" && text != "mono")
                return false;
            v.highlight.style = text == "mono" ? HighlightStyle::mono : HighlightStyle::color;
            return true;
        },
        0,
        "color|mono",
        "highlighting in colours, or black with bold keywords and\n"
        "italic comments (a job with print-color-mode=monochrome\n"
        "is always mono)",
        [](const std::string& value) -> Expected<std::string> {
            if (value == "color" || value == "colour")
                return std::string("color");
            if (value == "mono")
                return value;
            return Failure{"--style " + quoted(value) + ": give color or mono"};
        },
        ValueCheck::none,
        {},
        {.kind = ListingControlKind::choice,
         .label = "St&yle:",
         .choices = kStyles,
         .enabledBy = "highlight"},
    },
    {
        "ansi",
        ListingGroup::listing,
        "terminalColours",
        "is none of off, on and auto",
        [](ListingView v) { return std::string(terminalColoursText(v.listing.terminalColours)); },
        [](std::string_view text, ListingValues v) {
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
        "read the colours of terminal output (coloured diffs,\n"
        "compiler messages): SGR colours and attributes print in\n"
        "shades that read on paper, other escape sequences are\n"
        "left out; auto reads them only when the file holds any",
        [](const std::string& value) -> Expected<std::string> {
            if (value.empty() || value == "on")
                return std::string("on");
            if (value == "off" || value == "auto")
                return value;
            return Failure{"--ansi " + quoted(value) + ": give on, off or auto"};
        },
        ValueCheck::none,
        {},
        {.kind = ListingControlKind::choice,
         .label = "&Terminal colours:",
         .choices = kTerminalColours},
        true,
    },
};

// The column where --help's descriptions begin.
constexpr std::size_t kHelpColumn = 27;

}  // namespace

std::span<const ListingDescriptor> listingDescriptors() {
    return kDescriptors;
}

const ListingDescriptor* findListingDescriptor(std::string_view name) {
    for (const ListingDescriptor& descriptor : kDescriptors) {
        if (descriptor.name == name)
            return &descriptor;
    }
    return nullptr;
}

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
    const ListingOptions listing;
    const HighlightOptions highlight;
    return descriptor.format({listing, highlight});
}

std::string helpLines(char shortFlag, std::string_view flag, std::string_view valueName,
                      std::string_view help) {
    std::string out = shortFlag != 0 ? std::string("  -") + shortFlag + ", --" : "      --";
    out += flag;
    if (!valueName.empty())
        out += " " + std::string(valueName);
    const std::string indent(kHelpColumn, ' ');
    if (out.size() + 1 > kHelpColumn)
        out += "\n" + indent;
    else
        out += std::string(kHelpColumn - out.size(), ' ');
    for (const char c : help) {
        out += c;
        if (c == '\n')
            out += indent;
    }
    return out + "\n";
}

}  // namespace quillet
