/*
 * Turns a list of arguments into CliOptions, or into one sentence saying why they were refused. A
 * table of handlers is merged with the listing options into one list, from which getopt_long's own
 * tables are built; the code it returns for an option leads back to an entry of that list, whose
 * handler stores the value. Handlers and checks return an empty string for success, and reading
 * stops at the first that is not empty. Checks across several options wait until the arguments are
 * read. The printer from the environment is filled in by a separate call, meant for after parsing,
 * since it gives way to options already set.
 */
#include "cli/cli_options.h"

#include <getopt.h>
#include <strings.h>
#include <algorithm>

#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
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

// One row of the option table. The handler is a plain function pointer, so the lambdas in the
// table may capture nothing; it gets an empty value when takesValue is false.
struct OptionSpec {
    char shortName;  // 0 when the option has only a long name
    std::string_view longName;
    bool takesValue;
    Handler apply;
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Stores either a number of points or the wish for automatic sizing. Each form clears the other,
// so of "--size 12 --size auto" the later one holds.
std::string setSize(CliOptions& o, const std::string& v) {
    if (v == "auto") {
        o.autoSize = true;
        o.points.reset();
        return {};
    }
    // The sign is taken off first, so that "-5" is told that the size is too small rather than
    // that it is not a number.
    std::string_view digits(v);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (negative)
        digits.remove_prefix(1);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Text left over after the digits ("12pt"), no digits ("abc") and a bare "-" end here. A
    // number too long for 64 bits passes, because from_chars still moves end past its digits; the
    // next test deals with it.
    if (digits.empty() || end != digits.data() + digits.size()) {
        return "--size " + quoted(v) + ": " + _("not a whole number of points (or \"auto\")");
    }
    // On overflow from_chars leaves value at 0, so the error code has to be looked at as well.
    // Without the !tooLarge below, a size of thirty digits would be reported as less than 1 point.
    const bool tooLarge = ec == std::errc::result_out_of_range || value > kLargestPointSize;
    if (negative || (value == 0 && !tooLarge)) {
        return "--size " + quoted(v) + ": " + _("the size must be at least 1 point");
    }
    if (tooLarge) {
        return "--size " + quoted(v) + ": " +
               formatted(_("the size must be at most %1 points"),
                         {std::to_string(kLargestPointSize)});
    }
    // From here value lies between 1 and kLargestPointSize.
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
    // Only the sign is handled here, the number itself by parseCentimetres: " -1.5 cm" has its
    // minus at index 1, "1.5 cm" is parsed to 1.5, and the result is -1.5.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || text[first] != '-')
        return parseCentimetres(text);
    const std::optional<double> size = parseCentimetres(text.substr(first + 1));
    // parseCentimetres skips leading spaces, so "- 1.5" would pass as -1.5 without this test.
    if (!size || text.substr(first + 1).starts_with(' '))
        return std::nullopt;
    return -*size;
}

// The margin is assigned even when the text is refused, and is then empty. This does no harm to a
// parse, as an error makes the parser return no options.
std::string setMargin(std::optional<double>& margin, const char* option, const std::string& v) {
    margin = parseSignedCentimetres(v);
    return margin ? std::string() : marginError(option, v);
}

// Splits at each comma, keeping empty parts: "2,1.5,1.5,2" gives four margins, while "2,,1.5,2"
// also has four parts but fails on the empty second one. As the comma separates margins, it cannot
// serve as a decimal sign; "2,5,1,1,2" has five parts and is refused.
std::string setAllMargins(CliOptions& o, const std::string& v) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = v.find(',', start);
        // At the last part comma is npos and the length becomes huge; substr cuts it to what is
        // left of the text.
        parts.push_back(v.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (parts.size() != 4) {
        return "--margins " + quoted(v) + ": " + _("give four margins in centimetres, T,L,R,B");
    }
    // The order must match the T,L,R,B of the message above, since parts are paired with targets
    // by position.
    std::optional<double>* targets[] = {&o.margins.top, &o.margins.left, &o.margins.right,
                                        &o.margins.bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        *targets[i] = parseSignedCentimetres(parts[i]);
        if (!*targets[i])
            return marginError("--margins", parts[i]);
    }
    return {};
}

// Checks the length before storing, so a text that is too long is refused rather than cut, and an
// earlier value stays. An empty text is accepted: it differs from an option not given, which
// leaves the optional empty.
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
    // The first "=" divides name from value, so "a=b=c" gives the name "a" and the value "b=c".
    // "a=" is accepted with an empty value, "=b" is refused for want of a name. Repeated names are
    // kept in the order given.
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
    // text is the value as the descriptor converted it and is what gets checked; given is what the
    // user typed, and is used for quoting it back.
    const std::string flag = "--" + std::string(option.name);
    switch (option.check) {
        case ValueCheck::none:
            break;
        case ValueCheck::pageRange: {
            const Expected<PageRange> range = PageRange::parse(text);
            if (!range)
                return flag + ": " + range.error();
            // A range that parses but selects all pages is refused: whoever gives the option means
            // to limit the pages.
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
            // An empty result stands for an unknown language. An empty text and kHighlightAuto
            // have left the switch before this, as they name no particular language.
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

// Opposite switches such as -1 and -2 write the same field, so the later one on the command line
// wins; the same goes for the options that set action. The order of rows is also the order in
// which allOptions() lists them, and with it that of the names in an "ambiguous" message.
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
         // The row must stay although it does nothing but refuse: getopt_long accepts shortened
         // long names, so without an exact match "--password" could be read as "--password-file"
         // and the password taken for a file name.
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
    {0, "combine", false,
     [](CliOptions& o, const std::string&) {
         o.combine = true;
         return std::string();
     }},
    {0, "index", false,
     [](CliOptions& o, const std::string&) {
         // An index implies combining, so --index alone is enough and --combine beside it changes
         // nothing.
         o.combine = o.index = true;
         return std::string();
     }},
    {0, "recursive", false,
     [](CliOptions& o, const std::string&) {
         o.recursive = true;
         return std::string();
     }},
    {0, "exclude", true,
     [](CliOptions& o, const std::string& v) {
         o.excludes.push_back(v);
         return std::string();
     }},
    {'q', "quiet", false,
     [](CliOptions& o, const std::string&) {
         o.quiet = true;
         return std::string();
     }},
};

// An option of the table above or a listing option, as the parser meets it.
// A switch may have a listing option of the same name whose value is joined to it
// ("--wrap=word"): both are one entry, whose value is optional.
struct Found {
    // At least one of the two pointers is set in an entry of the list. Where both are, spec
    // decides the names and the handler, and listing serves for the joined value. Test an entry
    // with operator bool before asking its name: with both null, the accessors would follow a null
    // pointer.
    const OptionSpec* spec = nullptr;
    const ListingDescriptor* listing = nullptr;
    explicit operator bool() const { return spec != nullptr || listing != nullptr; }
    bool joinedValue() const { return spec != nullptr && listing != nullptr; }
    // A listing option whose valueName is an empty string is a plain switch.
    bool takesValue() const { return spec ? spec->takesValue : *listing->valueName != 0; }
    // The flag alone is a switch; a value follows only as one of its words (--ansi auto).
    bool valueOptional() const { return listing != nullptr && listing->valueOptional; }
    std::string_view longName() const { return spec ? spec->longName : listing->name; }
    char shortName() const { return spec ? spec->shortName : listing->shortFlag; }
    std::string apply(CliOptions& o, const std::string& value) const {
        // For a joined entry this runs the switch alone; takeOption hands the joined value to the
        // listing option in a second step.
        return spec ? spec->apply(o, value) : setListingArgument(o, *listing, value);
    }
};

// Every option the command line takes, in the order --help shows them.
std::vector<Found> allOptions() {
    std::vector<Found> all;
    for (const OptionSpec& spec : kOptions) {
        // A valueName beginning with "=" marks a listing option whose value is joined to the
        // switch of the same name. Only such a pair becomes one entry.
        const ListingDescriptor* joined = findListingDescriptor(spec.longName);
        all.push_back({&spec, joined != nullptr && *joined->valueName == '=' ? joined : nullptr});
    }
    for (const ListingDescriptor& option : listingDescriptors()) {
        // Leaves out the descriptors already paired above. Entries are matched by address, so both
        // functions have to hand out the same descriptor objects.
        const bool joined = std::any_of(all.begin(), all.end(),
                                        [&option](const Found& f) { return f.listing == &option; });
        if (!joined)
            all.push_back({nullptr, &option});
    }
    return all;
}

// getopt_long reports its option by this code; short names keep their character.
constexpr int kLongCodeBase = 256;

// A separate argument that reads as an option ("-o", "--wrap") is not taken as a value:
// "--highlight -o x" lacks the language. "-" (standard input or output), negative numbers
// and other text stay values.
bool readsAsOption(const std::string& value) {
    // The cast matters: isalpha is undefined for negative values, which a plain char outside ASCII
    // may have. Asking for a letter is what keeps "-1.5" a value, so that "--top -1.5" reaches the
    // margin handler although -1 is also a switch.
    const auto letter = [&value](std::size_t at) {
        return at < value.size() && std::isalpha(static_cast<unsigned char>(value[at]));
    };
    return value.starts_with('-') && (letter(1) || (value.starts_with("--") && letter(2)));
}

// getopt_long keeps its place in globals.
std::mutex& getoptLock() {
    // Made on first use, which C++ guarantees to happen once even when several threads arrive
    // together.
    static std::mutex lock;
    return lock;
}

// The options' names and the arguments, as getopt_long reads them; it may not change the
// caller's strings.
class GetoptTables {
public:
    GetoptTables(const std::vector<Found>& options, const std::vector<std::string>& args) {
        // The reserve is needed for correctness, not just speed: longs_ keeps c_str() pointers
        // into these strings, and a vector that grew would move them and leave the pointers
        // dangling. One name is added per option, so the capacity suffices.
        names_.reserve(options.size());
        shorts_ = "-:";  // files are returned in place; a missing value is told apart
        for (std::size_t i = 0; i < options.size(); ++i) {
            names_.emplace_back(options[i].longName());
            // With optional_argument getopt_long takes a value only when it is attached
            // ("--name=value") and leaves the next argument alone; takeOption decides whether that
            // one belongs to the option.
            const int hasArg = options[i].joinedValue() || options[i].valueOptional()
                                   ? optional_argument
                               : options[i].takesValue() ? required_argument
                                                         : no_argument;
            // The code is the entry's index plus 256: the entry at index 3 gets 259, and
            // optionFor() subtracts again. Codes below 256 remain for the characters of short
            // names.
            longs_.push_back(
                {names_.back().c_str(), hasArg, nullptr, kLongCodeBase + static_cast<int>(i)});
            if (const char c = options[i].shortName(); c != 0) {
                shorts_ += c;
                // A joined entry goes by its switch, so its letter gets no colon and can stand
                // inside a cluster; with a colon the letters after it would be read as its value.
                if (options[i].takesValue())
                    shorts_ += ':';
            }
        }
        // getopt_long finds the end of the table by this entry of zeros.
        longs_.push_back({nullptr, 0, nullptr, 0});
        storage_.reserve(args.size() + 1);
        // getopt_long skips argv[0] as the program's name; without this entry the first real
        // argument would be lost.
        storage_.emplace_back("quillet-print");
        for (const std::string& arg : args)
            storage_.push_back(arg);
        // Pointers are taken only once storage_ is complete, as adding to it might move the
        // strings.
        for (std::string& arg : storage_)
            argv_.push_back(arg.data());
        argv_.push_back(nullptr);
    }
    // Leaves out the closing null pointer, which is in argv_ but is not an argument.
    int argc() const { return static_cast<int>(argv_.size()) - 1; }
    char** argv() { return argv_.data(); }
    const char* shorts() const { return shorts_.c_str(); }
    const struct option* longs() const { return longs_.data(); }

private:
    std::vector<std::string> names_;
    std::vector<struct option> longs_;
    std::string shorts_;
    std::vector<std::string> storage_;
    std::vector<char*> argv_;
};

// Reads the arguments with getopt_long: unique prefixes of long names, "--name=value" and
// "--name value", clustered short options ("-nw", "-dQueue"), "--" before files.
class Parser {
public:
    Parser(const std::vector<std::string>& args, bool inputWaits)
        : args_(args), options_list_(allOptions()), inputWaits_(inputWaits) {}

    CliParse run() {
        {
            // Held for the whole reading, not for each call: optind, optarg and optopt carry state
            // from one call to the next, and a second parse in between would disturb them.
            const std::lock_guard lock(getoptLock());
            readAll();
        }
        if (error_.empty())
            checkCombination();
        // The result has either options or an error, never both; what was read before an error is
        // dropped.
        if (!error_.empty())
            return {std::nullopt, error_};
        return {options_, {}};
    }

private:
    void readAll() {
        GetoptTables tables(options_list_, args_);
        char** argv = tables.argv();
        optind = 0;  // starts getopt over, as for a new program
        // Stops getopt_long from printing messages of its own; the caller gets the reason as text
        // instead.
        opterr = 0;
        while (error_.empty()) {
            // Set anew for each call, because getopt_long writes it only for a long option. Still
            // -1 afterwards means a short one.
            int longIndex = -1;
            const int code =
                getopt_long(tables.argc(), argv, tables.shorts(), tables.longs(), &longIndex);
            if (code == -1) {
                // After "--": every argument left is a file.
                for (int i = optind; i < tables.argc(); ++i)
                    options_.files.emplace_back(argv[i]);
                return;
            }
            if (code == 1) {
                // Code 1 is an argument that is no option. The "-" at the start of the short names
                // asks for it, so files keep their order and may stand between options.
                options_.files.emplace_back(optarg);
            } else if (code == ':') {
                // optopt holds the letter for a short option and the code from 256 up for a long
                // one, so the message can name the option in the form the user typed.
                error_ = formatted(_("option \"%1\" needs a value"),
                                   {shownName(optionFor(optopt), optopt < kLongCodeBase)});
            } else if (code == '?') {
                error_ = refusal(optind > 0 ? argv[optind - 1] : "");
            } else {
                const Found option = optionFor(code);
                const bool isShort = longIndex < 0;
                takeOption(option, isShort, argv[optind - 1], argv, tables.argc());
            }
        }
    }

    void takeOption(const Found& option, bool isShort, const char* lastArgument, char** argv,
                    int argc) {
        if (option.joinedValue()) {
            // The switch comes first, then the joined value: "--wrap=word" turns wrapping on and
            // passes "word" to the listing option. If the switch fails, the value is not looked
            // at.
            error_ = option.apply(options_, {});
            if (error_.empty() && optarg != nullptr && !isShort)
                error_ = setListingArgument(options_, *option.listing, optarg);
            return;
        }
        if (option.valueOptional()) {
            // "--ansi=auto", or "--ansi auto" when the next argument is one of its words.
            std::string value = optarg != nullptr ? optarg : "";
            // Moving optind past the word takes it away from getopt_long, which would otherwise
            // return it as a file. An argument that is not one of the option's words is left there
            // and read in its turn.
            if (optarg == nullptr && optind < argc &&
                isOptionalValue(*option.listing, argv[optind]))
                value = argv[optind++];
            error_ = option.apply(options_, value);
            return;
        }
        if (!option.takesValue()) {
            error_ = option.apply(options_, {});
            return;
        }
        // optarg cannot be null here: a required value that is missing comes back as ":" and does
        // not reach this function.
        const std::string value = optarg;
        // The value stood on its own when getopt_long took the whole last argument.
        const bool separate = optarg == lastArgument;
        // The comparison above is of pointers, not of texts: for "--size=12" optarg points seven
        // bytes into the argument, so the value is not separate. That is why "--font=-x" is
        // accepted while "--font -x" is refused with a hint to join them.
        if (separate && readsAsOption(value)) {
            error_ = formatted(_("option \"%1\" needs a value (\"%2\" is an option; write %3=%2 if "
                                 "it is the value)"),
                               {shownName(option, isShort), value, shownName(option, false)});
            return;
        }
        error_ = option.apply(options_, value);
    }

    Found optionFor(int code) const {
        // The code was made from an index into this same list, so it is in range as long as the
        // list does not change, which its const ensures.
        if (code >= kLongCodeBase)
            return options_list_.at(static_cast<std::size_t>(code - kLongCodeBase));
        for (const Found& option : options_list_) {
            if (option.shortName() == code)
                return option;
        }
        return {};
    }

    // Falls back to the long name when the entry has no short one.
    static std::string shownName(const Found& option, bool isShort) {
        if (isShort && option.shortName() != 0)
            return "-" + std::string(1, option.shortName());
        return "--" + std::string(option.longName());
    }

    // Why getopt_long refused an argument: an unknown or ambiguous name, or a value given to
    // a switch.
    // getopt_long names a short option's character; a long option's argument is the last
    // one it read.
    std::string refusal(const std::string& arg) const {
        if (optopt > 0 && optopt < kLongCodeBase)
            return formatted(_("unknown option \"%1\""),
                             {"-" + std::string(1, static_cast<char>(optopt))});
        // Cuts the name out between the dashes and any "=": in "--siz=12" the "=" is at index 5,
        // so three characters from index 2 give "siz".
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
        std::vector<std::string_view> matches;
        for (const Found& option : options_list_) {
            // A name that matches exactly cannot be unknown or ambiguous, so the value given to it
            // is what was refused.
            if (option.longName() == name)
                return formatted(_("option \"%1\" takes no value"), {"--" + name});
            if (option.longName().starts_with(name))
                matches.push_back(option.longName());
        }
        // The same holds for a shortened name that fits one option; the message shows the full
        // name.
        if (matches.size() == 1)
            return formatted(_("option \"%1\" takes no value"),
                             {"--" + std::string(matches.front())});
        if (matches.empty())
            return formatted(_("unknown option \"%1\""), {"--" + name});
        std::string names;
        // Joins the candidates as a sentence would: three of them read "--a, --b and --c", two
        // read "--a and --b".
        for (std::size_t i = 0; i < matches.size(); ++i)
            names += (i == 0                    ? std::string("--")
                      : i + 1 == matches.size() ? std::string(_(" and ")) + "--"
                                                : std::string(", --")) +
                     std::string(matches[i]);
        return formatted(_("option \"%1\" is ambiguous: it begins %2"), {"--" + name, names});
    }

    void checkCombination() {
        // Help, version and the lists need no file, so "--help" alone is complete.
        if (options_.action != CliAction::print)
            return;
        // Must come before the test for no files: when input is waiting, a command without file
        // names prints standard input.
        if (options_.files.empty() && inputWaits_)
            options_.files.push_back("-");
        if (options_.files.empty()) {
            error_ = _("no file to print");
        } else if (std::count(options_.files.begin(), options_.files.end(), "-") > 1) {
            // The first reading uses the stream up, so a second "-" would find nothing.
            error_ = _("standard input (\"-\") can be printed only once");
        } else if (options_.outputPath && options_.printer &&
                   !namesPdfDestination(*options_.printer)) {
            // Giving both is fine when the queue is the PDF destination, as -o then just names its
            // file.
            error_ = formatted(_("-o writes a PDF file and cannot go with the queue \"%1\""),
                               {*options_.printer});
        } else if (!options_.force) {
            checkNegativeMargins();
        }
    }

    // Looks at the sides given, in the order of the table, and reports the first negative one. The
    // message names the single-side option even when the value came from --margins.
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
    const std::vector<Found> options_list_;
    const bool inputWaits_;
    CliOptions options_;
    std::string error_;
};

}  // namespace

bool namesPdfDestination(const std::string& queue) {
    // Queue names compare without case, and so does the built-in destination's.
    return ::strcasecmp(queue.c_str(), kPdfQueueName) == 0;
}

// An option not given yields an empty optional, which callers can tell from one given with an
// empty text.
std::optional<std::string> listingArgument(const CliOptions& options, std::string_view name) {
    for (const ListingArgument& given : options.listing) {
        if (given.option->name == name)
            return given.text;
    }
    return std::nullopt;
}

// Converts, then checks, and only then stores, so a refused value leaves the options as they were.
// The entry keeps a pointer to the descriptor, which therefore has to outlive the options.
std::string setListingArgument(CliOptions& options, const ListingDescriptor& option,
                               const std::string& value) {
    const Expected<std::string> text = option.fromArgument(value);
    if (!text)
        return text.error();
    if (std::string why = checkListingValue(option, *text, value); !why.empty())
        return why;
    // A later value replaces an earlier one.
    for (ListingArgument& given : options.listing) {
        // Keeps the list to one entry per option, which lets listingArgument() stop at the first
        // match. A replaced value stays at the place of the earlier one.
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
    // from_chars ignores the locale and knows only the decimal point, so "2,5" stops at the comma
    // and is refused below for the text left over. It takes no leading "+".
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (ec != std::errc() || end == rest.data())
        return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    // The unit is optional, with or without a space before it: "1.5", "1.5cm" and "1.5 cm" are
    // equal. It must end the text, so "1.5 cm " with a space after it is refused.
    if (rest == "cm")
        rest = {};
    // from_chars also reads "inf" and "nan", which isfinite turns away. Zero and exactly 1000 are
    // accepted.
    if (!rest.empty() || !std::isfinite(value) || value < 0 || value > kLargestMarginCm) {
        return std::nullopt;
    }
    return value;
}

CliParse parseCommandLine(const std::vector<std::string>& args, bool inputWaits) {
    return Parser(args, inputWaits).run();
}

void takePrinterFromEnvironment(CliOptions& options, const char* (*getVariable)(const char*)) {
    // A destination from the command line wins over the environment, and so does an output file.
    if (options.printer || options.outputPath)
        return;
    for (const char* name : {"PRINTER", "LPDEST"}) {
        const char* value = getVariable(name);
        // A variable set to an empty text counts as not set, so an empty PRINTER lets LPDEST be
        // tried. The variable's name is kept beside the printer, to tell where the choice came
        // from.
        if (value != nullptr && *value != 0) {
            options.printer = value;
            options.printerVariable = name;
            return;
        }
    }
}

}  // namespace quillet
