#include "device/text_codec.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(TextCodec, ValidUtf8IsDecodedAsUtf8AndAnythingElseAsCodePage850) {
    EXPECT_EQ(decodeLine("a\xC3\xA9z"), U"a\u00E9z");
    // 0x82 alone is not UTF-8: the whole line is code page 850, where 0x82 is e acute.
    EXPECT_EQ(decodeLine("a\x82z"), U"a\u00E9z");
    EXPECT_EQ(decodeLine("\xC3\xA9\x82"), U"\u251C\u00AE\u00E9");
    // Overlong and surrogate encodings are not valid UTF-8.
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
    EXPECT_TRUE(isValidUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(cp850ToUnicode(0xDB), U'\u2588');
}

TEST(TextCodec, ControlCharactersShowAsTheCodePageSymbols) {
    EXPECT_EQ(decodeLine("a\tb\x0C\x7F"), U"a\u25CBb\u2640\u2302");
    EXPECT_EQ(decodeLine(std::string_view("\x00\x82\x1B", 3)), U" \u00E9\u2190");
}

TEST(TextCodec, SafePrefixNeverEndsInsideASequence) {
    const std::string euro = "ab\xE2\x82\xAC";  // 2 + 3 bytes
    EXPECT_EQ(utf8SafePrefix(euro, 5), 5u);
    EXPECT_EQ(utf8SafePrefix(euro, 4), 2u);
    EXPECT_EQ(utf8SafePrefix(euro, 3), 2u);
    EXPECT_EQ(utf8SafePrefix("a\x82\x82", 2), 2u);  // stray bytes count one by one
    EXPECT_EQ(encodeUtf8(decodeLine(euro)), euro);
}

}  // namespace
}  // namespace quillet
