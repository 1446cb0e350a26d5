#include "app/command_rules.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(MissingArgument, ReportsTheFirstMissingChoiceInOrder) {
    struct Case {
        int file, font, printer;
        const char* expected;
    };
    const Case cases[] = {
        {0, 0, 0, kChooseFileFirst}, {0, 1, 1, kChooseFileFirst},    {1, 0, 0, kChooseFontFirst},
        {1, 0, 1, kChooseFontFirst}, {1, 1, 0, kChoosePrinterFirst}, {1, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        OptionsRecord options{};
        options.fileChosen = c.file;
        options.fontChosen = c.font;
        options.printerChosen = c.printer;
        EXPECT_STREQ(missingArgument(options), c.expected) << c.file << c.font << c.printer;
    }
}

TEST(SizeField, TakesTheWholePointsOfTheLeadingNumber) {
    struct Case {
        const char* text;
        std::optional<int32_t> points;
    };
    const Case cases[] = {
        {"12", 12},   {"12.7", 12},     {" 9.99", 9},  {"10pt", 10}, {"1", 1},    {"0.5", {}},
        {"0", {}},    {"-3", {}},       {"", {}},      {"abc", {}},  {"nan", {}}, {"inf", {}},
        {"1e30", {}}, {"32767", 32767}, {"32768", {}}, {"12,5", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wholePointsFromSizeText(c.text), c.points) << c.text;
    }
}

TEST(SizeField, ShowsTheWholePointsOfA1616Size) {
    EXPECT_EQ(sizeFieldText(786432), "12");
    EXPECT_EQ(sizeFieldText(786432 + 65535), "12");
    EXPECT_EQ(sizeFieldText(0), "0");
}

TEST(ProgressText, NamesThePageAndTheCount) {
    EXPECT_EQ(progressText({JobProgress::Phase::printing, 12, 140}), "Printing page 12 of 140");
    EXPECT_EQ(progressText({JobProgress::Phase::counting, 7, 0}), "Counting pages: 7");
}

}  // namespace
}  // namespace quillet
