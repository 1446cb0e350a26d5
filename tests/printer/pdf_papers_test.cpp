// The system's default paper, as libpaper reads it from PAPERSIZE.
#include "printer/pdf_papers.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quillet {
namespace {

using testing::ScopedEnv;

TEST(SystemDefaultPaper, FollowsPapersizeAndFallsBackToA4) {
    struct Case {
        const char* papersize;
        const char* label;
        const char* keyword;
    };
    const Case cases[] = {
        {"a4", "A4", "iso_a4_210x297mm"},
        {"letter", "Letter", "na_letter_8.5x11in"},
        {"Letter", "Letter", "na_letter_8.5x11in"},
        {"legal", "Legal", "na_legal_8.5x14in"},
        {"a5", "A5", "iso_a5_148x210mm"},
        {"tabloid", "A4", "iso_a4_210x297mm"},        // libpaper knows it, we do not
        {"no-such-paper", "A4", "iso_a4_210x297mm"},  // unknown to both
    };
    for (const Case& c : cases) {
        const ScopedEnv paper("PAPERSIZE", c.papersize);
        const PdfPaper& found = systemDefaultPaper();
        EXPECT_STREQ(found.label, c.label) << c.papersize;
        EXPECT_STREQ(found.keyword, c.keyword) << c.papersize;
    }
}

}  // namespace
}  // namespace quillet
