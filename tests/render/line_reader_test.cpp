/*
 * Pins down how LineReader splits a file into pieces and what it reports about its progress. The
 * tests write a file into a temporary folder, open it and compare what readLine hands out with the
 * bytes written. A piece ends at a newline or at a length limit, counted in characters where the
 * bytes are UTF-8 and in bytes otherwise; the table of cases sets the edges of that rule. Further
 * tests cover larger files, rewinding, resuming, the checksum and failures to open.
 */
#include "render/line_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

class LineReaderTest : public ::testing::Test {
protected:
    // Uses EXPECT because the ASSERT macros return without a value, which a function returning a
    // vector does not allow. After a failed open the guards on reader skip the loop and the result
    // is empty. The empty error() shows that reading stopped at the end, not at a failure.
    std::vector<std::string> readAll(const std::string& content) {
        const std::string path = folder.file("input.txt");
        writeWholeFile(path, content);
        Expected<LineReader> reader = LineReader::open(path);
        EXPECT_TRUE(reader.ok()) << reader.error();
        std::vector<std::string> pieces;
        std::string piece;
        while (reader && reader->readLine(piece))
            pieces.push_back(piece);
        if (reader) {
            EXPECT_EQ(reader->error(), "");
        }
        return pieces;
    }

    TempFolder folder;
};

const std::string kEuro = "\xE2\x82\xAC";          // three bytes
const std::string kZhe = "\xD0\x96";               // Cyrillic, two bytes
const std::string kCircle = "\xE5\x9C\x93";        // CJK, three bytes
const std::string kTestTube = "\xF0\x9F\xA7\xAA";  // four bytes

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

struct PiecesCase {
    const char* name;
    std::string content;
    std::vector<std::string> pieces;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// besides the one from LineReaderTest.
class LineReaderPiecesTest : public LineReaderTest,
                             public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(LineReaderPiecesTest, SplitsIntoPieces) {
    EXPECT_EQ(readAll(GetParam().content), GetParam().pieces);
}

// The limit is 255 characters, newline included: 254 letters and a newline make one piece, 255
// letters leave the newline to the next. A "\r\n" counts as the single newline it becomes. In a
// piece that is not UTF-8 the limit is 255 bytes: 100 two-byte letters, the FF and 54 x make 200 +
// 1 + 54 = 255. Even then a complete sequence is not cut: after FF and 253 letters one byte is
// left, so the three-byte euro sign moves to the next piece. The incomplete E2 82 may be split.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineReaderPiecesTest,
    ::testing::Values(
        PiecesCase{"Plain", "one\n\ntwo\n", {"one\n", "\n", "two\n"}},
        PiecesCase{"NoFinalNewline", "one\nlast", {"one\n", "last"}}, PiecesCase{"Empty", "", {}},
        PiecesCase{
            "Exactly255WithNewline", std::string(254, 'a') + "\n", {std::string(254, 'a') + "\n"}},
        PiecesCase{"LongerThan255", std::string(255, 'a') + "\n", {std::string(255, 'a'), "\n"}},
        PiecesCase{"SeveralPieces",
                   std::string(600, 'b'),
                   {std::string(255, 'b'), std::string(255, 'b'), std::string(90, 'b')}},
        PiecesCase{"Utf8CharacterPast255BytesIsTheLast",
                   std::string(254, 'c') + kEuro + "d\n",
                   {std::string(254, 'c') + kEuro, "d\n"}},
        // Each piece is judged on its own bytes: a bad byte after 255 good characters
        // leaves the first piece UTF-8.
        PiecesCase{"ValidityIsJudgedPerPiece",
                   std::string(254, 'c') + kEuro + "\xFF\n",
                   {std::string(254, 'c') + kEuro, "\xFF\n"}},
        PiecesCase{"CodePagePieceNeverEndsInsideASequence",
                   "\xFF" + std::string(253, 'c') + kEuro + "d\n",
                   {"\xFF" + std::string(253, 'c'), kEuro + "d\n"}},
        PiecesCase{"CyrillicLineOf128IsOnePiece",
                   repeated(kZhe, 128) + "\n",
                   {repeated(kZhe, 128) + "\n"}},
        PiecesCase{"CjkLineCutAfter255Characters",
                   repeated(kCircle, 300) + "\n",
                   {repeated(kCircle, 255), repeated(kCircle, 45) + "\n"}},
        PiecesCase{"FourByteCharactersCountOnce",
                   repeated(kTestTube, 256),
                   {repeated(kTestTube, 255), kTestTube}},
        PiecesCase{"Utf8LineOf255CharactersLeavesItsNewline",
                   repeated(kZhe, 255) + "\n",
                   {repeated(kZhe, 255), "\n"}},
        PiecesCase{"Utf8CrLfLineOf254Characters",
                   repeated(kZhe, 254) + "\r\n",
                   {repeated(kZhe, 254) + "\n"}},
        PiecesCase{"CodePageLineStaysInBytePieces",
                   std::string(300, '\x82') + "\n",
                   {std::string(255, '\x82'), std::string(45, '\x82') + "\n"}},
        PiecesCase{
            "InvalidByteAfterUtf8FallsBackToBytes",
            repeated(kZhe, 100) + "\xFF" + std::string(100, 'x') + "\n",
            {repeated(kZhe, 100) + "\xFF" + std::string(54, 'x'), std::string(46, 'x') + "\n"}},
        PiecesCase{"InvalidBytesAreSingleCharacters",
                   std::string(254, 'c') + "\xE2\x82x\n",
                   {std::string(254, 'c') + "\xE2", "\x82x\n"}},
        PiecesCase{"CrLfBecomesNewline", "dos\r\nline\r\n", {"dos\n", "line\n"}},
        PiecesCase{"CrLfLineOf254Characters",
                   std::string(254, 'e') + "\r\n",
                   {std::string(254, 'e') + "\n"}},
        PiecesCase{"LoneCarriageReturnStays", "a\rb\n", {"a\rb\n"}},
        PiecesCase{"NulAndControlBytesStay",
                   std::string("a\0b\t\f\n", 6),
                   {std::string("a\0b\t\f\n", 6)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Line lengths vary between 0 and 699 letters, with multi-byte characters strewn in, so the ends
// of the reader's buffer can meet the text at many different places. No line ends in "\r\n", which
// the reader would shorten, so the joined pieces must equal the content exactly.
TEST_F(LineReaderTest, PiecesJoinBackIntoTheFileAcrossBufferRefills) {
    std::string content;
    for (int i = 0; content.size() < 300 * 1024; ++i) {
        content += std::string(static_cast<std::size_t>((i * 37) % 700), 'a' + i % 26);
        if (i % 5 == 0)
            content += kEuro;
        if (i % 7 == 0)
            content += repeated(kTestTube, static_cast<std::size_t>(i % 600));
        content += '\n';
    }
    std::string joined;
    for (const std::string& piece : readAll(content)) {
        EXPECT_LE(piece.size(), kMaxPieceBytes);
        joined += piece;
    }
    EXPECT_EQ(joined, content);
}

// atEnd must be true as soon as the last piece is out, before a readLine has failed. rewind must
// then clear that state, or the next readLine would return false.
TEST_F(LineReaderTest, RewindStartsOverAndAtEndTellsTheEnd) {
    const std::string path = folder.file("input.txt");
    writeWholeFile(path, "first\nsecond\n");
    Expected<LineReader> reader = LineReader::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error();
    std::string piece;
    EXPECT_FALSE(reader->atEnd());
    ASSERT_TRUE(reader->readLine(piece));
    ASSERT_TRUE(reader->readLine(piece));
    EXPECT_TRUE(reader->atEnd());
    EXPECT_FALSE(reader->readLine(piece));
    ASSERT_TRUE(reader->rewind());
    ASSERT_TRUE(reader->readLine(piece));
    EXPECT_EQ(piece, "first\n");
}

// CRC-32 (the polynomial zlib and PNG use) bit by bit: a reference apart from the reader's.
uint32_t crc32Of(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // 0 - (crc & 1) is all ones for a set low bit and zero otherwise, so the polynomial is
        // mixed in only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The checksum covers exactly the bytes handed out since the start (or since where a pass
// resumed), whenever it is asked for: between pieces, across buffer refills, after a rewind.
TEST_F(LineReaderTest, ChecksumCoversTheBytesHandedOut) {
    // Every third line holds colour escapes and ends in "\r\n". The pieces lose that carriage
    // return, so a sum over the pieces instead of the file's bytes would not match.
    std::string content;
    for (int i = 0; content.size() < 200 * 1024; ++i)
        content += std::string(static_cast<std::size_t>((i * 53) % 400), 'k' + i % 9) +
                   (i % 3 == 0 ? "\x1b[31mred\x1b[m\r\n" : "\n");
    const std::string path = folder.file("input.txt");
    writeWholeFile(path, content);
    for (const bool escapes : {false, true}) {
        SCOPED_TRACE(escapes ? "reading escapes" : "plain");
        Expected<LineReader> reader = LineReader::open(path, {}, escapes);
        ASSERT_TRUE(reader.ok()) << reader.error();
        EXPECT_EQ(reader->checksum(), 0u);
        std::string piece;
        std::uint64_t offset = 0;  // where a piece ended, for resuming there
        for (int n = 0; reader->readLine(piece); ++n) {
            if (n == 300)
                offset = reader->consumed();
            // Asking after pieces 0, 97, 194 and so on also shows that a question leaves the
            // running sum intact. consumed() counts bytes of the file, so it marks where the
            // checksum ends in content.
            if (n % 97 == 0) {
                ASSERT_EQ(reader->checksum(), crc32Of(std::string_view(content).substr(
                                                  0, static_cast<std::size_t>(reader->consumed()))))
                    << "after piece " << n;
            }
        }
        EXPECT_EQ(reader->consumed(), content.size());
        EXPECT_EQ(reader->checksum(), crc32Of(content));

        // An offset given to rewind bounds the pass: reading until readLine returns false must
        // cover just the first middle bytes, and nothing lines that offset up with the end of a
        // line.
        const std::uint64_t middle = content.size() / 2 + 11;
        ASSERT_TRUE(reader->rewind(middle));
        while (reader->readLine(piece)) {
        }
        EXPECT_EQ(reader->checksum(), crc32Of(std::string_view(content).substr(0, middle)));

        ASSERT_GT(offset, 0u);
        // The checksum starts anew at offset, while consumed() still counts from the start of the
        // file, hence the subtraction below.
        ASSERT_TRUE(reader->resumeAt(offset));
        for (int n = 0; n < 50 && reader->readLine(piece); ++n) {
        }
        EXPECT_EQ(reader->checksum(),
                  crc32Of(std::string_view(content).substr(
                      offset, static_cast<std::size_t>(reader->consumed() - offset))));
    }
}

// On Linux a folder can be opened for reading and fails only when it is read, so open must find
// that out itself. The messages are the system's own, without the path.
TEST_F(LineReaderTest, OpenFailuresSayWhy) {
    const Expected<LineReader> missing = LineReader::open(folder.file("missing.txt"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "No such file or directory");
    const Expected<LineReader> folderItself = LineReader::open(folder.path().string());
    EXPECT_FALSE(folderItself.ok());
    EXPECT_EQ(folderItself.error(), "Is a directory");
}

}  // namespace
}  // namespace quillet
