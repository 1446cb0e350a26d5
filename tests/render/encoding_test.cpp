// Files in other encodings read back as the right characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "device/text_codec.h"
#include "records/listing_options.h"
#include "render/decoded_file.h"
#include "render/line_reader.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;
using testing::writeWholeFile;

// Only the newline is stripped here. The carriage return of a "\r\n" line must be gone already
// when the reader hands the line over, or the Utf16LeBom case would show an extra character. A
// last line without a newline is kept whole.
std::vector<std::u32string> readAll(LineReader& reader) {
    std::vector<std::u32string> lines;
    std::string bytes;
    while (reader.readLine(bytes)) {
        if (!bytes.empty() && bytes.back() == '\n')
            bytes.pop_back();
        lines.push_back(decodeLine(bytes));
    }
    return lines;
}

// Writes each code unit as two bytes by shifting, so the result does not depend on the machine's
// byte order: U+00FC becomes FC 00, or 00 FC with bigEndian. No byte order mark is added; the
// cases put their own in front.
std::string utf16(std::u16string_view text, bool bigEndian) {
    std::string out;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

// name becomes part of the test's name, so it must be unique and made of letters and digits.
// encoding goes to LineReader::open unchanged, and expected has one entry per line, without its
// newline.
struct EncodingCase {
    const char* name;
    std::string bytes;
    std::string encoding;
    std::vector<std::u32string> expected;
};

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

// The second pass shows that rewind also resets the decoding: a byte order mark must be skipped
// again and a conversion must begin afresh, or the first line would differ.
TEST_P(EncodingTest, ReadsTheRightCharactersOnBothPasses) {
    const EncodingCase& c = GetParam();
    TempFolder folder;
    writeWholeFile(folder.file("input.txt"), c.bytes);
    Expected<LineReader> reader = LineReader::open(folder.file("input.txt"), c.encoding);
    ASSERT_TRUE(reader.ok()) << reader.error();
    EXPECT_EQ(readAll(*reader), c.expected);
    ASSERT_TRUE(reader->rewind()) << reader->error();
    EXPECT_EQ(readAll(*reader), c.expected) << "after rewinding";
}

// Shared by several cases, so that different bytes must lead to the same text: é is E9 in
// ISO-8859-1, 82 in code page 850 and C3 A9 in UTF-8.
const std::u32string kGreeting = U"Gr\u00FC\u00DFe caf\u00E9";

// Some literals are split because a \x escape takes in every hexadecimal digit that follows:
// "\xDFe" would be read as the single escape DFE, not as DF and the letter e. A bad sequence is
// replaced as a whole: the four bytes F5 8E 8E 8E give one U+FFFD, and the é before them survives.
INSTANTIATE_TEST_SUITE_P(
    Files, EncodingTest,
    ::testing::Values(
        EncodingCase{"Latin1",
                     "Gr\xFC\xDF"
                     "e caf\xE9\n",
                     "ISO-8859-1",
                     {kGreeting}},
        EncodingCase{"Latin9Euro", "5 \xA4\n", "ISO-8859-15", {U"5 \u20AC"}},
        EncodingCase{"Windows1252Quotes",
                     "\x93quoted\x94 \x91it\x92s\x92 \x85 \x80\n",
                     "WINDOWS-1252",
                     {U"\u201Cquoted\u201D \u2018it\u2019s\u2019 \u2026 \u20AC"}},
        EncodingCase{"CodePage850",
                     "Gr\x81\xE1"
                     "e caf\x82\n",
                     "CP850",
                     {kGreeting}},
        EncodingCase{"Utf8Named",
                     "Gr\xC3\xBC\xC3\x9F"
                     "e caf\xC3\xA9\n",
                     "UTF-8",
                     {kGreeting}},
        // A byte UTF-8 does not have becomes U+FFFD instead of code page 850.
        EncodingCase{"Utf8NamedBrokenByte", "a\xFFz\n", "UTF-8", {U"a\uFFFDz"}},
        EncodingCase{"Windows1252UnassignedByte", "a\x81z\n", "WINDOWS-1252", {U"a\uFFFDz"}},
        // iconv passes a sequence for a value above U+10FFFF; it is no character either, and
        // must not send the whole line to code page 850.
        EncodingCase{
            "Utf8BeyondUnicode", "\xC3\xA9 \xF5\x8E\x8E\x8E z\n", "UTF-8", {U"\u00E9 \uFFFD z"}},
        EncodingCase{"Utf8BomBeyondUnicode", "\xEF\xBB\xBF\xF7\xBF\xBF\xBFz\n", "", {U"\uFFFDz"}},
        EncodingCase{"Utf8BomIsSkipped",
                     "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                     "e caf\xC3\xA9\nzwei\n",
                     "",
                     {kGreeting, U"zwei"}},
        EncodingCase{"Utf16LeBom",
                     "\xFF\xFE" + utf16(u"Gr\u00FC\u00DFe caf\u00E9\n\u263A\r\n", false),
                     "",
                     {kGreeting, U"\u263A"}},
        EncodingCase{"Utf16BeBom",
                     "\xFE\xFF" + utf16(u"Gr\u00FC\u00DFe caf\u00E9\n\u263A\n", true),
                     "auto",
                     {kGreeting, U"\u263A"}},
        // The mark wins over a named encoding: it cannot be mistaken.
        EncodingCase{"BomWinsOverTheName",
                     "\xFF\xFE" + utf16(u"\u00E9\n", false),
                     "ISO-8859-1",
                     {U"\u00E9"}},
        // The per-line rule: UTF-8 where valid, else code page 850.
        EncodingCase{"PerLineRule", "caf\xC3\xA9\ncaf\x82\n", "", {U"caf\u00E9", U"caf\u00E9"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Forty lines give the detection enough to work on. The expected text also tells a wrong result
// apart: byte FC is ü in ISO-8859-1 and Windows-1252, but a superscript three in code page 850,
// which the per-line rule would fall back to.
TEST(EncodingDetection, LongerLatin1TextIsDetectedAndConverted) {
    TempFolder folder;
    std::string text;
    for (int i = 0; i < 40; ++i)
        text +=
            "Gr\xFC\xDF"
            "e aus K\xF6ln, sch\xF6ne Gr\xFC\xDF"
            "e und \xE4hnliche W\xF6rter.\n";
    writeWholeFile(folder.file("latin1.txt"), text);
    Expected<LineReader> reader = LineReader::open(folder.file("latin1.txt"), kEncodingAuto);
    ASSERT_TRUE(reader.ok()) << reader.error();
    const auto lines = readAll(*reader);
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0],
              U"Gr\u00FC\u00DFe aus K\u00F6ln, sch\u00F6ne Gr\u00FC\u00DFe und "
              U"\u00E4hnliche W\u00F6rter.");
}

// With detection on, UTF-8 text must come out as it does without: C3 A9 is one é, where a
// single-byte reading such as ISO-8859-1 would make two characters of it.
TEST(EncodingDetection, Utf8AndAsciiKeepThePerLineRule) {
    TempFolder folder;
    writeWholeFile(folder.file("utf8.txt"),
                   "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                   "e\n");
    Expected<LineReader> reader = LineReader::open(folder.file("utf8.txt"), kEncodingAuto);
    ASSERT_TRUE(reader.ok()) << reader.error();
    EXPECT_EQ(readAll(*reader),
              (std::vector<std::u32string>{U"caf\u00E9 cr\u00E8me br\u00FBl\u00E9e"}));
}

// A compiler's message: valid UTF-8 whose few quotation marks a statistical guess takes for
// Windows-1252; and a sample that ends inside a sequence is still UTF-8.
TEST(EncodingDetection, ValidUtf8IsNeverTakenForAnotherEncoding) {
    TempFolder folder;
    const std::string message =
        "\x1b[01m\x1b[Kbroken.c:\x1b[m\x1b[K In function \xE2\x80\x98\x1b[01m\x1b[Kmain\x1b[m"
        "\x1b[K\xE2\x80\x99:\n";
    // 65,535 letters put the E2 of the quotation mark in the last byte of a 64 KiB sample, while
    // its 80 and 98 lie beyond. A check that demands whole sequences would call that invalid.
    std::string long_(64 * 1024 - 1, 'a');  // the sample's last byte starts a sequence
    long_ += "\xE2\x80\x98 quoted\n";
    for (const auto& [name, text] : {std::pair{"message.txt", message}, {"long.txt", long_}}) {
        SCOPED_TRACE(name);
        writeWholeFile(folder.file(name), text);
        std::FILE* file = std::fopen(folder.file(name).c_str(), "rb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(detectEncoding(file), "UTF-8");
        std::fclose(file);
    }
    Expected<LineReader> reader = LineReader::open(folder.file("message.txt"), kEncodingAuto);
    ASSERT_TRUE(reader.ok()) << reader.error();
    const auto lines = readAll(*reader);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(U"\u2018"), std::u32string::npos);
}

// Empty and "auto" pass although they name no encoding, and "utf-16le" shows that lower case is
// accepted.
TEST(EncodingNames, UnknownNamesAreRefusedWithTheName) {
    for (const char* good :
         {"", "auto", "UTF-8", "CP850", "ISO-8859-1", "ISO-8859-15", "WINDOWS-1252", "utf-16le"})
        EXPECT_TRUE(checkEncodingName(good).ok()) << good;
    const Status unknown = checkEncodingName("NO-SUCH-CODE");
    EXPECT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find("\"NO-SUCH-CODE\""), std::string::npos);

    TempFolder folder;
    writeWholeFile(folder.file("a.txt"), "a\n");
    const Expected<LineReader> reader = LineReader::open(folder.file("a.txt"), "NO-SUCH-CODE");
    EXPECT_FALSE(reader.ok());
    EXPECT_NE(reader.error().find("NO-SUCH-CODE"), std::string::npos) << reader.error();
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

// The binary probe's rule: a NUL character in the decoded text, not a NUL byte.
TEST(NulCharacters, UtfSixteenIsTextAndANulInASingleByteEncodingIsNot) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of each literal; converting from a plain character
    // pointer would stop at the first NUL. In "\xFF\xFEG\0\0\0r\0" the units after the mark are
    // 0047, 0000 and 0072, so the middle one is a real NUL character. "G\0r\0\n\0" is text when
    // named UTF-16LE but binary without a name, as its zero bytes then count as characters.
    const struct {
        std::string bytes;
        const char* encoding;
        bool binary;
    } cases[] = {
        {"\xFF\xFEG\0r\0\n\0"s, "", false},      // little-endian, by its mark
        {"\xFE\xFF\0G\0r\0\n"s, "auto", false},  // big-endian, by its mark
        {"G\0r\0\n\0"s, "UTF-16LE", false},      // no mark: by the name given
        {"\xFF\xFEG\0\0\0r\0"s, "", true},       // a NUL character in UTF-16
        {"G\0r\0\n\0"s, "", true},               // no mark, no name: bytes as they are
        {"ELF\0\1\2"s, "ISO-8859-1", true},
        {"ELF\0\1\2"s, "auto", true},
        {"plain text\n"s, "", false},
        {"G\0r\0"s, "NO-SUCH-CODE", true},  // judged on the bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(holdsNulCharacters(c.bytes, c.encoding), c.binary)
            << c.encoding << " " << c.bytes.size();
}

}  // namespace
}  // namespace quillet
