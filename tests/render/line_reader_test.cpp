#include "render/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

class LineReaderTest : public ::testing::Test {
protected:
    std::vector<std::string> readAll(const std::string& content) {
        const std::string path = folder.file("input.txt");
        writeWholeFile(path, content);
        std::string error;
        auto reader = LineReader::open(path, error);
        EXPECT_NE(reader, nullptr) << error;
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

const std::string kEuro = "\xE2\x82\xAC";  // three bytes

struct PiecesCase {
    const char* name;
    std::string content;
    std::vector<std::string> pieces;
};

class LineReaderPiecesTest : public LineReaderTest,
                             public ::testing::WithParamInterface<PiecesCase> {};

TEST_P(LineReaderPiecesTest, SplitsIntoPieces) {
    EXPECT_EQ(readAll(GetParam().content), GetParam().pieces);
}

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
        PiecesCase{"Utf8SequenceStraddlingTheLimit",
                   std::string(254, 'c') + kEuro + "d\n",
                   {std::string(254, 'c'), kEuro + "d\n"}},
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

TEST_F(LineReaderTest, PiecesJoinBackIntoTheFileAcrossBufferRefills) {
    std::string content;
    for (int i = 0; content.size() < 300 * 1024; ++i) {
        content += std::string(static_cast<std::size_t>((i * 37) % 700), 'a' + i % 26);
        if (i % 5 == 0)
            content += kEuro;
        content += '\n';
    }
    std::string joined;
    for (const std::string& piece : readAll(content)) {
        EXPECT_LE(piece.size(), kMaxLineBytes);
        joined += piece;
    }
    EXPECT_EQ(joined, content);
}

TEST_F(LineReaderTest, RewindStartsOverAndAtEndTellsTheEnd) {
    const std::string path = folder.file("input.txt");
    writeWholeFile(path, "first\nsecond\n");
    std::string error;
    auto reader = LineReader::open(path, error);
    ASSERT_NE(reader, nullptr);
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

TEST_F(LineReaderTest, OpenFailuresSayWhy) {
    std::string error;
    EXPECT_EQ(LineReader::open(folder.file("missing.txt"), error), nullptr);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(LineReader::open(folder.path().string(), error), nullptr);
    EXPECT_EQ(error, "Is a directory");
}

}  // namespace
}  // namespace quillet
