/*
 * Checks the language tag documentLanguage derives from an encoding name and a locale name, with
 * one table of inputs and expected tags.
 */
#include "print/document_language.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// An encoding made for one language names it; else the locale does; else English.
TEST(DocumentLanguage, EncodingThenLocaleThenEnglish) {
    struct Case {
        const char* encoding;
        const char* locale;
        const char* language;
    };
    // The first row sets a Japanese encoding against a German locale, and the encoding wins. A
    // locale loses its codeset and modifier, and its underscore becomes a hyphen.
    const Case cases[] = {
        {"SHIFT_JIS", "de_DE.UTF-8", "ja"},
        {"euc-kr", "", "ko"},
        {"KOI8-R", "C", "ru"},
        {"windows-1256", "", "ar"},
        {"UTF-8", "de_CH.UTF-8@euro", "de-CH"},
        {"ISO-8859-1", "fr_FR", "fr-FR"},
        {"", "C", "en"},
        {"auto", "POSIX", "en"},
        {"", "C.UTF-8", "en"},
        {"", "", "en"},
        {"CP850", "pt_BR.ISO-8859-1", "pt-BR"},
        {"", "x1_@", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(documentLanguage(c.encoding, c.locale), c.language)
            << c.encoding << " / " << c.locale;
}

}  // namespace
}  // namespace quillet
