// Terminal output read for its colours: which escape sequences are taken whole, what each SGR
// form does to the printed style, how states carry from line to line, and that the reader's
// pieces and the laid-out columns are those of the text without the escapes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/cancel_token.h"
#include "render/line_reader.h"
#include "render/line_styler.h"
#include "render/line_text.h"
#include "render/sgr_reader.h"
#include "render/terminal_escapes.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

struct EscapeCase {
    const char* name;
    std::string bytes;  // starts with the ESC
    std::size_t length;
};

TEST(TerminalEscapes, WholeSequencesAreTakenAndBrokenOnesAreNot) {
    const EscapeCase cases[] = {
        {"sgr", "\x1b[31mred", 5},
        {"sgrWithoutParameters", "\x1b[mx", 3},
        {"truecolour", "\x1b[38;2;10;20;30mx", 16},
        {"cursorUp", "\x1b[3Ax", 4},
        {"privateMode", "\x1b[?25lx", 6},
        {"oscLinkEndedBySt", "\x1b]8;;https://example.org/\x1b\\link", 27},
        {"oscTitleEndedByBel", "\x1b]0;title\x07rest", 10},
        {"charset", "\x1b(Bx", 3},
        {"saveCursor",
         "\x1b"
         "7x",
         2},
        {"loneAtEnd", "\x1b", 0},
        {"csiWithoutFinal", "\x1b[31", 0},
        {"csiBrokenByLineEnd", "\x1b[3\n1m", 0},
        {"csiBrokenByControl", "\x1b[3\x01m", 0},
        {"oscBrokenByLineEnd", "\x1b]8;;x\nlink", 0},
        {"oscUnended", "\x1b]0;title", 0},
        {"escThenSpaceOnly", "\x1b ", 0},
        {"tooLong", "\x1b]8;;" + std::string(kLongestEscape, 'a') + "\x07", 0},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapeLength(c.bytes, 0), c.length);
    }
}

TEST(TerminalEscapes, VisibleTextKeepsBrokenEscapesAndDropsWholeOnes) {
    std::string visible;
    appendWithoutEscapes("\x1b[1;31merror:\x1b[0m x \x1b]8;;u\x07link\x1b]8;;\x07 \x1b[31",
                         visible);
    EXPECT_EQ(visible, "error: x link \x1b[31");
    EXPECT_TRUE(holdsSgrSequence("plain \x1b[01;32mgreen\x1b[m"));
    EXPECT_FALSE(holdsSgrSequence("moves only \x1b[2K\x1b[1G and a title \x1b]0;t\x07"));
    EXPECT_FALSE(holdsSgrSequence("broken \x1b[31 m"));
}

constexpr uint32_t kDefault = 0x000000;

struct SgrCase {
    const char* name;
    std::vector<std::string> sequences;  // parameters of SGR sequences applied in turn
    bool mono;
    TextStyle expected;
};

double lightnessOf(uint32_t rgb) {
    return (0.2126 * ((rgb >> 16) & 0xFF) + 0.7152 * ((rgb >> 8) & 0xFF) + 0.0722 * (rgb & 0xFF)) /
           255.0;
}

TEST(SgrReader, EachFormGivesItsPaperStyle) {
    const SgrCase cases[] = {
        {"red", {"31"}, false, {0xB01C1C}},
        {"brightRed", {"91"}, false, {0xD42020}},
        {"brightYellowDarkened", {"93"}, false, {0x9E7C00}},
        {"whiteIsGrey", {"37"}, false, {0x6E6E6E}},
        {"cubeBlueKept", {"38;5;21"}, false, {0x0000FF}},
        {"greyOf256Darkened", {"38;5;255"}, false, {0x808080}},
        {"truecolourKept", {"38;2;200;40;120"}, false, {0xC82878}},
        {"truecolourColonForm", {"38:2::200:40:120"}, false, {0xC82878}},
        {"truecolourColonWithoutSpace", {"38:2:200:40:120"}, false, {0xC82878}},
        {"indexedColonForm", {"38:5:21"}, false, {0x0000FF}},
        {"redBackgroundLight", {"41"}, false, {kDefault, false, false, 0xF8D0D0}},
        {"bold", {"1"}, false, {kDefault, true}},
        {"italicUnderlineStrike",
         {"3;4;9"},
         false,
         {kDefault, false, true, kNoBackground, true, true}},
        {"curlyUnderline", {"4:3"}, false, {kDefault, false, false, kNoBackground, true}},
        {"underlineOffByColonZero", {"4", "4:0"}, false, {}},
        {"inverseIsALightBox", {"7"}, false, {kDefault, false, false, 0xD0D0D0}},
        {"inverseRed", {"31;7"}, false, {kDefault, false, false, 0xF8D0D0}},
        {"faintLightens", {"2"}, false, {0x737373}},
        {"nested", {"1", "31", "4"}, false, {0xB01C1C, true, false, kNoBackground, true}},
        {"boldOffKeepsColour", {"1;31", "22"}, false, {0xB01C1C}},
        {"defaultForeground", {"31;41", "39"}, false, {kDefault, false, false, 0xF8D0D0}},
        {"defaultBackground", {"31;41", "49"}, false, {0xB01C1C}},
        {"resetByZero", {"1;4;31;42", "0"}, false, {}},
        {"resetByEmpty", {"1;4;31;42", ""}, false, {}},
        {"resetThenColourInOne", {"1;31", "0;32"}, false, {0x1A7F1A}},
        {"brokenTruecolourIgnored", {"38;2;1"}, false, {}},
        {"outOfRangeIgnored", {"38;5;300"}, false, {}},
        {"monoRedBold", {"31"}, true, {kDefault, true}},
        {"monoGreenItalic", {"32"}, true, {kDefault, false, true}},
        {"monoYellowUnderlined", {"33"}, true, {kDefault, false, false, kNoBackground, true}},
        {"monoTruecolourRed", {"38;2;220;30;30"}, true, {kDefault, true}},
        {"monoBackgroundGrey", {"44"}, true, {kDefault, false, false, 0xE0E0E0}},
        {"monoGreyPlain", {"90"}, true, {}},
    };
    for (const SgrCase& c : cases) {
        SCOPED_TRACE(c.name);
        SgrState state;
        for (const std::string& parameters : c.sequences)
            applySgrParameters(parameters, state);
        const TextStyle got = paperStyle(state, c.mono);
        EXPECT_EQ(got.colour, c.expected.colour) << std::hex << got.colour;
        EXPECT_EQ(got.background, c.expected.background) << std::hex << got.background;
        EXPECT_EQ(got.bold, c.expected.bold);
        EXPECT_EQ(got.italic, c.expected.italic);
        EXPECT_EQ(got.underline, c.expected.underline);
        EXPECT_EQ(got.strikeout, c.expected.strikeout);
    }
}

TEST(SgrReader, EveryColourReadsOnPaper) {
    for (const char* form : {"38;5;", "48;5;"}) {
        for (int index = 0; index < 256; ++index) {
            SgrState state;
            applySgrParameters(form + std::to_string(index), state);
            const TextStyle style = paperStyle(state, false);
            if (form[0] == '3')
                EXPECT_LE(lightnessOf(style.colour), 0.51) << "text colour " << index;
            else
                EXPECT_GE(lightnessOf(style.background), 0.81) << "background " << index;
        }
    }
}

// The styles of a line as the source gives them, each visible byte's style looked up.
std::vector<TextStyle> visibleStyles(TerminalStyleSource& source, const StyleTable& table,
                                     std::string_view line) {
    std::vector<uint8_t> styles;
    source.styleLine(line, styles, nullptr);
    std::string visible;
    std::vector<uint8_t> kept;
    appendWithoutEscapes(line, styles, visible, kept);
    std::vector<TextStyle> out;
    for (const uint8_t index : kept)
        out.push_back(table.at(index));
    return out;
}

TEST(SgrReader, StatesCarryOverLineEndsAndNestedAttributesUnwindOneByOne) {
    StyleTable table;
    TerminalStyleSource source(table, false);
    const TextStyle bold{kDefault, true}, boldRed{0xB01C1C, true}, red{0xB01C1C};
    EXPECT_EQ(visibleStyles(source, table, "\x1b[1mA\x1b[31mB"), (std::vector{bold, boldRed}));
    EXPECT_EQ(visibleStyles(source, table, "C\x1b[22mD\x1b[0mE"),
              (std::vector{boldRed, red, TextStyle{}}));
    // A broken escape prints in the style around it.
    EXPECT_EQ(visibleStyles(source, table, "\x1b[31mx\x1b[3"), (std::vector{red, red, red, red}));
}

// Highlighting styles what the file leaves plain; the file's own colours win elsewhere.
class EveryDigitSource : public LineStyleSource {
public:
    void styleLine(std::string_view line, std::vector<uint8_t>& styles,
                   const CancelToken*) override {
        seen.emplace_back(line);
        styles.clear();
        for (const char c : line)
            styles.push_back(c >= '0' && c <= '9' ? 1 : 0);
    }
    std::vector<std::string> seen;
};

TEST(SgrReader, TheFilesColoursWinOverHighlighting) {
    const TextStyle digit{0x123456, true};
    const std::vector<TextStyle> palette = {TextStyle{}, digit};
    StyleTable table(palette);
    EveryDigitSource inner;
    TerminalStyleSource source(table, false, &inner);
    const TextStyle green{0x1A7F1A};
    EXPECT_EQ(visibleStyles(source, table, "1\x1b[32m2\x1b[0m3"),
              (std::vector{digit, green, digit}));
    EXPECT_EQ(inner.seen, std::vector<std::string>{"123"}) << "highlighting sees the visible text";
}

TEST(SgrReader, AFullTableGivesTheNearestStyle) {
    StyleTable table;
    TerminalStyleSource source(table, false);
    std::string line;
    for (int i = 0; i < 400; ++i)
        line += "\x1b[38;2;" + std::to_string(i % 200) + ";0;" + std::to_string(i / 200) + "mx";
    std::vector<uint8_t> styles;
    source.styleLine(line, styles, nullptr);
    EXPECT_EQ(table.size(), StyleTable::kCapacity);
    // The last x asked for (199, 0, 1): the table's nearest is a dark red, never plain.
    const TextStyle last = table.at(styles.back());
    EXPECT_NE(last, TextStyle{});
    EXPECT_GT((last.colour >> 16) & 0xFF, 0x50u);
}

// The styles of every byte of a file as a styler hands them out, with or without its worker.
std::vector<TextStyle> styledBytes(const std::string& path, bool ahead) {
    StyleTable table;
    TerminalStyleSource source(table, false);
    LineStyler styler(source, table);
    if (ahead) {
        Expected<LineReader> own = LineReader::open(path, {}, true);
        EXPECT_TRUE(own.ok());
        styler.styleAheadFrom(std::move(*own));
    }
    Expected<LineReader> reader = LineReader::open(path, {}, true);
    EXPECT_TRUE(reader.ok());
    std::vector<TextStyle> out;
    std::string piece;
    std::vector<uint8_t> styles;
    while (reader && styler.readPiece(*reader, piece, styles)) {
        for (const uint8_t index : styles)
            out.push_back(styler.style(index));
    }
    return out;
}

// The worker adds styles to the table while the job reads those it added before.
TEST(StylerThreads, TerminalStylesAddedByTheWorkerReadAsWithoutIt) {
    std::string text;
    for (int line = 0; line < 3000; ++line) {
        const int shade = line % 300;  // more than the table holds: the nearest is used
        text += "\x1b[38;2;" + std::to_string(shade % 256) + ";" + std::to_string(line % 7) +
                ";90m" + std::to_string(line) + "\x1b[4m under\x1b[0m plain\n";
    }
    TempFolder folder;
    writeWholeFile(folder.file("shades.txt"), text);
    const std::vector<TextStyle> alone = styledBytes(folder.file("shades.txt"), false);
    ASSERT_EQ(alone.size(), text.size());
    EXPECT_EQ(styledBytes(folder.file("shades.txt"), true), alone);
}

// The pieces a reader hands out, read whole.
std::vector<std::string> piecesOf(const std::string& path, bool readsEscapes) {
    Expected<LineReader> reader = LineReader::open(path, {}, readsEscapes);
    EXPECT_TRUE(reader.ok());
    std::vector<std::string> pieces;
    std::string piece;
    while (reader && reader->readLine(piece))
        pieces.push_back(piece);
    return pieces;
}

TEST(TerminalLineReader, PiecesAreThoseOfTheTextWithoutEscapes) {
    // 600 visible characters with a colour every three, a reset right after the 255th, a
    // UTF-8 line and a code page line with escapes, and a long link.
    std::string coloured, plain;
    for (int i = 0; i < 600; ++i) {
        if (i % 3 == 0)
            coloured += "\x1b[3" + std::to_string(i % 8) + "m";
        const char c = static_cast<char>('a' + i % 26);
        coloured += c;
        plain += c;
        if (i == 254)
            coloured += "\x1b[0m";
    }
    coloured += "\n\x1b[1m\xc3\xa9t\xc3\xa9\x1b[m " + std::string(300, 'u') + "\n";
    plain += "\n\xc3\xa9t\xc3\xa9 " + std::string(300, 'u') + "\n";
    coloured += "\x1b[31m\xe9t\xe9\x1b[m" + std::string(300, 'c') + "\n";
    plain += "\xe9t\xe9" + std::string(300, 'c') + "\n";
    coloured +=
        "\x1b]8;;https://example.org/" + std::string(3000, 'p') + "\x1b\\link\x1b]8;;\x1b\\\n";
    plain += "link\n";
    TempFolder folder;
    writeWholeFile(folder.file("coloured.txt"), coloured);
    writeWholeFile(folder.file("plain.txt"), plain);
    const std::vector<std::string> pieces = piecesOf(folder.file("coloured.txt"), true);
    std::vector<std::string> visible;
    for (const std::string& piece : pieces) {
        std::string text;
        appendWithoutEscapes(piece, text);
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << "a sequence was cut: " << piece;
        visible.push_back(text);
    }
    EXPECT_EQ(visible, piecesOf(folder.file("plain.txt"), false));
    EXPECT_GT(piecesOf(folder.file("coloured.txt"), false).size(), pieces.size())
        << "without reading escapes, their bytes count";
}

TEST(TerminalLineReader, EscapesAloneEndAPieceOnceTheyFillItsBytes) {
    std::string line;
    while (line.size() < 3 * kMaxEscapedPieceBytes)
        line += "\x1b[31m\x1b[0m";
    line += "x\n";
    TempFolder folder;
    writeWholeFile(folder.file("escapes.txt"), line);
    const std::vector<std::string> pieces = piecesOf(folder.file("escapes.txt"), true);
    ASSERT_GE(pieces.size(), 3u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), kMaxEscapedPieceBytes);
        joined += piece;
    }
    EXPECT_EQ(joined, line);
}

TEST(TerminalLineText, TabStopsAndColumnsCountVisibleCharacters) {
    const LineRules rules{8, false, true};
    std::size_t column = 0;
    std::u32string out;
    appendLineCharacters("\x1b[31mab\x1b[0m\tc\x1b[1", rules, column, out);
    EXPECT_EQ(out, U"ab      c\u2190[1");
    EXPECT_EQ(column, 12u);

    std::vector<uint8_t> styles(std::string_view("\x1b[31mab\tc").size(), 0);
    styles[5] = styles[6] = styles[7] = 3;
    column = 0;
    out.clear();
    std::vector<uint8_t> outStyles;
    appendStyledLineCharacters("\x1b[31mab\tc", styles, rules, column, out, outStyles);
    EXPECT_EQ(out, U"ab      c");
    EXPECT_EQ(outStyles, (std::vector<uint8_t>{3, 3, 3, 3, 3, 3, 3, 3, 0}));

    const LineRules plain{8, false, false};
    column = 0;
    out.clear();
    appendLineCharacters("\x1b[31mab", plain, column, out);
    EXPECT_EQ(out, U"\u2190[31mab") << "without the option an escape prints as its symbol";
}

// Terminal output of every kind the cutting meets: sequences split across a line end, CR-LF
// line ends (and a CR that is not one), broken and lone escapes, a line cut at its 255th
// character with sequences right after it, pieces ended by 16 KiB of escapes, a line longer
// than the worker hands over, code page bytes, and a last line without its newline.
std::string cuttingCorpus() {
    std::string text = "\x1b[33mopens on one line\nand closes on the next\x1b[0m\n";
    text += "crlf \x1b[35mmagenta\x1b[0m\r\n";
    text += "a cr before a reset\r\x1b[0m\n";
    text += "broken \x1b[31 lone \x1b and \x1b[\x1b[32mm at the end \x1b[\n";
    std::string wide;
    for (int i = 0; i < 600; ++i)
        wide += (i % 5 == 0 ? "\x1b[3" + std::to_string(i % 8) + "m" : "") +
                std::string(1, static_cast<char>('a' + i % 26)) + (i == 254 ? "\x1b[0m\x1b[K" : "");
    text += wide + "\n";
    std::string escapes;
    while (escapes.size() < 2 * kMaxEscapedPieceBytes + 100)
        escapes += "\x1b[1m\x1b[22m";
    text += "escapes " + escapes + "x\n";
    std::string huge;
    for (int i = 0; huge.size() < 40 * 1024; ++i)
        huge += "\x1b[38;2;" + std::to_string(i % 256) + ";9;9m#";
    text += huge + "\n";
    text += "code page \xe9\x1b[1m\xe8\x1b[m\ttab\n";
    text += "\x1b]8;;https://example.org/\x1b\\link\x1b]8;;\x1b\\ \x1b]0;title\x07 end\n";
    for (int i = 0; i < 3000; ++i)  // more than one of the worker's batches
        text += "\x1b[32m" + std::to_string(i) + "\x1b[m\x1b[36m:\x1b[m text\n";
    text += "\x1b[31mno newline";
    return text;
}

// One piece as the renderer is given it: its bytes and styles as they print.
struct CutPiece {
    std::string text;
    std::vector<TextStyle> styles;
    std::uint64_t consumed = 0;
    bool operator==(const CutPiece&) const = default;
};

// The pieces a styler hands out from where reader stands, left without their escapes where
// the styler has not already left them out; handed counts those it had.
std::vector<CutPiece> cutPieces(LineStyler& styler, LineReader& reader, std::size_t& handed) {
    std::vector<CutPiece> out;
    std::string piece;
    std::vector<uint8_t> styles;
    bool withoutEscapes = false;
    handed = 0;
    while (styler.readPiece(reader, piece, styles, &withoutEscapes)) {
        CutPiece cut;
        std::string visible = piece;
        std::vector<uint8_t> visibleStyles = styles;
        if (withoutEscapes) {
            ++handed;
        } else {
            visible.clear();
            visibleStyles.clear();
            appendWithoutEscapes(piece, styles, visible, visibleStyles);
        }
        cut.text = visible;
        for (const uint8_t index : visibleStyles)
            cut.styles.push_back(styler.style(index));
        cut.consumed = reader.consumed();
        out.push_back(std::move(cut));
    }
    return out;
}

enum class Start { atLine, insideLine };

// The worker hands the job its lines cut and without their escapes; the job must get the
// same pieces, styles and reading position as cutting them itself: from the file's start, from
// a line further in and from inside one (a sheet drawn alone), with the job's stop already
// requested (the worker then leaves its lines plain).
TEST(StylerThreads, PiecesCutByTheWorkerAreThoseTheJobCuts) {
    const std::string text = cuttingCorpus();
    TempFolder folder;
    const std::string path = folder.file("cut.txt");
    writeWholeFile(path, text);
    const std::size_t lineAt = text.find("code page");
    struct Case {
        const char* name;
        std::uint64_t offset;
        bool stopped;
    };
    const Case cases[] = {
        {"fromTheStart", 0, false},
        {"fromALine", lineAt, false},
        {"fromInsideALine", text.find("\x1b[35mmagenta"), false},
        {"stopped", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CancelToken stop;
        if (c.stopped)
            stop.cancel();
        std::vector<CutPiece> cuts[2];
        std::size_t handed[2] = {0, 0};
        for (const bool ahead : {false, true}) {
            StyleTable table;
            TerminalStyleSource source(table, false);
            LineStyler styler(source, table);
            Expected<LineReader> reader = LineReader::open(path, {}, true);
            ASSERT_TRUE(reader.ok()) << reader.error();
            if (c.offset != 0) {
                // The state of the lines before, as the counting pass leaves it.
                std::string skipped;
                std::vector<uint8_t> styles;
                while (reader->consumed() < c.offset &&
                       styler.readPiece(*reader, skipped, styles)) {
                }
                ASSERT_TRUE(reader->resumeAt(c.offset));
            }
            if (ahead) {
                Expected<LineReader> own = LineReader::open(path, {}, true);
                ASSERT_TRUE(own.ok());
                styler.styleAheadFrom(std::move(*own), c.stopped ? &stop : nullptr);
            }
            cuts[ahead] = cutPieces(styler, *reader, handed[ahead]);
        }
        EXPECT_EQ(handed[false], 0u);
        ASSERT_EQ(cuts[true].size(), cuts[false].size());
        for (std::size_t i = 0; i < cuts[false].size(); ++i) {
            SCOPED_TRACE(cuts[false][i].text.substr(0, 60));
            EXPECT_EQ(cuts[true][i].text, cuts[false][i].text);
            EXPECT_EQ(cuts[true][i].consumed, cuts[false][i].consumed);
            if (!c.stopped) {
                EXPECT_EQ(cuts[true][i].styles, cuts[false][i].styles);
            }
        }
        // Most lines came cut; the huge one, the one without a newline (and, read from inside
        // a line, the rest of that line) the job cut itself.
        EXPECT_GT(handed[true], 3000u);
        EXPECT_LT(handed[true], cuts[true].size());
    }
}

// Should the file change between the worker's read and the job's, the job cuts the lines it
// reads itself: their text is the file's as the job read it, and they print plain.
TEST(StylerThreads, ALineChangedSinceTheWorkerReadItIsCutByTheJob) {
    TempFolder folder;
    writeWholeFile(folder.file("worker.txt"), "\x1b[31mred\x1b[0m\n\x1b[32mgreen\x1b[0m\nsame\n");
    writeWholeFile(folder.file("job.txt"), "\x1b[31mred\x1b[0m\n\x1b[34mgreen\x1b[0m\nsame\n");
    StyleTable table;
    TerminalStyleSource source(table, false);
    LineStyler styler(source, table);
    Expected<LineReader> own = LineReader::open(folder.file("worker.txt"), {}, true);
    ASSERT_TRUE(own.ok());
    styler.styleAheadFrom(std::move(*own));
    Expected<LineReader> reader = LineReader::open(folder.file("job.txt"), {}, true);
    ASSERT_TRUE(reader.ok());
    std::size_t handed = 0;
    const std::vector<CutPiece> cuts = cutPieces(styler, *reader, handed);
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_EQ(cuts[0].text, "red\n");
    SgrState red;
    red.foreground = {TerminalColour::Kind::indexed, 1};
    EXPECT_EQ(cuts[0].styles[0], paperStyle(red, false));
    EXPECT_EQ(cuts[1].text, "green\n");
    EXPECT_EQ(cuts[1].styles, std::vector<TextStyle>(6));  // plain: not the worker's green
    EXPECT_EQ(cuts[2].text, "same\n");
    EXPECT_EQ(handed, 2u);
    EXPECT_EQ(reader->consumed(),
              std::string("\x1b[31mred\x1b[0m\n\x1b[34mgreen\x1b[0m\nsame\n").size());
}

// The reader hands out each piece as it prints as well: the same as leaving the escapes out
// of the piece afterwards, over every kind of piece, and the piece itself unchanged.
TEST(TerminalLineReader, AReaderLeavesOutTheEscapesItCutAround) {
    TempFolder folder;
    const std::string path = folder.file("cut.txt");
    writeWholeFile(path, cuttingCorpus() + "\n\xff\xfe invalid \x1b[1mbold\x1b[m\r\na plain line\n");
    Expected<LineReader> plain = LineReader::open(path, {}, true);
    Expected<LineReader> cutting = LineReader::open(path, {}, true);
    ASSERT_TRUE(plain.ok() && cutting.ok());
    std::string piece, bytes, visible;
    std::size_t pieces = 0, shorter = 0;
    while (plain->readLine(piece)) {
        ASSERT_TRUE(cutting->readLine(bytes, &visible));
        ASSERT_EQ(bytes, piece);
        std::string expected;
        const bool ends = piece.ends_with('\n');
        appendWithoutEscapes(std::string_view(piece).substr(0, piece.size() - (ends ? 1 : 0)),
                             expected);
        if (ends)
            expected += '\n';
        EXPECT_EQ(visible, expected) << piece.substr(0, 60);
        ++pieces;
        shorter += visible.size() < piece.size() ? 1 : 0;
    }
    EXPECT_FALSE(cutting->readLine(bytes, &visible));
    EXPECT_EQ(cutting->checksum(), plain->checksum());
    EXPECT_GT(shorter, 3000u);
    EXPECT_GT(pieces, shorter);
}

}  // namespace
}  // namespace quillet
