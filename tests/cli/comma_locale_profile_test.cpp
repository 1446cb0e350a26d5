// A profile saved under a locale that writes a decimal comma, read by quillet-print under
// that locale: the margins must mean what they say.
#include <gtest/gtest.h>

#include "cli/program_runner.h"
#include "printer/queue_list.h"
#include "profile/profile.h"
#include "support/comma_locale.h"
#include "support/pdf_words.h"

namespace quillet::testing {
namespace {

AppState profileWithMargins(const MarginTexts& margins) {
    AppState state;
    state.currentQueue = makePdfQueue();
    state.options.oneSided = 1;
    state.fontinfo.fAttrs = makeOutlineFattrs("Courier");
    state.fontinfo.fxPointSize = 12 * 65536;
    state.margins = margins;
    return state;
}

TEST(QuilletPrintCommaLocale, MarginsOfTheProfileReadWithAPointOrADecimalComma) {
    const CommaLocale locale;
    ASSERT_TRUE(locale.active()) << locale.problem();
    struct Case {
        const char* name;
        MarginTexts margins;
    };
    // The first as the dialog writes margins now; the second as it wrote them under a
    // comma locale before, which used to read as no margins at all.
    const Case cases[] = {{"point", {"3.00 cm", "2.50 cm", "1.00 cm", "2.00 cm"}},
                          {"comma", {"3,00 cm", "2,50 cm", "1,00 cm", "2,00 cm"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_TRUE(saveProfile(profileWithMargins(c.margins), folder / "QUILLET.INI").ok());
        folder.write("a.txt", "Bodytext\n");
        const RunResult r = runProgram(
            {kQuilletPrint, "-o", "a.pdf", "--size", "12", "a.txt"},
            RunSettings{folder.path(), {}, {"LC_ALL=" + std::string(CommaLocale::kName)}, {}});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::optional<WordBox> word = pdfWordBox(folder / "a.pdf", "Bodytext");
        ASSERT_TRUE(word.has_value());
        // The PDF paper has no unprintable strip: the body text starts 3 mm inside the
        // 25 mm left margin.
        EXPECT_NEAR(word->xMin, (25 + 3) * kPointsPerMm, 0.5);
    }
}

}  // namespace
}  // namespace quillet::testing
