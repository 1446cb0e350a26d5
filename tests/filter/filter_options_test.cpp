// The print server's text options mapped onto the command line's record.
#include "filter/filter_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "filter/filter_run.h"
#include "records/job_option_descriptors.h"

namespace quillet {
namespace {

// What the mapping may change, margins in hundredths of a millimetre to compare exactly.
struct Mapped {
    // An empty optional means the option left the setting alone, which is different from a value
    // of zero: page-bottom=0 must give 0 and not an empty margin. The initialisers let a case name
    // only the members it expects to change.
    std::optional<int> left{};
    std::optional<int> right{};
    std::optional<int> top{};
    std::optional<int> bottom{};
    std::optional<bool> oneSided{};
    // A plain bool, like wrap, so "switched off" and "not mentioned" look the same here:
    // noprettyprint is expected to give the same record as no options at all.
    bool shade = false;
    bool wrap = false;
    std::optional<bool> landscape{};
    std::vector<JobOption> jobOptions{};
    std::optional<double> cpi{};
    std::optional<double> lpi{};
    // Compares member by member, the two pitches as exact doubles. That works because the values
    // used, such as 12.5 and 8, have exact binary forms; the margins, which come out of a
    // division, are rounded to integers first.
    bool operator==(const Mapped&) const = default;
};

std::optional<int> hundredthsOfMm(const std::optional<double>& centimetres) {
    if (!centimetres)
        return std::nullopt;
    // One centimetre is 1000 hundredths of a millimetre. Rounding, not truncating, keeps a product
    // just below a whole number from losing one: 18 points are 0.635 cm and must come out as 635,
    // not 634.
    return static_cast<int>(std::lround(*centimetres * 1000.0));
}

Mapped summary(const CliOptions& cli) {
    // The values are matched to the members of Mapped by position. Neighbours often share a type,
    // so a changed order in either place could still compile and compare the wrong settings.
    return {hundredthsOfMm(cli.margins.left),
            hundredthsOfMm(cli.margins.right),
            hundredthsOfMm(cli.margins.top),
            hundredthsOfMm(cli.margins.bottom),
            cli.oneSided,
            cli.shadeTitle,
            cli.wrapLines,
            cli.landscape,
            cli.jobOptions,
            cli.charactersPerInch,
            cli.linesPerInch};
}

// GoogleTest finds this operator through the namespace and uses it to print both records when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Mapped& m) {
    // Tests whether a value is present, not whether it is true: oneSided=0 is an optional holding
    // false, oneSided=- an empty one. The plain bools shade and wrap cannot be dereferenced, so
    // they are written without it.
    auto show = [&out](const char* name, const auto& value) {
        out << name << "=";
        if (value)
            out << *value;
        else
            out << "-";
        out << " ";
    };
    show("left", m.left);
    show("right", m.right);
    show("top", m.top);
    show("bottom", m.bottom);
    show("oneSided", m.oneSided);
    out << "shade=" << m.shade << " wrap=" << m.wrap << " ";
    show("landscape", m.landscape);
    for (const JobOption& o : m.jobOptions)
        out << o.name << "=" << o.value << " ";
    show("cpi", m.cpi);
    show("lpi", m.lpi);
    return out;
}

struct MappingCase {
    const char* options;  // as the server hands them to the filter
    Mapped expected;
};

TEST(FilterOptions, TextOptionsMapOntoTheLayout) {
    // A margin that does not come out even is rounded: 28.5 points are 28.5 / 72 * 2.54 = 1.0054
    // cm, so 1005. Orientations 5 and 6, the reversed forms in IPP, map onto the same two values
    // as 4 and 3.
    const MappingCase cases[] = {
        {"", {}},
        // Points to centimetres: 72 points are an inch.
        {"page-left=72", {.left = 2540}},
        {"page-right=36 page-top=18 page-bottom=0", {.right = 1270, .top = 635, .bottom = 0}},
        {"page-left=28.5", {.left = 1005}},
        {"columns=1", {.oneSided = true}},
        {"columns=2", {.oneSided = false}},
        {"prettyprint", {.shade = true}},
        {"prettyprint=true", {.shade = true}},
        {"noprettyprint", {}},
        {"wrap", {.wrap = true}},
        {"wrap=false", {}},
        {"orientation-requested=3", {.landscape = false}},
        {"orientation-requested=4", {.landscape = true}},
        {"orientation-requested=5", {.landscape = true}},
        {"orientation-requested=6", {.landscape = false}},
        {"landscape", {.landscape = true}},
        {"media=A4", {.jobOptions = {{"media", "A4"}}}},
        {"media=iso_a5_148x210mm", {.jobOptions = {{"media", "iso_a5_148x210mm"}}}},
        {"media=na_letter_8.5x11in", {.jobOptions = {{"media", "na_letter_8.5x11in"}}}},
        // A tray or type before the size is skipped.
        {"media=tray-1,Legal", {.jobOptions = {{"media", "Legal"}}}},
        // Not ours to read: copies, the chain's options, the server's bookkeeping.
        {"copies=3 number-up=1 job-uuid=urn:uuid:1 PageSize=A4", {}},
        {"cpi=15", {.cpi = 15.0}},
        {"lpi=8 cpi=12.5", {.cpi = 12.5, .lpi = 8.0}},
        {"columns=2 prettyprint wrap page-left=36 media=letter",
         {.left = 1270,
          .oneSided = false,
          .shade = true,
          .wrap = true,
          .jobOptions = {{"media", "letter"}}}},
    };
    for (const MappingCase& c : cases) {
        // A new record for each case, because applyFilterOptions writes into it and settings of an
        // earlier case would otherwise remain.
        CliOptions cli;
        const FilterOptionsResult result =
            applyFilterOptions(parseFilterOptionText(c.options), cli);
        // Options that are deliberately ignored, such as copies, must also pass without a message,
        // so both lists are checked as well as the record.
        EXPECT_TRUE(result.warnings.empty()) << c.options;
        EXPECT_TRUE(result.notes.empty()) << c.options;
        EXPECT_EQ(summary(cli), c.expected) << c.options;
    }
}

// A job is never lost to an option: each value that cannot be used is warned about, naming
// it, and the nearest value or the default is used while the other options still apply.
TEST(FilterOptions, UnusableValuesWarnAndUseTheNearestOrTheDefault) {
    // A number must take up the whole value, so 12pt is refused, and so is inf although it parses
    // as a floating-point number. Too many columns become two, even when the count exceeds a
    // 32-bit int, while 0 and x leave oneSided empty.
    const struct {
        const char* options;
        std::vector<std::string> warnings;
        Mapped expected;
    } cases[] = {
        {"page-left=abc",
         {"page-left=abc: not a margin in points (for example 36 for half an inch); the "
          "default margin is used"},
         {}},
        {"page-top=-5 page-left=36",
         {"page-top=-5: not a margin in points (for example 36 for half an inch); the default "
          "margin is used"},
         {.left = 1270}},
        {"page-bottom=12pt",
         {"page-bottom=12pt: not a margin in points (for example 36 for half "
          "an inch); the default margin is used"},
         {}},
        {"page-right=inf",
         {"page-right=inf: not a margin in points (for example 36 for half an "
          "inch); the default margin is used"},
         {}},
        {"page-right=9000000",
         {"page-right=9000000: a margin larger than any paper; the default margin is used"},
         {}},
        {"columns=3",
         {"columns=3: one or two columns (pages side by side on a sheet) only; printing two"},
         {.oneSided = false}},
        {"columns=99999999999",
         {"columns=99999999999: one or two columns (pages side by side on a sheet) only; "
          "printing two"},
         {.oneSided = false}},
        {"columns=0",
         {"columns=0: one or two columns (pages side by side on a sheet) only; printing one"},
         {}},
        {"columns=x",
         {"columns=x: one or two columns (pages side by side on a sheet) only; printing one"},
         {}},
        {"prettyprint=maybe", {"prettyprint=maybe: give true or false; no shading"}, {}},
        {"wrap=sometimes", {"wrap=sometimes: give true or false; long lines wrap"}, {}},
        {"orientation-requested=7",
         {"orientation-requested=7: give 3 (portrait), 4 (landscape), 5 or 6; the queue's "
          "orientation is used"},
         {}},
        {"cpi=0", {"cpi=0: not a number per inch (for example 10); the default size is used"}, {}},
        {"lpi=eight",
         {"lpi=eight: not a number per inch (for example 10); the default size is used"},
         {}},
        // Each unusable value is said; the usable ones still apply.
        {"columns=2 wrap=x page-left=36 cpi=-1",
         // In the server's order of the options, not the order given.
         {"cpi=-1: not a number per inch (for example 10); the default size is used",
          "wrap=x: give true or false; long lines wrap"},
         {.left = 1270, .oneSided = false}},
    };
    for (const auto& c : cases) {
        CliOptions cli;
        const FilterOptionsResult result =
            applyFilterOptions(parseFilterOptionText(c.options), cli);
        // Compares the whole list, so a missing, extra or reordered warning fails; in the last
        // case cpi is typed after wrap but reported before it.
        EXPECT_EQ(result.warnings, c.warnings) << c.options;
        EXPECT_EQ(summary(cli), c.expected) << c.options;
    }
}

TEST(FilterOptions, AnUnknownPaperKeepsTheDefaultAndSaysSo) {
    // An unknown paper is reported in notes, not in warnings, and no media entry is added to the
    // job options.
    CliOptions cli;
    const FilterOptionsResult result =
        applyFilterOptions(parseFilterOptionText("media=Custom.100x200mm"), cli);
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_TRUE(cli.jobOptions.empty());
    // Stops the test here if the count is wrong, because the next check reads the first element.
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0],
              "media=Custom.100x200mm: no paper of ours by that name, laid out on the default");
}

// Each text option the job option table names reaches its mapping: an unusable value is
// warned about or noted, never passed over in silence.
TEST(FilterOptions, EveryNameOfTheJobOptionTableIsTaken) {
    // Walks the table itself, so a name added there without a mapping in applyFilterOptions fails
    // this test with no change to it.
    for (const JobOptionDescriptor& option : jobOptionDescriptors()) {
        for (const std::string_view name : option.filterNames) {
            CliOptions cli;
            // Passes the name and value directly, without the text parser. The value is no number,
            // truth value or paper name, so a mapping that reads it has to complain; two empty
            // lists mean that the name was ignored.
            const FilterOptionsResult result =
                applyFilterOptions({{std::string(name), "no-such-value"}}, cli);
            EXPECT_TRUE(!result.warnings.empty() || !result.notes.empty()) << name;
        }
    }
}

TEST(FilterOptions, OptionTextIsReadAsTheServerWritesIt) {
    // A bare name becomes "true", and a leading "no" is removed to give "false". Quotes are
    // dropped but the space inside them stays. A comma does not split the value: choosing among
    // the parts of media is left to applyFilterOptions.
    const struct {
        const char* text;
        std::vector<JobOption> options;
    } cases[] = {
        {"", {}},
        {"wrap", {{"wrap", "true"}}},
        {"nowrap", {{"wrap", "false"}}},
        {"columns=2", {{"columns", "2"}}},
        {"job-name='a b'", {{"job-name", "a b"}}},
        {"media=A4,tray-1", {{"media", "A4,tray-1"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFilterOptionText(c.text), c.options) << c.text;
}

TEST(FilterTitle, TheTitleBecomesAFileNameForTheTitleField) {
    // Each refused character becomes one underscore, while the two-byte letters of "über café"
    // pass unchanged. With 159 x's the "é" would end at byte 161, so all of it is dropped; with
    // 158 it ends exactly at 160 and stays.
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"notes.txt", "notes.txt"},
        {"Shopping list", "Shopping list"},
        {"über café", "über café"},
        // A path in the title would make folders; control characters would reach the page.
        {"src/main.cpp", "src_main.cpp"},
        {"a\tb\x7f", "a_b_"},
        {"", "untitled"},
        {".", "untitled"},
        {"..", "untitled"},
        // Cut at 160 bytes, never inside a character: "é" is two bytes.
        {std::string(159, 'x') + "é", std::string(159, 'x')},
        {std::string(158, 'x') + "é", std::string(158, 'x') + "é"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNameForTitle(c.title), c.name) << c.title;
}

}  // namespace
}  // namespace quillet
