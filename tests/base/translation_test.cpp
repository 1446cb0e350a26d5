#include "base/translation.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(Formatted, FillsNumberedPlacesInTheOrderTheTextGives) {
    struct Case {
        const char* text;
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const Case cases[] = {
        {"%1 written to %2", {"3 pages", "a.pdf"}, "3 pages written to a.pdf"},
        // A translation may turn the order round.
        {"nach %2: %1", {"3 Seiten", "a.pdf"}, "nach a.pdf: 3 Seiten"},
        {"%1 and %1", {"x"}, "x and x"},
        // A place without a value, a lone or trailing percent and %0 stay as written.
        {"%1 of %2", {"1"}, "1 of %2"},
        {"100% sure %", {}, "100% sure %"},
        {"%0", {"x"}, "%0"},
        // Values are never read for places themselves.
        {"%1", {"%2"}, "%2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(c.text, c.values), c.expected) << c.text;
}

TEST(Translation, UntranslatedTextsComeBackAsWritten) {
    // The test program opens no catalogue: every text is its English source.
    const char* english = "no file to print";
    EXPECT_EQ(_(english), english);
    EXPECT_STREQ(_n("%1 page", "%1 pages", 1), "%1 page");
    EXPECT_STREQ(_n("%1 page", "%1 pages", 2), "%1 pages");
}

}  // namespace
}  // namespace quillet
