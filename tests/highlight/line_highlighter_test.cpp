// The token kinds the library gives each byte of small sources, line after line, so states
// that span lines are checked too.
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "highlight/line_highlighter.h"

namespace quillet {
namespace {

// One letter per byte: '.' plain, 'c' comment, 's' string, 'k' keyword, 't' type, 'n'
// number, 'p' preprocessor, 'v' variable; '?' is not checked.
char letterOf(TokenKind kind) {
    switch (kind) {
        case TokenKind::plain:
            return '.';
        case TokenKind::comment:
            return 'c';
        case TokenKind::string:
            return 's';
        case TokenKind::keyword:
            return 'k';
        case TokenKind::type:
            return 't';
        case TokenKind::number:
            return 'n';
        case TokenKind::preprocessor:
            return 'p';
        // No expected string below contains 'f', so a byte given this kind fails its case unless
        // it is marked '?'.
        case TokenKind::function:
            return 'f';
        case TokenKind::variable:
            return 'v';
    }
    // Reached only by a kind the switch does not list. '!' occurs in no expected string either, so
    // such a byte shows up as a mismatch.
    return '!';
}

// Both strings must have the same length in bytes, an escape counting as the byte it produces: the
// tab that opens the Makefile rule takes the single leading '?'.
struct SourceLine {
    const char* text;
    const char* kinds;
};

// The lines run in order through one highlighter, so moving or removing one can change what the
// later ones should give.
struct SourceCase {
    // Becomes the end of the test's name, so it must be unique here and made of letters, digits
    // and underscores.
    const char* name;
    const char* definition;
    std::vector<SourceLine> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the type's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class Highlighting : public ::testing::TestWithParam<SourceCase> {};

TEST_P(Highlighting, GivesEachByteItsKind) {
    const SourceCase& c = GetParam();
    auto opened = LineHighlighter::open(c.definition);
    ASSERT_TRUE(opened.ok()) << opened.error();
    const auto& highlighter = *opened;
    // Reused from line to line: in the C case 23 kinds are followed by a line of 19 bytes, so the
    // size check below also catches leftovers.
    std::vector<TokenKind> kinds;
    for (const SourceLine& line : c.lines) {
        const std::string text = line.text;
        const std::string expected = line.kinds;
        ASSERT_EQ(text.size(), expected.size()) << "fixture: " << text;
        highlighter->highlight(text, kinds);
        ASSERT_EQ(kinds.size(), text.size()) << text;
        std::string got;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            got += expected[i] == '?' ? '?' : letterOf(kinds[i]);
        EXPECT_EQ(got, expected) << c.name << ": " << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, Highlighting,
    ::testing::Values(
        SourceCase{"CBlockCommentOverLines",
                   "c.lang",
                   {{"/* start", "cccccccc"},
                    {"   still comment: int 1", "ccccccccccccccccccccccc"},
                    {" end */ int n = 42;", "ccccccc.ttt.....nn."},
                    {"#include <stdio.h>", "pppppppp.sssssssss"},
                    {"char *s = \"x\"; // note", "tttt......sss..ccccccc"},
                    {"return 0;", "kkkkkk.n."}}},
        SourceCase{"PythonTripleQuotedString",
                   "python.lang",
                   {{"doc = \"\"\"first", "??????ssssssss"},
                    {"# not a comment", "sssssssssssssss"},
                    {"second\"\"\" + 1  # done", "sssssssss???n??cccccc"},
                    {"if x: pass", "kk????kkkk"}}},
        SourceCase{
            "ShellScript",
            "sh.lang",
            {{"#!/bin/sh", "ccccccccc"},
             {"if [ -n \"$1\" ]; then echo 'hi' # greet", "kk??????ssss????kkkk??????ssss?ccccccc"},
             {"fi", "kk"}}},
        SourceCase{"Makefile",
                   "makefile.lang",
                   {{"# build", "ccccccc"}, {"\t$(CC) -o $@ main.o", "?vvvvv????vv???????"}}},
        // A line comment ends with its line: the next line starts in the language's first state.
        SourceCase{"CLineCommentEndsWithLine",
                   "cpp.lang",
                   {{"// unterminated \"quote", "cccccccccccccccccccccc"}, {"int a;", "ttt???"}}}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// Plain tests run as "Highlighting", the table above as "Sources/Highlighting", so the filter
// "Highlighting.*" does not run the table.
TEST(Highlighting, UnknownDefinitionIsRefusedWithAReason) {
    const auto refused = LineHighlighter::open("no-such-language.lang");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("no-such-language.lang"), std::string::npos) << refused.error();
}

TEST(Highlighting, EmptyLineGivesNoKindsAndKeepsState) {
    auto opened = LineHighlighter::open("c.lang");
    ASSERT_TRUE(opened.ok()) << opened.error();
    const auto& highlighter = *opened;
    std::vector<TokenKind> kinds;
    highlighter->highlight("/* open", kinds);
    // The vector still holds seven kinds from the line before, so finding it empty shows that the
    // call cleared it.
    highlighter->highlight("", kinds);
    EXPECT_TRUE(kinds.empty());
    highlighter->highlight("x */ y", kinds);
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds[0], TokenKind::comment);
    EXPECT_EQ(kinds[5], TokenKind::plain);
}

TEST(Highlighting, StoppedHighlighterLeavesLinesPlainAndStartsAfresh) {
    auto opened = LineHighlighter::open("c.lang");
    ASSERT_TRUE(opened.ok()) << opened.error();
    const auto& highlighter = *opened;
    std::vector<TokenKind> kinds;
    highlighter->highlight("/* open", kinds);
    CancelToken stop;
    stop.cancel();
    highlighter->highlight("int x; /* still open", kinds, &stop);
    // One kind for each of the 20 bytes, with even "int" left plain.
    EXPECT_EQ(kinds, std::vector<TokenKind>(20, TokenKind::plain));
    highlighter->highlight("int y;", kinds);  // the comment was dropped with the stop
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds[0], TokenKind::type);
}

TEST(Highlighting, LongAlphanumericLineTakesLittleTimeAndKeepsTheNextLine) {
    // Letters and digits make a rule's search too costly for the faster engine; a line this
    // long is not handed to the library, whose loop on it grows with the square of its length.
    std::string hex;
    // Grows by 12 bytes a turn and ends at 65544, the first multiple of 12 not below 65536.
    while (hex.size() < 64 * 1024)
        hex += "deadbeef0123";
    auto opened = LineHighlighter::open("c.lang");
    ASSERT_TRUE(opened.ok()) << opened.error();
    const auto& highlighter = *opened;
    std::vector<TokenKind> kinds;
    // Processor time rather than wall time, so waiting on a busy machine does not count; opening
    // the definition is left out as well.
    const std::clock_t before = std::clock();
    highlighter->highlight(hex, kinds);
    EXPECT_LT(static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC, 0.5);
    ASSERT_EQ(kinds.size(), hex.size());
    highlighter->highlight("int y;", kinds);
    ASSERT_EQ(kinds.size(), 6u);
    EXPECT_EQ(kinds[0], TokenKind::type);
}

}  // namespace
}  // namespace quillet
