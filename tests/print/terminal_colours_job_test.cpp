// Jobs that read terminal colours, on the recording device: the faces, colours and boxes of
// the drawn runs, the same pages, cuts and breaks as the text without its escapes, the job
// builder's automatic choice, and highlighting beside the file's own colours.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "device/text_codec.h"
#include "job_fixture.h"
#include "print/job_request.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::JobFixture;
using testing::TempFolder;
using testing::writeWholeFile;

// Aggregate initialisation fills the members in order and leaves the rest at their defaults:
// Look{0xB01C1C, true} is bold red without italic, underline or strikeout, and Look{} is a plain
// black run. The defaulted comparison covers the five members, so an expectation also fails on an
// attribute it did not ask for.
struct Look {
    uint32_t colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool operator==(const Look&) const = default;
};

// GoogleTest finds this by its name and its place in the namespace of Look, and uses it to print
// both sides of a failed EXPECT_EQ.
void PrintTo(const Look& look, std::ostream* out) {
    *out << std::hex << look.colour << (look.bold ? " bold" : "") << (look.italic ? " italic" : "")
         << (look.underline ? " underline" : "") << (look.strikeout ? " strikeout" : "");
}

// The run that draws exactly text.
Look lookOf(const std::vector<DrawnText>& drawn, const std::u32string& text) {
    // The whole text of a run has to match, its spaces included, and the first match wins. A test
    // therefore needs texts that occur once and must know where runs begin and end.
    for (const DrawnText& d : drawn) {
        if (d.text == text)
            return {d.colour, d.bold, d.italic, d.underline, d.strikeout};
    }
    // ADD_FAILURE marks the test as failed but does not leave it, so the remaining looks are still
    // checked. The plain look returned afterwards cannot hide the missing run.
    ADD_FAILURE() << "no run draws \"" << encodeUtf8(text) << "\"";
    return {};
}

// Sets the mode on the job itself, without going through buildJob, so no automatic choice is
// involved in the drawing tests.
JobResult runColoured(JobFixture& f) {
    f.job.listing.terminalColours = TerminalColours::on;
    return f.run();
}

TEST(TerminalColoursJob, EachAttributeDrawsInItsFaceAndColour) {
    TempFolder folder;
    const std::string path = folder.file("log.txt");
    // Some attributes end with their own code (23, 24, 29 and 39) and some with the full reset 0,
    // so both ways of returning to plain text are covered. The run "all" combines three faces with
    // colour 31.
    writeWholeFile(path,
                   "\x1b[1mstrong\x1b[0m \x1b[3mslanted\x1b[23m \x1b[4munder\x1b[24m "
                   "\x1b[9mstruck\x1b[29m \x1b[1;3;4;31mall\x1b[0m \x1b[32mgreen\x1b[39m plain\n");
    JobFixture f(path);
    const JobResult outcome = runColoured(f);
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    const std::vector<DrawnText> drawn = f.device.drawnTexts();
    EXPECT_EQ(lookOf(drawn, U"strong"), (Look{0, true}));
    EXPECT_EQ(lookOf(drawn, U"slanted"), (Look{0, false, true}));
    EXPECT_EQ(lookOf(drawn, U"under"), (Look{0, false, false, true}));
    EXPECT_EQ(lookOf(drawn, U"struck"), (Look{0, false, false, false, true}));
    EXPECT_EQ(lookOf(drawn, U"all"), (Look{0xB01C1C, true, true, true}));
    EXPECT_EQ(lookOf(drawn, U"green"), (Look{0x1A7F1A}));
    // The leading space belongs to the run: after the code 39 the space and the word share one
    // look and are drawn together. The other words stand alone because the spaces beside them lie
    // outside their escapes.
    EXPECT_EQ(lookOf(drawn, U" plain"), (Look{}));
}

TEST(TerminalColoursJob, ABackgroundIsABoxBehindItsRunOnly) {
    TempFolder folder;
    const std::string path = folder.file("log.txt");
    writeWholeFile(path, "ok \x1b[41mFAILED\x1b[0m rest\n");
    JobFixture f(path);
    ASSERT_TRUE(runColoured(f).ok());
    // The box is filled before the run it is behind is drawn, one line high, as wide as it.
    const std::vector<RecordedCall>& calls = f.device.calls();
    // An index equal to calls.size() means not found. The two ASSERT_LT checks below rely on that
    // and must come before calls[text] is read.
    std::size_t fill = calls.size(), text = calls.size();
    int32_t left = 0, right = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // From the box colour up to the next fillPath, the move gives the left edge of the box and
        // the second point of the polyLine gives its right edge.
        if (calls[i].op == "setAreaColor" && calls[i].args[0] == areaColourOfRgb(0xF8D0D0)) {
            fill = i;
            for (std::size_t k = i; k < calls.size() && calls[k].op != "fillPath"; ++k) {
                if (calls[k].op == "move")
                    left = static_cast<int32_t>(calls[k].args[0]);
                if (calls[k].op == "polyLine")
                    right = calls[k].points.at(1).x;
            }
        }
        if (calls[i].op == "charStringAt" && calls[i].text == U"FAILED")
            text = i;
    }
    ASSERT_LT(fill, calls.size()) << "no light red box";
    ASSERT_LT(text, calls.size());
    EXPECT_LT(fill, text);
    // One character is 210.6 units wide, so the six of "FAILED" take 1263.6. The recorded
    // coordinates are whole numbers, hence the tolerance of 1 when the width is compared.
    const double advance = 0.6 * 351;  // 0.6 em of a 10-point character box
    EXPECT_EQ(left, calls[text].args[0]) << "the box starts where its run does";
    EXPECT_NEAR(right - left, 6 * advance, 1);
    EXPECT_EQ(f.device.count("fillPath"), 1) << "only the coloured run has a box";
}

// Each frame's body as output lines: the runs at one height joined, by height.
using FrameLines = std::vector<std::map<int32_t, std::u32string>>;

// Joins runs in the order they were drawn, so a line drawn as many coloured runs equals the same
// line drawn as one. Only texts and heights enter the result; horizontal positions do not.
FrameLines frameLines(const RecordingDevice& device) {
    FrameLines frames(1);
    for (const RecordedCall& c : device.calls()) {
        if (c.op == "newFrame")
            frames.emplace_back();
        if (c.op == "charStringAt")
            frames.back()[static_cast<int32_t>(c.args[1])] += c.text;
    }
    return frames;
}

// Builds the same 300 lines twice, with and without escapes, and expects both jobs to agree on
// pages, cut lines and the text at each height.
TEST(TerminalColoursJob, PagesCutsAndWrapsAreThoseOfTheTextWithoutEscapes) {
    TempFolder folder;
    std::string coloured, plain;
    for (int i = 0; i < 300; ++i) {
        std::string words;
        // Line i gets i % 60 words, from none at all up to 59, so empty, short and overlong lines
        // all occur.
        for (int w = 0; w < i % 60; ++w) {
            // Words 0, 3, 6 and so on end in a tab inside their coloured run. The tab stop must be
            // reckoned from the visible columns, or the text after it would shift against the
            // plain file.
            const std::string word = "w" + std::to_string(w) + (w % 3 == 0 ? "\t" : " ");
            // The colours run from 31 to 37 and start again: word 6 gets 37, word 7 gets 31.
            coloured += "\x1b[" + std::to_string(31 + w % 7) + "m" + word + "\x1b[0m";
            plain += word;
        }
        // A line longer than a piece, a link and a cursor move now and then.
        if (i % 50 == 7) {
            coloured += "\x1b]8;;https://example.org/\x1b\\" + std::string(300, 'L') +
                        "\x1b]8;;\x1b\\\x1b[K";
            plain += std::string(300, 'L');
        }
        coloured += "\n";
        plain += "\n";
    }
    writeWholeFile(folder.file("coloured.txt"), coloured);
    writeWholeFile(folder.file("plain.txt"), plain);
    for (const bool wrap : {false, true}) {
        for (const int lineNumbers : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "wrap " << wrap << ", numbers " << lineNumbers);
            JobFixture a(folder.file("plain.txt")), b(folder.file("coloured.txt"));
            for (JobFixture* f : {&a, &b}) {
                f->job.layout.wrapLines = wrap ? 1 : 0;
                f->job.layout.lineNumbers = lineNumbers;
                // The two files have different names, so a title showing the name would make the
                // frames differ.
                f->job.layout.titleSpec = "";
                f->job.listing.tabWidth = 8;
            }
            const JobResult plainJob = a.run(), colouredJob = runColoured(b);
            ASSERT_TRUE(plainJob.ok() && colouredJob.ok())
                << plainJob.error() << colouredJob.error();
            EXPECT_EQ(colouredJob->pageCount, plainJob->pageCount);
            EXPECT_EQ(colouredJob->cutLines, plainJob->cutLines);
            if (!wrap) {
                // Without this check, two jobs that cut nothing would agree at zero and the
                // comparison above would prove little.
                EXPECT_GT(plainJob->cutLines, 0);
            }
            EXPECT_EQ(frameLines(b.device), frameLines(a.device));
        }
    }
}

// Form and margins are the same for each request, so the cases differ only in file, colour mode
// and language.
JobRequest requestFor(const std::string& path, TerminalColours colours, const char* language) {
    JobRequest request;
    request.path = path;
    request.settings.layout.oneSided = true;
    request.settings.listing.terminalColours = colours;
    request.settings.highlight.language = language;
    request.form = makeForm("A4", 210, 297, 5, 6, 204, 290);
    request.margins = MarginTexts{"1", "1", "1", "1"};
    return request;
}

TEST(TerminalColoursJob, TheBuilderSettlesAutoByTheFilesStart) {
    TempFolder folder;
    writeWholeFile(folder.file("diff.c"), "\x1b[1mdiff --git a/x.c b/x.c\x1b[m\nint x;\n");
    writeWholeFile(folder.file("moves.c"), "\x1b[2K\x1b[1Gint x;\n");
    writeWholeFile(folder.file("plain.c"), "int x;\n");
    struct Case {
        const char* file;
        TerminalColours asked;
        const char* language;
        TerminalColours settled;
        const char* highlighted;
    };
    // The language "auto" is emptied only where colours are on and the file has some: diff.c loses
    // it, while plain.c keeps it even with colours asked for. A language named outright, as "c" in
    // the third row, stays.
    const Case cases[] = {
        {"diff.c", TerminalColours::automatic, "auto", TerminalColours::on, ""},
        {"diff.c", TerminalColours::on, "auto", TerminalColours::on, ""},
        {"diff.c", TerminalColours::on, "c", TerminalColours::on, "c"},
        {"diff.c", TerminalColours::off, "auto", TerminalColours::off, "auto"},
        {"moves.c", TerminalColours::automatic, "auto", TerminalColours::off, "auto"},
        {"plain.c", TerminalColours::automatic, "auto", TerminalColours::off, "auto"},
        {"plain.c", TerminalColours::on, "auto", TerminalColours::on, "auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.file << " asked " << static_cast<int>(c.asked) << " " << c.language);
        const Expected<JobPlan> plan =
            buildJob(requestFor(folder.file(c.file), c.asked, c.language));
        ASSERT_TRUE(plan.ok()) << plan.error();
        EXPECT_EQ(plan->snapshot.listing.terminalColours, c.settled);
        EXPECT_EQ(plan->snapshot.highlight.language, c.highlighted);
    }
}

TEST(TerminalColoursJob, TheFilesColoursWinOverHighlightingAndMonoTurnsThemIntoFaces) {
    TempFolder folder;
    const std::string path = folder.file("main.c");
    // Only the string literal carries an escape, so the words around it show the highlighter's
    // colours and the literal shows which of the two wins.
    writeWholeFile(path, "int x = \x1b[31m\"red\"\x1b[0m; return 4711;\n");
    JobFixture f(path);
    f.job.highlight.language = "c";
    ASSERT_TRUE(runColoured(f).ok());
    const std::vector<DrawnText> drawn = f.device.drawnTexts();
    EXPECT_EQ(lookOf(drawn, U"int"), (Look{0x00607A})) << "highlighted";
    EXPECT_EQ(lookOf(drawn, U"\"red\""), (Look{0xB01C1C})) << "the file's own colour";
    EXPECT_EQ(lookOf(drawn, U"return"), (Look{0x1F3F9F, true}));
    EXPECT_EQ(lookOf(drawn, U"4711"), (Look{0xA0301C}));

    // The path can be written again because the first job has already run.
    writeWholeFile(path, "\x1b[31mred\x1b[0m \x1b[32mgreen\x1b[0m \x1b[33myellow\x1b[0m\n");
    JobFixture mono(path);
    mono.job.highlight.style = HighlightStyle::mono;
    ASSERT_TRUE(runColoured(mono).ok());
    const std::vector<DrawnText> black = mono.device.drawnTexts();
    // In the mono style the three colours stay distinguishable through faces: red becomes bold,
    // green italic and yellow underlined, each drawn in colour 0.
    EXPECT_EQ(lookOf(black, U"red"), (Look{0, true}));
    EXPECT_EQ(lookOf(black, U"green"), (Look{0, false, true}));
    EXPECT_EQ(lookOf(black, U"yellow"), (Look{0, false, false, true}));
}

}  // namespace
}  // namespace quillet
