// Highlighted jobs on the recording device: the colour and face of every drawn run for small
// sources of several languages, and the same pages, breaks and cuts as the plain job.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "device/text_codec.h"
#include "job_fixture.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::kLinesPerBody;
using testing::TempFolder;
using testing::writeWholeFile;

// The expected colours are spelled out here, so a changed colour in the default style fails these
// tests.
constexpr uint32_t kBlack = 0x000000, kComment = 0x6B6B6B, kString = 0x0B6E20, kKeyword = 0x1F3F9F,
                   kType = 0x00607A, kNumber = 0xA0301C, kPreprocessor = 0x7A2C8C,
                   kVariable = 0x7B3F00;

// All three fields take part in the comparison, so the right colour in the wrong face still fails.
struct Look {
    uint32_t colour;
    bool bold;
    bool italic;
    bool operator==(const Look&) const = default;
};

constexpr Look kCommentLook{kComment, false, true}, kKeywordLook{kKeyword, true, false};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Look. The keyword look prints as "1f3f9f bold".
void PrintTo(const Look& look, std::ostream* out) {
    *out << std::hex << look.colour << (look.bold ? " bold" : "") << (look.italic ? " italic" : "");
}

// The run that draws needle: it must lie within one run, as a token does.
Look lookOf(const std::vector<DrawnText>& drawn, const std::string& needle) {
    // Matching is by substring and the first run in drawing order wins, so a needle must not also
    // occur in an earlier run of another style.
    for (const DrawnText& d : drawn) {
        if (encodeUtf8(d.text).find(needle) != std::string::npos)
            return {d.colour, d.bold, d.italic};
    }
    ADD_FAILURE() << "no run draws \"" << needle << "\"";
    // The empty Look equals plain black, which one case expects, so the failure recorded above is
    // what keeps a miss from passing.
    return {};
}

struct Expectation {
    const char* needle;
    Look look;
};

// The file is written under fileName, which matters because the language is left to detection. The
// text is an owned string since one case builds it at run time.
struct SourceCase {
    const char* name;
    const char* fileName;
    std::string text;
    std::vector<Expectation> expected;
};

// Names the case in failure messages in place of a dump of its bytes.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

// A block comment that begins on the first page and ends on the second.
std::string cSourceOverAPageBreak() {
    std::string text = "#include <stdio.h>\n";
    for (int i = 2; i < kLinesPerBody - 1; ++i)
        text += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    text += "/* opens on page one\n";
    text += "   the last line of page one\n";
    text += "   and ends */ char *s = \"text\"; return 4711;\n";
    return text;
}

class HighlightedSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(HighlightedSource, DrawsEachTokenInItsStyle) {
    const SourceCase& c = GetParam();
    TempFolder folder;
    // A folder with a chosen file name is needed here, since "main.c" and "Makefile" are part of
    // what detection goes by.
    const std::string path = folder.file(c.fileName);
    writeWholeFile(path, c.text);
    JobFixture f(path);
    f.job.highlight.language = "auto";
    const JobResult outcome = f.run();
    // Stops the test on failure, before the result is read through the arrow below.
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    // Detection that finds no language is not worth a notice: the notes.xyz case must pass this
    // too.
    EXPECT_EQ(outcome->notice, "");
    const std::vector<DrawnText> drawn = f.device.drawnTexts();
    for (const Expectation& e : c.expected) {
        SCOPED_TRACE(e.needle);
        EXPECT_EQ(lookOf(drawn, e.needle), e.look);
    }
}

// The lambda turns each case name into part of the test name, so names must be unique and hold
// only letters, digits and underscores. The Python case needs state carried from line to line, as
// its # sits inside an open string. In the last case the needle is the whole line, so it is found
// only if that line is drawn as one unsplit run.
INSTANTIATE_TEST_SUITE_P(
    Sources, HighlightedSource,
    ::testing::Values(
        SourceCase{"CBlockCommentOverAPageBreak",
                   "main.c",
                   cSourceOverAPageBreak(),
                   {{"#include", {kPreprocessor, false, false}},
                    {"int", {kType, false, false}},
                    {"/* opens on page one", kCommentLook},
                    {"the last line of page one", kCommentLook},
                    {"and ends */", kCommentLook},
                    {"\"text\"", {kString, false, false}},
                    {"return", kKeywordLook},
                    {"4711", {kNumber, false, false}}}},
        SourceCase{"PythonTripleQuotedString",
                   "tool.py",
                   "doc = \"\"\"first\n# not a comment\nsecond\"\"\" + 1  # done\nif x: pass\n",
                   {{"# not a comment", {kString, false, false}},
                    {"# done", kCommentLook},
                    {"if", kKeywordLook}}},
        SourceCase{"ShellScriptByItsShebang",
                   "runme",
                   "#!/bin/sh\nif [ -n \"$1\" ]; then echo 'hi' # greet\nfi\n",
                   {{"#!/bin/sh", kCommentLook},
                    {"if", kKeywordLook},
                    {"'hi'", {kString, false, false}},
                    {"# greet", kCommentLook}}},
        SourceCase{"Makefile",
                   "Makefile",
                   "# build\nall:\n\t$(CC) -o $@ main.o\n",
                   {{"# build", kCommentLook}, {"$(CC)", {kVariable, false, false}}}},
        SourceCase{"UnknownTypePrintsPlain",
                   "notes.xyz",
                   "int main() /* x */ { return \"s\"; }\n",
                   {{"int main() /* x */ { return \"s\"; }", {kBlack, false, false}}}}),
    [](const ::testing::TestParamInfo<SourceCase>& info) { return info.param.name; });

// Each frame's body as output lines: the runs at one height joined, by height.
using FrameLines = std::vector<std::map<int32_t, std::u32string>>;

// Makes plain and highlighted output comparable: a line drawn as "int" and " x;" at one height
// becomes "int x;", the same as when drawn in one call. Horizontal positions are not kept.
FrameLines frameLines(const RecordingDevice& device) {
    // Begins with one frame because the device gets newFrame only between frames; a job of one
    // sheet makes no such call.
    FrameLines frames(1);
    for (const RecordedCall& c : device.calls()) {
        if (c.op == "newFrame")
            frames.emplace_back();
        // The second argument is the height and serves as the key. Text is appended in call order,
        // so the runs of a line must be drawn from left to right to join up correctly.
        if (c.op == "charStringAt")
            frames.back()[static_cast<int32_t>(c.args[1])] += c.text;
    }
    return frames;
}

TEST(HighlightedJob, BreaksPagesAndCutsLinesAsThePlainJob) {
    TempFolder folder;
    const std::string path = folder.file("wide.c");
    std::string text;
    // The comment grows from 0 to 149 letters and then starts over, so some lines fit while others
    // are cut or wrapped inside the comment or near the string after it.
    for (int i = 0; i < 200; ++i) {
        text += "int value" + std::to_string(i) + " = " + std::to_string(i * 7919) + "; /* " +
                std::string(static_cast<std::size_t>(i % 150), 'w') + " */ char *s = \"str\";\n";
    }
    writeWholeFile(path, text);
    for (const bool wrap : {false, true}) {
        for (const int lineNumbers : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "wrap " << wrap << ", numbers " << lineNumbers);
            // Each fixture has its own recording device, and the two jobs differ only in the
            // highlight language, so a difference in the output comes from highlighting.
            JobFixture plain(path), highlighted(path);
            for (JobFixture* f : {&plain, &highlighted}) {
                f->job.layout.wrapLines = wrap ? 1 : 0;
                f->job.layout.lineNumbers = lineNumbers;
            }
            highlighted.job.highlight.language = "c";
            const JobResult a = plain.run(), b = highlighted.run();
            ASSERT_TRUE(a.ok() && b.ok()) << a.error() << b.error();
            EXPECT_EQ(b->pageCount, a->pageCount);
            EXPECT_EQ(b->cutLines, a->cutLines);
            EXPECT_EQ(frameLines(highlighted.device), frameLines(plain.device));
            // Guards the checks above, which would also hold if highlighting had silently done
            // nothing. More calls for the same text show that lines were split into runs.
            EXPECT_GT(highlighted.device.count("charStringAt"), plain.device.count("charStringAt"))
                << "highlighted lines are drawn in runs";
        }
    }
}

// Compares every recorded call with its arguments and order, which is stricter than the joined
// lines of the previous test: even an extra colour call would fail.
TEST(HighlightedJob, OffOrNothingDetectedDrawsExactlyAsWithoutHighlighting) {
    TempFolder folder;
    const std::string path = folder.file("notes.txt");
    writeWholeFile(path, "int main() { return 0; } /* not C by its name */\n");
    // The first job leaves the language at its default, while the second asks for detection on a
    // .txt name that must not be taken for C.
    JobFixture off(path), detected(path);
    detected.job.highlight.language = "auto";
    ASSERT_TRUE(off.run().ok());
    ASSERT_TRUE(detected.run().ok());
    std::vector<std::string> offCalls, detectedCalls;
    for (const RecordedCall& c : off.device.calls())
        offCalls.push_back(c.toString());
    for (const RecordedCall& c : detected.device.calls())
        detectedCalls.push_back(c.toString());
    EXPECT_EQ(detectedCalls, offCalls);
}

// The comment opens on page one, which is not printed, so its closing line on page two gets the
// comment look only if the skipped lines were still scanned.
TEST(HighlightedJob, APageRangeKeepsTheStateOfThePagesItSkips) {
    TempFolder folder;
    const std::string path = folder.file("range.c");
    writeWholeFile(path, cSourceOverAPageBreak());
    JobFixture f(path);
    f.job.highlight.language = "auto";
    f.job.listing.pages = "2";
    const JobResult outcome = f.run();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome->pagesPrinted, 1);
    const std::vector<DrawnText> drawn = f.device.drawnTexts();
    EXPECT_EQ(lookOf(drawn, "and ends */"), kCommentLook);
    // The skipped page must not leave an empty frame ahead of the printed one.
    EXPECT_EQ(f.device.count("newFrame"), 0u);
    EXPECT_EQ(lookOf(drawn, "return"), kKeywordLook);
}

// The name main.c would be detected as C, so this also shows that an unknown language name does
// not fall back to detection.
TEST(HighlightedJob, UnknownLanguagePrintsPlainAndSaysSo) {
    TempFolder folder;
    const std::string path = folder.file("main.c");
    writeWholeFile(path, "int x; /* c */\n");
    JobFixture f(path);
    f.job.highlight.language = "klingon";
    const JobResult outcome = f.run();
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_NE(outcome->notice.find("\"klingon\""), std::string::npos) << outcome->notice;
    // Plain means that the colour is not set even once, not that it is set to black.
    EXPECT_EQ(f.device.count("setTextColor"), 0u);
}

TEST(HighlightedJob, MonochromeStyleIsBlackWithBoldKeywordsAndItalicComments) {
    TempFolder folder;
    const std::string path = folder.file("mono.c");
    writeWholeFile(path, "return 42; /* why */ \"text\"\n");
    JobFixture f(path);
    // The capital letter is deliberate input: the job with wide lines uses "c", and both spellings
    // must select the language.
    f.job.highlight.language = "C";
    f.job.highlight.style = HighlightStyle::mono;
    ASSERT_TRUE(f.run().ok());
    const std::vector<DrawnText> drawn = f.device.drawnTexts();
    EXPECT_EQ(lookOf(drawn, "return"), (Look{kBlack, true, false}));
    EXPECT_EQ(lookOf(drawn, "/* why */"), (Look{kBlack, false, true}));
    // Covers the number and the string as well, which have colours of their own in the default
    // style.
    for (const DrawnText& d : drawn)
        EXPECT_EQ(d.colour, kBlack) << encodeUtf8(d.text);
}

}  // namespace
}  // namespace quillet
