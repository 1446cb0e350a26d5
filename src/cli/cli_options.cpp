#include "cli/cli_options.h"

#include <strings.h>
#include <algorithm>

#include <charconv>
#include <cmath>
#include <span>
#include <string_view>

#include "base/translation.h"
#include "highlight/language_catalog.h"
#include "print/page_range.h"
#include "printer/queue_list.h"
#include "records/listing_options.h"
#include "render/decoded_file.h"

namespace quillet {
namespace {

// Field texts live in 256-byte records.
constexpr std::size_t kMaxFieldSpec = 255;
// A margin larger than any paper is a typing error, not a layout.
constexpr double kLargestMarginCm = 1000.0;

using Handler = std::string (*)(CliOptions&, const std::string&);

struct OptionSpec {
    char shortName;  // 0 when the option has only a long name
    std::string_view longName;
    bool takesValue;
    Handler apply;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string setSize(CliOptions& o, const std::string& v) {
    if (v == "auto") {
        o.autoSize = true;
        o.points.reset();
        return {};
    }
    std::string_view digits(v);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || end != digits.data() + digits.size()) {
        return "--size " + quoted(v) + ": " + _("not a whole number of points (or \"auto\")");
    }
    const bool tooLarge = ec == std::errc::result_out_of_range || value > kLargestPointSize;
    if (negative || (value == 0 && !tooLarge)) {
        return "--size " + quoted(v) + ": " + _("the size must be at least 1 point");
    }
    if (tooLarge) {
        return "--size " + quoted(v) + ": " +
               formatted(_("the size must be at most %1 points"),
                         {std::to_string(kLargestPointSize)});
    }
    o.points = static_cast<int32_t>(value);
    o.autoSize = false;
    return {};
}

std::string marginError(const std::string& option, const std::string& text) {
    return option + " " + quoted(text) + ": " + _("not a margin in centimetres (for example 1.5)");
}

// A margin as given here may be negative: --force allows that, and the check waits until
// every option is read, as --force may come later.
std::optional<double> parseSignedCentimetres(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || text[first] != '-')
        return parseCentimetres(text);
    const std::optional<double> size = parseCentimetres(text.substr(first + 1));
    if (!size || text.substr(first + 1).starts_with(' '))
        return std::nullopt;
    return -*size;
}

std::string setMargin(std::optional<double>& margin, const char* option, const std::string& v) {
    margin = parseSignedCentimetres(v);
    return margin ? std::string() : marginError(option, v);
}

std::string setAllMargins(CliOptions& o, const std::string& v) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = v.find(',', start);
        parts.push_back(v.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 4) {
        return "--margins " + quoted(v) + ": " + _("give four margins in centimetres, T,L,R,B");
    }
    std::optional<double>* targets[] = {&o.margins.top, &o.margins.left, &o.margins.right,
                                        &o.margins.bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        *targets[i] = parseSignedCentimetres(parts[i]);
        if (!*targets[i])
            return marginError("--margins", parts[i]);
    }
    return {};
}

std::string setFieldSpec(std::optional<std::string>& spec, const char* option,
                         const std::string& v) {
    if (v.size() > kMaxFieldSpec) {
        // The record holds bytes: a character outside ASCII takes two to four of them.
        return std::string(option) + ": " +
               formatted(_("a field holds at most %1 bytes (%2 given)"),
                         {std::to_string(kMaxFieldSpec), std::to_string(v.size())});
    }
    spec = v;
    return {};
}

std::string addJobOption(CliOptions& o, const std::string& v) {
    const std::size_t equals = v.find('=');
    if (equals == std::string::npos || equals == 0) {
        return "--option " + quoted(v) + ": " + _("write job options as NAME=VALUE");
    }
    o.jobOptions.push_back({v.substr(0, equals), v.substr(equals + 1)});
    return {};
}

std::string setNonEmpty(std::optional<std::string>& target, const char* what,
                        const std::string& v) {
    if (v.empty())
        return std::string(what) + " " + _("needs a value");
    target = v;
    return {};
}

// The checks the listing table names, which need the rooms above it.
std::string checkListingValue(const ListingDescriptor& option, const std::string& text,
                              const std::string& given) {
    const std::string flag = "--" + std::string(option.name);
    switch (option.check) {
        case ValueCheck::none:
            break;
        case ValueCheck::pageRange: {
            const Expected<PageRange> range = PageRange::parse(text);
            if (!range)
                return flag + ": " + range.error();
            if (range->all())
                return flag + " " + _("needs a page number or range, such as 3-5,9 or 7-");
            break;
        }
        case ValueCheck::encodingName:
            if (text.empty())
                break;
            if (const Status usable = checkEncodingName(text); !usable)
                return flag + ": " + usable.error();
            break;
        case ValueCheck::languageName:
            if (text.empty() || text == kHighlightAuto)
                break;
            if (definitionForName(text).empty())
                return flag + " " + quoted(given) + ": " +
                       _("no language has that name (--list-languages)");
            break;
    }
    return {};
}

std::string setOrientation(CliOptions& o, bool landscape) {
    o.landscape = landscape;
    return {};
}

const OptionSpec kOptions[] = {
    {'h', "help", false,
     [](CliOptions& o, const std::string&) {
         o.action = CliAction::help;
         return std::string();
     }},
    {0, "version", false,
     [](CliOptions& o, const std::string&) {
         o.action = CliAction::version;
         return std::string();
     }},
    {0, "list-printers", false,
     [](CliOptions& o, const std::string&) {
         o.action = CliAction::listPrinters;
         return std::string();
     }},
    {0, "list-fonts", false,
     [](CliOptions& o, const std::string&) {
         o.action = CliAction::listFonts;
         return std::string();
     }},
    {0, "list-languages", false,
     [](CliOptions& o, const std::string&) {
         o.action = CliAction::listLanguages;
         return std::string();
     }},
    {'d', "printer", true,
     [](CliOptions& o, const std::string& v) { return setNonEmpty(o.printer, "--printer", v); }},
    {'o', "output", true,
     [](CliOptions& o, const std::string& v) { return setNonEmpty(o.outputPath, "--output", v); }},
    {0, "font", true,
     [](CliOptions& o, const std::string& v) { return setNonEmpty(o.face, "--font", v); }},
    {0, "size", true, setSize},
    {'1', "one-sided", false,
     [](CliOptions& o, const std::string&) {
         o.oneSided = true;
         return std::string();
     }},
    {'2', "two-sided", false,
     [](CliOptions& o, const std::string&) {
         o.oneSided = false;
         return std::string();
     }},
    {'n', "line-numbers", false,
     [](CliOptions& o, const std::string&) {
         o.lineNumbers = true;
         return std::string();
     }},
    {'w', "wrap", false,
     [](CliOptions& o, const std::string&) {
         o.wrapLines = true;
         return std::string();
     }},
    {0, "shade", false,
     [](CliOptions& o, const std::string&) {
         o.shadeTitle = true;
         return std::string();
     }},
    {0, "alternate-margins", false,
     [](CliOptions& o, const std::string&) {
         o.alternateMargins = true;
         return std::string();
     }},
    {0, "title", true,
     [](CliOptions& o, const std::string& v) { return setFieldSpec(o.titleSpec, "--title", v); }},
    {0, "bottom", true,
     [](CliOptions& o, const std::string& v) { return setFieldSpec(o.bottomSpec, "--bottom", v); }},
    {0, "margins", true, setAllMargins},
    {0, "top", true,
     [](CliOptions& o, const std::string& v) { return setMargin(o.margins.top, "--top", v); }},
    {0, "left", true,
     [](CliOptions& o, const std::string& v) { return setMargin(o.margins.left, "--left", v); }},
    {0, "right", true,
     [](CliOptions& o, const std::string& v) { return setMargin(o.margins.right, "--right", v); }},
    {0, "bottom-margin", true,
     [](CliOptions& o, const std::string& v) {
         return setMargin(o.margins.bottom, "--bottom-margin", v);
     }},
    {0, "option", true, addJobOption},
    {0, "profile", true,
     [](CliOptions& o, const std::string& v) {
         return setNonEmpty(o.profilePath, "--profile", v);
     }},
    {'U', "user", true,
     [](CliOptions& o, const std::string& v) { return setNonEmpty(o.user, "--user", v); }},
    {0, "password-file", true,
     [](CliOptions& o, const std::string& v) {
         return setNonEmpty(o.passwordFile, "--password-file", v);
     }},
    // Named only to say why not: any process listing shows a program's arguments. The value
    // is never repeated.
    {0, "password", true,
     [](CliOptions&, const std::string&) {
         return std::string(
             _("a password is never taken as an argument (process listings show arguments); "
               "use --password-file FILE, or type it when asked on the terminal"));
     }},
    {'r', "landscape", false,
     [](CliOptions& o, const std::string&) { return setOrientation(o, true); }},
    {0, "portrait", false,
     [](CliOptions& o, const std::string&) { return setOrientation(o, false); }},
    {0, "force", false,
     [](CliOptions& o, const std::string&) {
         o.force = true;
         return std::string();
     }},
    {'q', "quiet", false,
     [](CliOptions& o, const std::string&) {
         o.quiet = true;
         return std::string();
     }},
};

// An option of the table above or a listing option, as the parser meets it.
struct Found {
    const OptionSpec* spec = nullptr;
    const ListingDescriptor* listing = nullptr;
    explicit operator bool() const { return spec != nullptr || listing != nullptr; }
    bool takesValue() const { return spec ? spec->takesValue : *listing->valueName != 0; }
    std::string apply(CliOptions& o, const std::string& value) const {
        return spec ? spec->apply(o, value) : setListingArgument(o, *listing, value);
    }
};

Found findLong(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.longName == name)
            return {&spec, nullptr};
    }
    return {nullptr, findListingDescriptor(name)};
}

Found findShort(char name) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.shortName != 0 && spec.shortName == name)
            return {&spec, nullptr};
    }
    for (const ListingDescriptor& option : listingDescriptors()) {
        if (option.shortFlag != 0 && option.shortFlag == name)
            return {nullptr, &option};
    }
    return {};
}

// Walks the arguments once; each step consumes one argument or an option with its value.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : args_(args) {}

    CliParse run() {
        while (next_ < args_.size() && error_.empty())
            step(args_[next_++]);
        if (error_.empty())
            checkCombination();
        if (!error_.empty())
            return {std::nullopt, error_};
        return {options_, {}};
    }

private:
    void step(const std::string& arg) {
        if (onlyFiles_ || arg == "-" || arg.empty() || arg.front() != '-') {
            options_.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles_ = true;
        } else if (arg.starts_with("--")) {
            longOption(arg);
        } else {
            shortOptions(arg);
        }
    }

    void longOption(const std::string& arg) {
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
        const Found spec = findLong(name);
        if (!spec) {
            error_ = formatted(_("unknown option \"%1\""), {"--" + name});
        } else if (!spec.takesValue() && equals != std::string::npos) {
            takeJoinedValue(spec, name, arg.substr(equals + 1));
        } else if (!spec.takesValue()) {
            error_ = spec.apply(options_, {});
        } else if (equals != std::string::npos) {
            error_ = spec.apply(options_, arg.substr(equals + 1));
        } else {
            applyWithNextArgument(spec, "--" + name);
        }
    }

    // "--wrap=word": a switch whose listing option of the same name takes the value joined
    // to it; any other switch takes none.
    void takeJoinedValue(const Found& spec, const std::string& name, const std::string& value) {
        const ListingDescriptor* joined = findListingDescriptor(name);
        if (spec.spec == nullptr || joined == nullptr) {
            error_ = formatted(_("option \"%1\" takes no value"), {"--" + name});
            return;
        }
        error_ = spec.apply(options_, {});
        if (error_.empty())
            error_ = setListingArgument(options_, *joined, value);
    }

    // "-nw" is "-n -w"; "-dQueue" and "-d Queue" both give the queue.
    void shortOptions(const std::string& arg) {
        for (std::size_t i = 1; i < arg.size() && error_.empty(); ++i) {
            const Found spec = findShort(arg[i]);
            if (!spec) {
                error_ = formatted(_("unknown option \"%1\""), {"-" + std::string(1, arg[i])});
            } else if (!spec.takesValue()) {
                error_ = spec.apply(options_, {});
            } else if (i + 1 < arg.size()) {
                error_ = spec.apply(options_, arg.substr(i + 1));
                return;
            } else {
                applyWithNextArgument(spec, "-" + std::string(1, arg[i]));
            }
        }
    }

    void applyWithNextArgument(const Found& spec, const std::string& shownName) {
        if (next_ >= args_.size()) {
            error_ = formatted(_("option \"%1\" needs a value"), {shownName});
            return;
        }
        error_ = spec.apply(options_, args_[next_++]);
    }

    void checkCombination() {
        if (options_.action != CliAction::print)
            return;
        if (options_.files.empty()) {
            error_ = _("no file to print");
        } else if (std::count(options_.files.begin(), options_.files.end(), "-") > 1) {
            error_ = _("standard input (\"-\") can be printed only once");
        } else if (options_.outputPath && options_.files.size() > 1) {
            error_ = _("-o names one PDF file, so it takes one file to print");
        } else if (options_.outputPath && options_.printer &&
                   !namesPdfDestination(*options_.printer)) {
            error_ = formatted(_("-o writes a PDF file and cannot go with the queue \"%1\""),
                               {*options_.printer});
        } else if (!options_.force) {
            checkNegativeMargins();
        }
    }

    void checkNegativeMargins() {
        const std::pair<const std::optional<double>*, const char*> sides[] = {
            {&options_.margins.top, "--top"},
            {&options_.margins.left, "--left"},
            {&options_.margins.right, "--right"},
            {&options_.margins.bottom, "--bottom-margin"},
        };
        for (const auto& [margin, option] : sides) {
            if (*margin && **margin < 0) {
                error_ = std::string(option) + ": " +
                         _("a negative margin puts text off the paper; add --force to print so");
                return;
            }
        }
    }

    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    bool onlyFiles_ = false;
    CliOptions options_;
    std::string error_;
};

}  // namespace

bool namesPdfDestination(const std::string& queue) {
    // Queue names compare without case, and so does the built-in destination's.
    return ::strcasecmp(queue.c_str(), kPdfQueueName) == 0;
}

std::optional<std::string> listingArgument(const CliOptions& options, std::string_view name) {
    for (const ListingArgument& given : options.listing) {
        if (given.option->name == name)
            return given.text;
    }
    return std::nullopt;
}

std::string setListingArgument(CliOptions& options, const ListingDescriptor& option,
                               const std::string& value) {
    const Expected<std::string> text = option.fromArgument(value);
    if (!text)
        return text.error();
    if (std::string why = checkListingValue(option, *text, value); !why.empty())
        return why;
    // A later value replaces an earlier one.
    for (ListingArgument& given : options.listing) {
        if (given.option == &option) {
            given.text = *text;
            return {};
        }
    }
    options.listing.push_back({&option, *text});
    return {};
}

std::optional<double> parseCentimetres(const std::string& text) {
    std::string_view rest(text);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc() || end == rest.data())
        return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (rest == "cm")
        rest = {};
    if (!rest.empty() || !std::isfinite(value) || value < 0 || value > kLargestMarginCm) {
        return std::nullopt;
    }
    return value;
}

CliParse parseCommandLine(const std::vector<std::string>& args) {
    return Parser(args).run();
}

}  // namespace quillet
