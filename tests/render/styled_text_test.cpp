// Styled lines: whole lines reach the style source however the reader cuts them, and the
// renderer draws runs of one style where the plain line would have been, cut the same way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/text_codec.h"
#include "render/line_styler.h"
#include "render/text_renderer.h"
#include "support/fixed_pitch_metrics.h"
#include "support/recording_device.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

constexpr uint8_t kPlain = 0, kDigit = 1, kQuoted = 2, kCapital = 3;
constexpr uint32_t kDigitColour = 0xA0301C, kQuotedColour = 0x0B6E20, kCapitalColour = 0x1F3F9F;

// Digits, quoted text and capitals stand out; a quote left open runs on into the next lines,
// so the styles show whether the source saw every line whole and in order.
class QuoteSource : public LineStyleSource {
public:
    void styleLine(std::string_view line, std::vector<uint8_t>& styles,
                   const CancelToken*) override {
        seen.emplace_back(line);
        styles.clear();
        for (const char c : line) {
            if (inQuote || c == '"') {
                styles.push_back(kQuoted);
                inQuote = c == '"' ? !inQuote : inQuote;
            } else if (c >= '0' && c <= '9') {
                styles.push_back(kDigit);
            } else if (c >= 'A' && c <= 'Z') {
                styles.push_back(kCapital);
            } else {
                styles.push_back(kPlain);
            }
        }
    }
    std::vector<std::string> seen;

private:
    bool inQuote = false;
};

std::vector<TextStyle> testPalette() {
    std::vector<TextStyle> palette(4);
    palette[kDigit] = {kDigitColour, false, false};
    palette[kQuoted] = {kQuotedColour, false, true};
    palette[kCapital] = {kCapitalColour, true, false};
    return palette;
}

// The style letters of bytes: '.' plain, 'n' digit, 's' quoted, 'K' capital.
std::string letters(const std::vector<uint8_t>& styles) {
    std::string out;
    for (const uint8_t s : styles)
        out += ".nsK"[s];
    return out;
}

// Every styler test runs with lines styled in order and with them styled by the worker from
// its own reader of the same file.
enum class StylerMode { inOrder, ahead };

std::unique_ptr<LineStyler> makeStyler(LineStyleSource& source, StylerMode mode,
                                       const std::string& path) {
    auto styler = std::make_unique<LineStyler>(source, testPalette());
    if (mode == StylerMode::ahead) {
        Expected<LineReader> own = LineReader::open(path);
        EXPECT_TRUE(own.ok()) << own.error();
        if (own)
            styler->styleAheadFrom(std::move(*own));
    }
    return styler;
}

// The style letters of every piece the styler hands out, to the end of the file.
std::vector<std::string> piecesLetters(LineStyler& styler, LineReader& reader) {
    std::string bytes;
    std::vector<uint8_t> styles;
    std::vector<std::string> got;
    while (styler.readPiece(reader, bytes, styles))
        got.push_back(letters(styles));
    return got;
}

class LineStylerTest : public ::testing::TestWithParam<StylerMode> {};

INSTANTIATE_TEST_SUITE_P(Stylings, LineStylerTest,
                         ::testing::Values(StylerMode::inOrder, StylerMode::ahead),
                         [](const auto& info) {
                             return info.param == StylerMode::inOrder ? "InOrder" : "Ahead";
                         });

TEST_P(LineStylerTest, StylesWholeLinesAndHandsThemOutInTheReadersPieces) {
    TempFolder folder;
    const std::string path = folder.file("long.txt");
    // A quote opens at 250 and closes at 300, across the first piece's end at 255.
    std::string longLine(600, 'x');
    longLine[250] = '"';
    longLine[300] = '"';
    writeWholeFile(path, longLine + "\nA1\n");
    Expected<LineReader> reader = LineReader::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error();
    QuoteSource source;
    auto styler = makeStyler(source, GetParam(), path);

    std::string bytes, all;
    std::vector<uint8_t> styles, allStyles;
    std::vector<std::size_t> sizes;
    while (styler->readPiece(*reader, bytes, styles)) {
        ASSERT_EQ(styles.size(), bytes.size());
        sizes.push_back(bytes.size());
        all += bytes;
        allStyles.insert(allStyles.end(), styles.begin(), styles.end());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{255, 255, 91, 3}));
    EXPECT_EQ(all, longLine + "\nA1\n");
    EXPECT_EQ(source.seen, (std::vector<std::string>{longLine, "A1"}));
    const std::string expected =
        std::string(250, '.') + std::string(51, 's') + std::string(299, '.') + ".Kn.";
    EXPECT_EQ(letters(allStyles), expected);
}

TEST_P(LineStylerTest, StylesAHugeLineInBoundedParts) {
    TempFolder folder;
    const std::string path = folder.file("huge.txt");
    const std::size_t length = 600 * 1024;
    writeWholeFile(path, std::string(length, 'y') + "\n");
    Expected<LineReader> reader = LineReader::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error();
    QuoteSource source;
    auto styler = makeStyler(source, GetParam(), path);
    std::string bytes;
    std::vector<uint8_t> styles;
    std::size_t total = 0;
    while (styler->readPiece(*reader, bytes, styles))
        total += bytes.size();
    EXPECT_EQ(total, length + 1);
    ASSERT_EQ(source.seen.size(), 3u);
    std::size_t styled = 0;
    for (const std::string& part : source.seen) {
        EXPECT_LE(part.size(), LineStyler::kLongestStyledLine + kMaxLineChars);
        styled += part.size();
    }
    EXPECT_EQ(styled, length);
}

// Many batches: quotes left open run across the ends of batches (by line count and by bytes),
// and every piece comes back in order with the styles of lines styled one by one.
TEST_P(LineStylerTest, BatchesKeepLineOrderAndStateAcrossTheirEnds) {
    TempFolder folder;
    const std::string path = folder.file("many.txt");
    std::string text;
    for (int line = 0; line < 3000; ++line) {
        if (line % 97 == 0)
            text += "open \"quote " + std::to_string(line);
        else if (line % 97 == 5)
            text += "closes\" A" + std::to_string(line);
        else
            text += "Line " + std::to_string(line) + std::string(line % 700, 'x');
        text += '\n';
    }
    writeWholeFile(path, text);
    Expected<LineReader> reader = LineReader::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error();
    QuoteSource source;
    auto styler = makeStyler(source, GetParam(), path);
    std::string bytes, all;
    std::vector<uint8_t> styles, allStyles;
    while (styler->readPiece(*reader, bytes, styles)) {
        ASSERT_EQ(styles.size(), bytes.size());
        all += bytes;
        allStyles.insert(allStyles.end(), styles.begin(), styles.end());
    }
    EXPECT_EQ(all, text);
    // The same styles, line by line, from a source that sees each line in turn.
    QuoteSource reference;
    std::vector<uint8_t> expected, lineStyles;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        reference.styleLine(std::string_view(text).substr(start, end - start), lineStyles, nullptr);
        expected.insert(expected.end(), lineStyles.begin(), lineStyles.end());
        expected.push_back(kPlain);  // the line end
        start = end + 1;
    }
    EXPECT_EQ(letters(allStyles), letters(expected));
}

// A job that stops part way (a cancel, a page range's end) leaves the worker mid-file: the
// styler must stop it cleanly, whichever batch it is in; read to the end, every line comes
// styled, in order.
TEST(StylerThreads, AStylerLeftPartWayStopsItsWorker) {
    TempFolder folder;
    const std::string path = folder.file("long.txt");
    std::string text;
    for (int line = 0; line < 20000; ++line)
        text += "\"" + std::to_string(line) + "\" Word\n";
    writeWholeFile(path, text);
    for (int piecesRead : {0, 1, 300, 5000, 20000}) {
        Expected<LineReader> reader = LineReader::open(path);
        ASSERT_TRUE(reader.ok()) << reader.error();
        QuoteSource source;
        auto styler = makeStyler(source, StylerMode::ahead, path);
        std::string bytes;
        std::vector<uint8_t> styles;
        for (int i = 0; i < piecesRead; ++i) {
            ASSERT_TRUE(styler->readPiece(*reader, bytes, styles));
            ASSERT_EQ(bytes, "\"" + std::to_string(i) + "\" Word\n");
            EXPECT_EQ(letters(styles), std::string(bytes.size() - 6, 's') + ".K....") << i;
        }
        if (piecesRead == 20000) {
            EXPECT_FALSE(styler->readPiece(*reader, bytes, styles));
        }
        styler.reset();  // joins the worker; no line is styled after this
        EXPECT_LE(source.seen.size(), 20000u);
    }
}

// Counts the lines the worker styled, readable while it runs.
class CountingSource : public LineStyleSource {
public:
    void styleLine(std::string_view line, std::vector<uint8_t>& styles,
                   const CancelToken*) override {
        styles.assign(line.size(), kPlain);
        lines.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<std::size_t> lines{0};
};

// A worker ahead stops reading once its stock is full; a job that ends then (or never reads)
// must still stop it.
TEST(StylerThreads, AWorkerWithAFullStockStopsWhenTheJobEnds) {
    TempFolder folder;
    const std::string path = folder.file("big.txt");
    const std::string line = std::string(99, 'a') + "\n";
    std::string text;
    while (text.size() < AheadStyleWorker::kStockBytes + 2 * 1024 * 1024)
        text += line;
    writeWholeFile(path, text);
    const std::size_t fileLines = text.size() / line.size();
    const std::size_t stockLines = AheadStyleWorker::kStockBytes / line.size();
    for (int piecesRead : {0, 10}) {
        SCOPED_TRACE(piecesRead);
        Expected<LineReader> reader = LineReader::open(path);
        ASSERT_TRUE(reader.ok()) << reader.error();
        CountingSource source;
        auto styler = makeStyler(source, StylerMode::ahead, path);
        std::string bytes;
        std::vector<uint8_t> styles;
        for (int i = 0; i < piecesRead; ++i)
            ASSERT_TRUE(styler->readPiece(*reader, bytes, styles));
        // The worker fills its stock, however slow the machine...
        const auto filled = [&] { return source.lines.load() >= stockLines; };
        for (int i = 0; i < 6000 && !filled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(filled()) << source.lines.load() << " of " << stockLines << " lines";
        // ...and then waits: given the time to read on, it styles no more than a tenth past
        // its stock (whether the stock counts line ends, the batch it holds, the pieces taken);
        // one that read on would style the whole file, half as much again.
        const std::size_t bound = stockLines + stockLines / 10;
        for (int i = 0; i < 50 && source.lines.load() <= bound; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_LE(source.lines.load(), bound);
        styler.reset();  // joins the worker: a job that ends stops it
        EXPECT_LT(source.lines.load(), fileLines);
    }
}

// A sheet drawn alone resumes the job's reader further in (at a line, or inside one): its lines
// take the worker's styles at the same place of the file, with the state of the lines before.
TEST(StylerThreads, AResumedReaderTakesTheStylesOfItsPlaceInTheFile) {
    TempFolder folder;
    const std::string path = folder.file("resumed.txt");
    const std::string text = "open \"quote\nstill Quoted 1\ncloses\" A1\n";
    writeWholeFile(path, text);
    struct Case {
        std::uint64_t offset;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {12, {"ssssssssssssss.", "sssssss.Kn."}},  // at the second line
        {18, {"ssssssss.", "sssssss.Kn."}},        // inside it
        {27, {"sssssss.Kn."}},                     // at the last line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Expected<LineReader> reader = LineReader::open(path);
        ASSERT_TRUE(reader.ok()) << reader.error();
        std::string skipped;
        while (reader->consumed() < c.offset && reader->readLine(skipped)) {
        }
        ASSERT_TRUE(reader->resumeAt(c.offset));
        QuoteSource source;
        auto styler = makeStyler(source, StylerMode::ahead, path);
        EXPECT_EQ(piecesLetters(*styler, *reader), c.expected);
    }
}

// The worker reads the file on its own: should the job read other lines (the file changed
// between the two reads), those lines print plain rather than in another line's styles.
TEST(StylerThreads, ALineTheWorkerReadOtherwisePrintsPlain) {
    TempFolder folder;
    const std::string jobPath = folder.file("job.txt");
    const std::string workerPath = folder.file("worker.txt");
    writeWholeFile(jobPath, "A1 \"x\"\nsame 2\nB3\n");
    writeWholeFile(workerPath, "A1 \"y\"\nsame 2\n");
    Expected<LineReader> reader = LineReader::open(jobPath);
    ASSERT_TRUE(reader.ok()) << reader.error();
    QuoteSource source;
    auto styler = makeStyler(source, StylerMode::ahead, workerPath);
    EXPECT_EQ(piecesLetters(*styler, *reader),
              (std::vector<std::string>{".......", ".....n.", "..."}));
}

// At 10 points every character of the test font advances 0.5 em = 175.5 units.
constexpr int32_t kTenPoints = 10 << 16;
constexpr double kAdvance = 175.5;
constexpr int32_t kTop = 10000;

// Bold faces advance wider than the body face when asked: a proportional family's case.
class WideBoldMetrics : public FixedPitchMetrics {
public:
    explicit WideBoldMetrics(bool wideBold) : FixedPitchMetrics(0.5, 0.2), wideBold_(wideBold) {}
    double advanceEm(const FATTRS& attrs, char32_t c) override {
        const bool bold = (attrs.fsSelection & FATTR_SEL_BOLD) != 0;
        return bold && wideBold_ ? 0.55 : FixedPitchMetrics::advanceEm(attrs, c);
    }

private:
    bool wideBold_;
};

class StyledRenderTest : public ::testing::Test {
protected:
    StyledRenderTest() {
        options.oneSided = 1;
        fontinfo.attrs = makeOutlineFattrs("Courier");
        fontinfo.pointSize = kTenPoints;
    }

    void openText(const std::string& content) {
        const std::string path = folder.file("input.txt");
        writeWholeFile(path, content);
        reader = LineReader::open(path);
        ASSERT_TRUE(reader.ok()) << reader.error();
    }

    // Fills areas of the given width and line count until the text ends; plain or styled.
    void fillAll(int32_t width, int lines, bool styled) {
        flow = {};
        ctx.styler = styled ? &styler : nullptr;
        const int32_t bottom = kTop - 2 * 351 - (lines - 1) * 351;
        while (fillTextArea(ctx, 0, bottom, width, kTop, *reader, false) == AreaOutcome::full) {
        }
    }

    // The texts drawn, each run with its colour: "text@x#colour".
    std::vector<std::string> runs() const {
        std::vector<std::string> out;
        for (const DrawnText& d : device.drawnTexts()) {
            char colour[16];
            std::snprintf(colour, sizeof colour, "%06X", d.colour);
            out.push_back(encodeUtf8(d.text) + "@" + std::to_string(d.point.x) + "#" + colour +
                          (d.bold ? "B" : "") + (d.italic ? "I" : ""));
        }
        return out;
    }

    TempFolder folder;
    WideBoldMetrics metrics{false};
    RecordingDevice device{{20000, 28000}, metrics};
    JobLayout options{};
    JobFont fontinfo;
    TextFlow flow;
    QuoteSource source;
    LineStyler styler{source, testPalette()};
    RenderContext ctx{device, options, fontinfo, flow};
    Expected<LineReader> reader;
};

TEST_F(StyledRenderTest, DrawsRunsOfOneStyleWhereTheirCharactersFall) {
    openText("ab \"cd\" 42\tX\n");
    ctx.rules.tabWidth = 4;
    fillAll(20000, 10, true);
    // The tab's blanks take the tab's (plain) style; x is the rounded sum of the advances.
    EXPECT_EQ(runs(), (std::vector<std::string>{
                          "ab @0#000000",
                          "\"cd\"@527#0B6E20I",
                          " @1229#000000",
                          "42@1404#A0301C",
                          "  @1755#000000",
                          "X@2106#1F3F9FB",
                      }));
    EXPECT_EQ(device.callsNamed("setTextColor").back().args[0], 0) << "black again after a line";
}

TEST_F(StyledRenderTest, BoldAndItalicOnlyWhereTheirAdvancesMatchTheBodyFace) {
    WideBoldMetrics wide{true};
    RecordingDevice wideDevice{{20000, 28000}, wide};
    RenderContext wideCtx{wideDevice, options, fontinfo, flow, nullptr, {}, &styler};
    openText("aB\n");
    const int32_t bottom = kTop - 2 * 351;
    fillTextArea(wideCtx, 0, bottom, 20000, kTop, *reader, false);
    const std::vector<DrawnText> drawn = wideDevice.drawnTexts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].text, U"B");
    EXPECT_EQ(drawn[1].colour, kCapitalColour);
    EXPECT_FALSE(drawn[1].bold) << "a wider bold face would move the cut";
    EXPECT_EQ(drawn[1].point.x, static_cast<int32_t>(std::lround(kAdvance)));
}

TEST_F(StyledRenderTest, AnUnstyledLineIsOneCallAsWithoutStyles) {
    openText("plain text only\nmore of it\n");
    fillAll(20000, 10, false);
    const std::vector<RecordedCall> plain = device.calls();
    device.clear();
    openText("plain text only\nmore of it\n");
    fillAll(20000, 10, true);
    std::vector<std::string> plainCalls, styledCalls;
    for (const RecordedCall& c : plain)
        plainCalls.push_back(c.toString());
    for (const RecordedCall& c : device.calls()) {
        if (c.op != "createLogFont" || c.args[0] == 1)  // the styled faces are only made ready
            styledCalls.push_back(c.toString());
    }
    EXPECT_EQ(styledCalls, plainCalls);
}

TEST_F(StyledRenderTest, ADeviceThatMustDrawALineWholeGetsItPlain) {
    device.drawWholeTextWith(U'\u0627');
    openText("1 \xD8\xA7 2\n3\n");
    fillAll(20000, 10, true);
    EXPECT_EQ(runs(), (std::vector<std::string>{"1 \xD8\xA7 2@0#000000", "3@0#A0301C"}));
}

TEST_F(StyledRenderTest, WrappedAndCarriedPiecesKeepTheirStyles) {
    options.wrapLines = 1;
    options.lineNumbers = 1;
    // Ten characters per output line, six of them the prefix; one line per area, so each
    // wrapped piece is carried into the next area.
    openText("ab\"cdefghij\"k1\n");
    fillAll(static_cast<int32_t>(10 * kAdvance) + 1, 1, true);
    EXPECT_EQ(runs(), (std::vector<std::string>{
                          "    1 ab@0#000000",
                          "\"c@1404#0B6E20I",
                          "      @0#000000",
                          "defg@1053#0B6E20I",
                          "      @0#000000",
                          "hij\"@1053#0B6E20I",
                          "      k@0#000000",
                          "1@1229#A0301C",
                      }));
}

TEST_F(StyledRenderTest, StyledAndPlainPassesCutAndBreakAlike) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Line " + std::to_string(i) + " \"quoted " + std::string(i % 17, 'q') + "\" X\n";
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "cut");
        options.wrapLines = wrap ? 1 : 0;
        std::vector<std::u32string> lines[2];
        int64_t cut[2] = {0, 0};
        for (const bool styled : {false, true}) {
            device.clear();
            openText(text);
            fillAll(static_cast<int32_t>(15 * kAdvance), 7, styled);
            cut[styled] = flow.cutLines;
            // Runs at one y make one output line; a new area starts at the top again.
            int32_t lastY = INT32_MIN;
            for (const DrawnText& d : device.drawnTexts()) {
                if (d.point.y != lastY || d.point.x == 0)
                    lines[styled].emplace_back();
                lines[styled].back() += d.text;
                lastY = d.point.y;
            }
        }
        EXPECT_EQ(lines[1], lines[0]);
        EXPECT_EQ(cut[1], cut[0]);
    }
}

}  // namespace
}  // namespace quillet
