/*
 * Checks the sentence that reports characters without a glyph, from an empty list, which gives an
 * empty sentence, to one long enough to be cut short after twenty code points.
 */
#include "device/missing_glyphs.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillet {
namespace {

TEST(MissingGlyphs, SentenceCountsAndNamesTheCharacters) {
    struct Case {
        std::vector<char32_t> codePoints;
        std::string sentence;
    };
    std::vector<char32_t> many;
    // Gives U+E000 to U+E016, three past the twenty that are listed, so the sentence stops at
    // U+E013 and adds "and 3 more".
    for (char32_t cp = 0xE000; cp < 0xE000 + 23; ++cp)
        many.push_back(cp);
    const Case cases[] = {
        {{}, ""},
        {{0xE000}, "1 character has no glyph in any installed font: U+E000"},
        {{0x41, 0x1F9EA, 0x10FFFD},
         "3 characters have no glyph in any installed font: U+0041, U+1F9EA, U+10FFFD"},
        {many,
         "23 characters have no glyph in any installed font: U+E000, U+E001, U+E002, U+E003, "
         "U+E004, U+E005, U+E006, U+E007, U+E008, U+E009, U+E00A, U+E00B, U+E00C, U+E00D, "
         "U+E00E, U+E00F, U+E010, U+E011, U+E012, U+E013 and 3 more"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(missingGlyphsSentence(c.codePoints), c.sentence);
}

}  // namespace
}  // namespace quillet
