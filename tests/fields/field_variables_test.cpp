/*
 * Checks how %f, %F, %d, %t, %p and %P in a field's text give way to values from a FieldContext.
 * The fixture fills a context with a path and page numbers, and its helpers change the path or
 * expand one block. Expansion does not read the clock: the date and time texts must be in the
 * context beforehand, put there by refreshClockTexts or by hand. Inserted text is not scanned
 * again, and a result ends at 255 bytes or at the last whole character before that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "device/text_codec.h"
#include "fields/field_spec.h"
#include "support/fixed_clock.h"

namespace quillet {
namespace {

class FieldVariables : public ::testing::Test {
protected:
    FieldVariables() {
        context.path = path;
        context.page = 12;
        context.pages = 140;
    }

    void setPath(std::string text) {
        path = std::move(text);
        context.path = path;
    }

    // Takes the block by value because expandBlockVariables edits its argument in place; the
    // changed copy is returned, so tests can pass literals.
    std::string expanded(std::string block) {
        expandBlockVariables(block, context);
        return block;
    }

    std::string path = "C:\\TEXTS\\NOTES.TXT";
    FieldContext context;
};

TEST_F(FieldVariables, WorkedExampleExpandsAllThreeBlocks) {
    context.page = 3;
    context.pages = 12;
    FieldBlocks blocks = parseFieldSpec("l{%d %t}, C{%F}, r{Page %p/%P}");
    // Has to run before the blocks are expanded, since %d and %t take the texts stored here.
    refreshClockTexts(context, FixedClock({1997, 3, 5, 14, 7, 9}));
    expandBlockVariables(blocks.leftText, context);
    expandBlockVariables(blocks.centreText, context);
    expandBlockVariables(blocks.rightText, context);
    EXPECT_EQ(blocks, (FieldBlocks{"Mar 05 1997 14:07:09", "C:\\TEXTS\\NOTES.TXT", "Page 3/12",
                                   false, true, false}));
}

TEST_F(FieldVariables, ClockTextsAreMonthDayYearAndTwentyFourHourTime) {
    struct Case {
        DateTime at;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {{2003, 12, 1, 9, 5, 3}, "Dec 01 2003", "09:05:03"},
        {{1997, 3, 5, 14, 7, 9}, "Mar 05 1997", "14:07:09"},
        {{2024, 1, 31, 23, 59, 59}, "Jan 31 2024", "23:59:59"},
        // A clock out of its ranges gives texts of at most 11 bytes.
        {{123456, 13, 100, 1000, 0, 0}, "??? 100 123", "1000:00:00"},
        {{INT_MIN, 0, INT_MIN, INT_MIN, INT_MIN, INT_MIN}, "??? -214748", "-2147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        refreshClockTexts(context, FixedClock(c.at));
        EXPECT_EQ(context.date, c.date);
        EXPECT_EQ(context.time, c.time);
    }
}

TEST_F(FieldVariables, ReplacesEachVariableFromLeftToRight) {
    context.date = "Dec 01 2003";
    context.time = "09:05:03";
    struct Case {
        const char* block;
        const char* expected;
    };
    // In "%%p" the first '%' is kept and the scan moves on by one character only, so the second
    // still pairs with the 'p' and gives "%12".
    const Case cases[] = {
        {"%f", "NOTES.TXT"},
        {"%F", "C:\\TEXTS\\NOTES.TXT"},
        {"%d, %t", "Dec 01 2003, 09:05:03"},
        {"%p of %P", "12 of 140"},
        {"%p %p", "12 12"},
        {"  no variables  ", "  no variables  "},
        // A '%' before any other character, or last, stays as it is.
        {"100%", "100%"},
        {"%x %", "%x %"},
        {"%%p", "%12"},
        {"%", "%"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(expanded(c.block), c.expected);
    }
}

TEST_F(FieldVariables, FileNameIsTheTextAfterTheLastSeparatorOfEitherKind) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/home/ann/notes.txt", "notes.txt"},
        {"C:\\TEXTS/sub\\a.log", "a.log"},
        {"notes.txt", "notes.txt"},
        {"logs/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        setPath(c.path);
        EXPECT_EQ(expanded("%f"), c.name);
    }
}

TEST_F(FieldVariables, PercentBroughtInByAFileNameIsNotExpandedAgain) {
    // A second scan would turn the inserted "%p" into 12 and put the path in again for "%F".
    setPath("/tmp/50%p/%F.txt");
    EXPECT_EQ(expanded("%F"), "/tmp/50%p/%F.txt");
    EXPECT_EQ(expanded("[%f]"), "[%F.txt]");
}

TEST_F(FieldVariables, PageNumbersPrintWhole) {
    context.page = 123456;
    context.pages = INT_MIN;
    EXPECT_EQ(expanded("%p/%P"), "123456/-2147483648");
}

TEST_F(FieldVariables, PathsLongerThanAnyStoredFieldExpandWhole) {
    // The path has 307 bytes and its name lies past byte 255, so "%f" succeeds only if the limit
    // applies to the result and not to the path beforehand.
    setPath("/" + std::string(300, 'd') + "/f.txt");
    EXPECT_EQ(expanded("%f"), "f.txt");
    EXPECT_EQ(expanded("%F"), path.substr(0, 255));
}

TEST_F(FieldVariables, ExpansionStopsAt255BytesNeverInsideACharacter) {
    setPath(std::string(200, 'a'));
    EXPECT_EQ(expanded("%F%F%F"), std::string(255, 'a'));

    // 120 two-byte characters: the second copy is cut after 7 of them, one byte short.
    std::string eAcute;
    for (int i = 0; i < 120; ++i)
        eAcute += "\xC3\xA9";
    setPath(eAcute);
    const std::string block = expanded("%F%F");
    EXPECT_EQ(block.size(), 254u);
    EXPECT_TRUE(isValidUtf8(block));

    // Text of the block itself past the limit is cut the same way.
    EXPECT_EQ(expanded("%p" + std::string(300, 'z')), "12" + std::string(253, 'z'));
}

}  // namespace
}  // namespace quillet
