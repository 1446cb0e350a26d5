/*
 * Feeds argument lists to parseCommandLine and checks either the record of options it fills or the
 * reason it gives for refusing. Arguments are passed without the program's name. Accepted lines go
 * through one helper that also reports an unexpected refusal, refused ones are read from the raw
 * result. Two inputs come from outside the list: a flag that says whether standard input is
 * waiting, and the environment, which a separate call applies to a finished record. Settings of
 * the listing itself are kept as name and text and read back with listingArgument.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// For command lines that must be accepted. A refusal is recorded as a failure with the parser's
// reason, and the default record returned in its place lets the test run on without reading an
// empty optional.
CliOptions parsed(const std::vector<std::string>& args) {
    const CliParse result = parseCommandLine(args);
    EXPECT_TRUE(result.options.has_value()) << result.error;
    return result.options.value_or(CliOptions{});
}

TEST(CliOptions, EveryPrintOptionReachesTheRecord) {
    // One long line with switches, values in the next argument and a value joined by "=", so that
    // an option that swallows its neighbour would shift the fields after it.
    const CliOptions o = parsed({"-d",
                                 "Memo",
                                 "--font",
                                 "Helvetica Bold",
                                 "--size",
                                 "9",
                                 "-2",
                                 "-n",
                                 "-w",
                                 "--shade",
                                 "--alternate-margins",
                                 "--title",
                                 "l{%f}",
                                 "--bottom=r{%p}",
                                 "--option",
                                 "media=A4",
                                 "--option",
                                 "copies=2",
                                 "--profile",
                                 "p.ini",
                                 "-q",
                                 "a.txt",
                                 "b.txt"});
    EXPECT_EQ(o.action, CliAction::print);
    EXPECT_EQ(o.printer, "Memo");
    EXPECT_EQ(o.face, "Helvetica Bold");
    EXPECT_EQ(o.points, 9);
    EXPECT_FALSE(o.autoSize);
    // oneSided is optional with three states: -2 stores false, -1 stores true, and neither leaves
    // it empty. Comparing with false tells a stored false from an empty value, which EXPECT_FALSE
    // would not.
    EXPECT_EQ(o.oneSided, false);
    EXPECT_TRUE(o.lineNumbers && o.wrapLines && o.shadeTitle && o.alternateMargins && o.quiet);
    EXPECT_EQ(o.titleSpec, "l{%f}");
    EXPECT_EQ(o.bottomSpec, "r{%p}");
    // A repeated --option adds a pair and does not replace the one before, and the pairs keep
    // their order.
    EXPECT_EQ(o.jobOptions, (std::vector<JobOption>{{"media", "A4"}, {"copies", "2"}}));
    EXPECT_EQ(o.profilePath, "p.ini");
    EXPECT_EQ(o.files, (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(CliOptions, UnsetOptionsStayUnset) {
    const CliOptions o = parsed({"a.txt"});
    // For the optional fields this asks whether a value is present, not what it is. An unset field
    // must stay empty so that it can be told from a value the user gave.
    EXPECT_FALSE(o.printer || o.outputPath || o.face || o.points || o.oneSided || o.titleSpec ||
                 o.bottomSpec || o.profilePath || o.margins.any());
    EXPECT_FALSE(o.autoSize || o.lineNumbers || o.wrapLines || o.quiet);
}

TEST(CliOptions, ShortOptionsCombineAndTakeAttachedValues) {
    // "-nw1" is read letter by letter as -n, -w and -1. In "-dMemo" the d takes a value, so the
    // rest of the argument is that value and not more letters.
    const CliOptions o = parsed({"-nw1", "-dMemo", "x"});
    EXPECT_TRUE(o.lineNumbers && o.wrapLines);
    EXPECT_EQ(o.oneSided, true);
    EXPECT_EQ(o.printer, "Memo");
    EXPECT_EQ(parsed({"-o", "out.pdf", "x"}).outputPath, "out.pdf");
}

TEST(CliOptions, DashIsStandardInputAndDoubleDashEndsOptions) {
    // A lone "-" is a file even before "--". The "--" itself is not stored, and what follows it is
    // taken as a name, so -n and --wrap switch nothing on here.
    const CliOptions o = parsed({"-", "--", "-n", "--wrap"});
    EXPECT_FALSE(o.lineNumbers || o.wrapLines);
    EXPECT_EQ(o.files, (std::vector<std::string>{"-", "-n", "--wrap"}));
}

TEST(CliOptions, LongNamesMayBeShortenedWhileUnique) {
    // A beginning is enough when just one long name fits: "--line" is --line-numbers, "--print" is
    // --printer. "--bottom" also begins --bottom-margin, but as a full name of its own it is not
    // ambiguous, while "--bottom-m" can mean only the margin.
    const CliOptions o = parsed({"--line", "--wr", "--tab=4", "--high", "auto", "--print=Memo",
                                 "--bottom", "r{%p}", "--bottom-m", "2", "f"});
    EXPECT_TRUE(o.lineNumbers && o.wrapLines);
    EXPECT_EQ(listingArgument(o, "tab-width"), "4");
    EXPECT_EQ(listingArgument(o, "highlight"), "auto");
    EXPECT_EQ(o.printer, "Memo");
    // An exact name wins over the longer names it begins.
    EXPECT_EQ(o.bottomSpec, "r{%p}");
    EXPECT_EQ(o.margins.bottom, 2.0);
}

TEST(CliOptions, ValuesThatBeginWithADashStillReadAsValues) {
    // "-" is standard output, a negative number a number; "=" takes any text.
    EXPECT_EQ(parsed({"-o", "-", "f"}).outputPath, "-");
    // The margin keeps its minus sign only because --force is on the line; without it the same
    // value is refused.
    EXPECT_EQ(parsed({"--left", "-1", "--force", "f"}).margins.left, -1.0);
    EXPECT_EQ(parsed({"--title=-x-", "f"}).titleSpec, "-x-");
    EXPECT_EQ(parsed({"-d-Queue", "f"}).printer, "-Queue");
    // Files and options mix in any order.
    const CliOptions o = parsed({"a", "-n", "b", "--", "-c"});
    EXPECT_TRUE(o.lineNumbers);
    EXPECT_EQ(o.files, (std::vector<std::string>{"a", "b", "-c"}));
}

TEST(CliOptions, WithoutAFileWaitingInputIsPrinted) {
    // The second argument says that input is waiting. Then "-" is added as the file if none was
    // named; a named file keeps it out, and with nothing waiting the line is refused.
    const CliParse waiting = parseCommandLine({"-n"}, true);
    ASSERT_TRUE(waiting.options) << waiting.error;
    EXPECT_EQ(waiting.options->files, (std::vector<std::string>{"-"}));
    EXPECT_EQ(parseCommandLine({"-n", "a"}, true).options->files, (std::vector<std::string>{"a"}));
    EXPECT_EQ(parseCommandLine({"-n"}, false).error, "no file to print");
}

// -d, then PRINTER, then LPDEST; -o (a PDF file) needs no queue.
TEST(CliOptions, PrinterAndLpdestNameTheQueueAfterDashD) {
    struct Case {
        std::vector<std::string> args;
        const char* printer;
        const char* lpdest;
        // The queue expected in the record, and the variable it came from. The variable stays
        // empty when -d named the queue or when there is none.
        std::optional<std::string> queue;
        std::string variable;
    };
    // The lambda below captures nothing, so it reaches the current case through this static
    // pointer, which must be set before each call.
    static const Case* current = nullptr;
    // An empty PRINTER counts as not set and lets LPDEST step in, just as a null one does. With -o
    // the record stays without a queue although both variables have a value.
    const Case cases[] = {
        {{"f"}, "Office", "Hall", "Office", "PRINTER"},
        {{"f"}, "", "Hall", "Hall", "LPDEST"},
        {{"f"}, nullptr, "Hall", "Hall", "LPDEST"},
        {{"f"}, nullptr, nullptr, std::nullopt, ""},
        {{"-d", "Memo", "f"}, "Office", "Hall", "Memo", ""},
        {{"-o", "x.pdf", "f"}, "Office", "Hall", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        current = &c;
        CliOptions options = parsed(c.args);
        // Runs after parsing, as it has to see whether -d or -o was given. The lookup is passed
        // in, so the test depends on no real environment variable.
        takePrinterFromEnvironment(options, [](const char* name) -> const char* {
            return std::string_view(name) == "PRINTER" ? current->printer : current->lpdest;
        });
        EXPECT_EQ(options.printer, c.queue) << c.args.front();
        EXPECT_EQ(options.printerVariable, c.variable) << c.args.front();
    }
}

TEST(CliOptions, SizeAutoAndTheLastSizeWins) {
    EXPECT_TRUE(parsed({"--size", "auto", "f"}).autoSize);
    // A number given later must also clear the auto flag, or both would be in force. 1000 is the
    // largest size accepted; 1001 is refused further down.
    const CliOptions o = parsed({"--size", "auto", "--size", "1000", "f"});
    EXPECT_FALSE(o.autoSize);
    EXPECT_EQ(o.points, 1000);
}

TEST(CliOptions, MarginsAllAtOnceOrOneByOne) {
    // The order is top, left, right, bottom. Spaces around a number and the unit cm are accepted,
    // so "1,2.5cm,0, 3 cm" gives 1, 2.5, 0 and 3.
    const CliOptions all = parsed({"--margins", "1,2.5cm,0, 3 cm", "f"});
    EXPECT_EQ(all.margins.top, 1.0);
    EXPECT_EQ(all.margins.left, 2.5);
    // Zero is a margin that was given, not a missing one: the optional holds 0.0.
    EXPECT_EQ(all.margins.right, 0.0);
    EXPECT_EQ(all.margins.bottom, 3.0);
    const CliOptions some = parsed({"--left", "1.5", "--bottom-margin=2", "f"});
    EXPECT_EQ(some.margins.left, 1.5);
    EXPECT_EQ(some.margins.bottom, 2.0);
    // Setting single margins leaves the other two empty, so they are not mistaken for zeros.
    EXPECT_FALSE(some.margins.top || some.margins.right);
}

// These options replace printing, so the rule that a file must be named does not apply to them.
TEST(CliOptions, ActionsNeedNoFile) {
    struct Case {
        const char* arg;
        CliAction action;
    };
    for (const Case& c :
         {Case{"-h", CliAction::help}, Case{"--help", CliAction::help},
          Case{"--version", CliAction::version}, Case{"--list-printers", CliAction::listPrinters},
          Case{"--list-fonts", CliAction::listFonts}}) {
        EXPECT_EQ(parsed({c.arg}).action, c.action) << c.arg;
    }
}

// Each reason is a part of the message, looked for anywhere in it. A case can thus name just the
// words that matter, and the wording around them may change.
TEST(CliOptions, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // One byte more than the 255 a title may have.
    const std::string longTitle(256, 'x');
    // Limits are tried just outside their range: 0 and 1001 points, tab widths 0 and 17. A number
    // too long for any integer type must still be answered as too large, not as "not a whole
    // number". Where a shortened or joined option is refused, the message gives its full name, as
    // "--wr=1" is answered for --wrap.
    const Case cases[] = {
        {{}, "no file to print"},
        {{"-n"}, "no file to print"},
        {{"--frobnicate", "f"}, "unknown option \"--frobnicate\""},
        {{"-x", "f"}, "unknown option \"-x\""},
        {{"--wrap=yes", "f"}, "--wrap=yes: give --wrap=word or --wrap=cut"},
        {{"--shade=yes", "f"}, "takes no value"},
        {{"f", "-d"}, "\"-d\" needs a value"},
        {{"f", "--size"}, "\"--size\" needs a value"},
        {{"--size", "0", "f"}, "at least 1 point"},
        {{"--size", "-3", "f"}, "at least 1 point"},
        {{"--size", "1001", "f"}, "at most 1000 points"},
        {{"--size", "99999999999999999999999", "f"}, "at most 1000 points"},
        {{"--size", "12.5", "f"}, "not a whole number"},
        {{"--size", "big", "f"}, "not a whole number"},
        {{"--size", "", "f"}, "not a whole number"},
        {{"--top", "two", "f"}, "--top \"two\": not a margin"},
        // Negative only with --force, which may come later on the line.
        {{"--left", "-1", "f"}, "--left: a negative margin puts text off the paper; add --force"},
        {{"--left", "- 1", "--force", "f"}, "--left \"- 1\": not a margin"},
        {{"--right", "2,5", "f"}, "--right \"2,5\": not a margin"},
        {{"--bottom-margin", "nan", "f"}, "not a margin"},
        {{"--top", "1e9", "f"}, "not a margin"},
        {{"--margins", "1,2,3", "f"}, "four margins"},
        {{"--margins", "1,2,x,4", "f"}, "--margins \"x\": not a margin"},
        {{"--option", "media", "f"}, "NAME=VALUE"},
        {{"--option", "=A4", "f"}, "NAME=VALUE"},
        {{"--title", longTitle, "f"}, "at most 255 bytes (256 given)"},
        {{"-d", "", "f"}, "--printer needs a value"},
        {{"a", "--exclude"}, "\"--exclude\" needs a value"},
        {{"-o", "x.pdf", "-d", "Memo", "a"}, "cannot go with the queue \"Memo\""},
        {{"-", "-"}, "only once"},
        {{"--tab-width", "0", "f"},
         "--tab-width \"0\": give a whole number of columns from 1 to 16"},
        {{"--tab-width", "17", "f"}, "--tab-width \"17\": give a whole number of columns"},
        {{"--tab-width", "4x", "f"}, "--tab-width \"4x\""},
        {{"--tab-width", "", "f"}, "--tab-width \"\""},
        {{"--pages", "5-3", "f"}, "--pages: \"5-3\" runs backwards."},
        {{"--pages", "0", "f"}, "--pages: \"0\": pages are numbered from 1."},
        {{"--pages", "x", "f"}, "--pages: \"x\" is not a page number"},
        {{"--pages", " ", "f"}, "--pages needs a page number or range"},
        {{"--encoding", "NO-SUCH-CODE", "f"}, "--encoding: \"NO-SUCH-CODE\" is not an encoding"},
        {{"--encoding", "", "f"}, "--encoding needs a value"},
        {{"--form-feed=yes", "f"}, "takes no value"},
        {{"--highlight", "klingon", "f"}, "--highlight \"klingon\": no language has that name"},
        {{"--highlight", "", "f"}, "--highlight needs a language, auto or none"},
        {{"--style", "red", "f"}, "--style \"red\": give color or mono"},
        // A value-taking option never takes the next option as its value.
        {{"--highlight", "-o", "hl.pdf", "f"},
         "\"--highlight\" needs a value (\"-o\" is an option"},
        {{"-d", "--wrap", "f"}, "\"-d\" needs a value (\"--wrap\" is an option"},
        {{"--li", "f"},
         "\"--li\" is ambiguous: it begins --list-printers, --list-fonts, "
         "--list-languages and --line-numbers"},
        // A prefix names its option: --wrap reads the value joined to it.
        {{"--wr=1", "f"}, "--wrap=1: give --wrap=word or --wrap=cut"},
        {{"--sha=1", "f"}, "option \"--shade\" takes no value"},
        {{"-n", "--nosuch=3", "f"}, "unknown option \"--nosuch\""},
        {{"--wrap", "-nx", "f"}, "unknown option \"-x\""},
        {{"f", "--password"}, "\"--password\" needs a value"},
        {{"--pass", "x", "f"}, "--pass\" is ambiguous: it begins --password-file and --password"},
    };
    for (const Case& c : cases) {
        // The flag for waiting input is left out here, and the first two cases show that a line
        // without a file is then refused.
        const CliParse result = parseCommandLine(c.args);
        EXPECT_FALSE(result.options.has_value()) << c.reason;
        // find gives npos when the reason is not in the message; the output then shows both texts
        // side by side.
        EXPECT_NE(result.error.find(c.reason), std::string::npos)
            << "got \"" << result.error << "\", wanted \"" << c.reason << "\"";
    }
}

TEST(CliOptions, SeveralFilesMakeOneDocumentWhenAsked) {
    const CliOptions plain = parsed({"-o", "x.pdf", "a", "b"});
    EXPECT_FALSE(plain.combine);  // -o with several files combines them when printing
    EXPECT_EQ(plain.files, (std::vector<std::string>{"a", "b"}));
    // --combine is not on this line: --index alone has to switch combining on. Each --exclude adds
    // a pattern, in the order given.
    const CliOptions indexed =
        parsed({"--index", "--recursive", "--exclude", "*.o", "--exclude", ".git", "src"});
    EXPECT_TRUE(indexed.combine);
    EXPECT_TRUE(indexed.index);
    EXPECT_TRUE(indexed.recursive);
    EXPECT_EQ(indexed.excludes, (std::vector<std::string>{"*.o", ".git"}));
    EXPECT_TRUE(parsed({"--combine", "a"}).combine);
}

TEST(CliOptions, ListingOptionsReachTheRecord) {
    const CliOptions o = parsed({"--tab-width", "4", "--form-feed", "-r", "--pages", "3-5,9",
                                 "--encoding", "ISO-8859-1", "a"});
    // Listing settings are held as text: the width stays "4", and a switch without a value such as
    // --form-feed is stored as "1".
    EXPECT_EQ(listingArgument(o, "tab-width"), "4");
    EXPECT_EQ(listingArgument(o, "form-feed"), "1");
    EXPECT_EQ(o.landscape, true);
    EXPECT_EQ(listingArgument(o, "pages"), "3-5,9");
    EXPECT_EQ(listingArgument(o, "encoding"), "ISO-8859-1");
    // The two directions write the same field, so the later one wins, whichever it is.
    EXPECT_EQ(parsed({"--landscape", "--portrait", "a"}).landscape, false);
    EXPECT_EQ(parsed({"--portrait", "-r", "a"}).landscape, true);
    // "lines" is the per-line rule, which the records hold as no name.
    EXPECT_EQ(listingArgument(parsed({"--encoding=lines", "a"}), "encoding"), "");
    EXPECT_EQ(listingArgument(parsed({"--encoding=auto", "a"}), "encoding"), "auto");
    EXPECT_EQ(listingArgument(parsed({"--tab-width=4", "--tab-width", "2", "a"}), "tab-width"), "2")
        << "the last one given counts";
    const CliOptions none = parsed({"a"});
    // Empty, not false: neither direction was asked for.
    EXPECT_FALSE(none.landscape);
    EXPECT_TRUE(none.listing.empty());
}

TEST(CliOptions, HighlightingIsOffUnlessAskedFor) {
    const CliOptions none = parsed({"a"});
    // Neither name is in the record, which differs from a name that is there with an empty text.
    EXPECT_FALSE(listingArgument(none, "highlight") || listingArgument(none, "style"));
    EXPECT_EQ(listingArgument(parsed({"--highlight", "auto", "a"}), "highlight"), "auto");
    EXPECT_EQ(listingArgument(parsed({"--highlight=python", "a"}), "highlight"), "python");
    // "none" is stored as an empty text. A missing entry could not overrule the highlighting set
    // in a profile, an empty one can.
    EXPECT_EQ(listingArgument(parsed({"--highlight", "none", "a"}), "highlight"), "")
        << "none switches a profile's off";
    EXPECT_EQ(listingArgument(parsed({"--style", "mono", "a"}), "style"), "mono");
    EXPECT_EQ(listingArgument(parsed({"--style", "color", "a"}), "style"), "color");
    // Both spellings are stored as "color", so code that reads the record has one word to compare.
    EXPECT_EQ(listingArgument(parsed({"--style", "colour", "a"}), "style"), "color");
    EXPECT_EQ(parsed({"--list-languages"}).action, CliAction::listLanguages);
}

TEST(CliOptions, OutputMayNameThePdfDestination) {
    // -o beside -d is accepted for the queue PDF, whereas the list of refused lines has the same
    // pair with "Memo".
    const CliOptions o = parsed({"-o", "x.pdf", "-d", "PDF", "a"});
    EXPECT_EQ(o.printer, "PDF");
    EXPECT_EQ(o.outputPath, "x.pdf");
}

}  // namespace
}  // namespace quillet
