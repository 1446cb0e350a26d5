// The system's default paper, as the system's paper setting gives it: PAPERSIZE, else the
// file PAPERCONF names.
#include "printer/pdf_papers.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quillet {
namespace {

using testing::ScopedEnv;

// The name is matched without regard to case, as "Letter" shows, and a name we do not know gives
// A4 rather than a failure.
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

// Comment lines, blank lines and spaces around the word are skipped, so "   a5  " on the third
// line gives A5. A file with no word left gives A4.
TEST(SystemDefaultPaper, ReadsTheFirstWordOfThePaperFileWhenPapersizeIsUnset) {
    struct Case {
        const char* contents;
        const char* label;
    };
    const Case cases[] = {
        {"letter\n", "Letter"},       {"# the paper of this system\n\n   a5  \n", "A5"},
        {"legal", "Legal"},  // no line end
        {"# only a comment\n", "A4"}, {"", "A4"},
    };
    testing::TempFolder folder;
    for (const Case& c : cases) {
        testing::writeWholeFile(folder.file("papersize"), c.contents);
        // An empty PAPERSIZE counts as unset. It is set here because a paper name left in the
        // surrounding environment would win over the file.
        const ScopedEnv size("PAPERSIZE", "");
        const ScopedEnv conf("PAPERCONF", folder.file("papersize"));
        EXPECT_STREQ(systemDefaultPaper().label, c.label) << c.contents;
    }
    // A PAPERCONF that names a file which does not exist is no error either: the answer is A4, as
    // for an empty file.
    const ScopedEnv size("PAPERSIZE", "");
    const ScopedEnv conf("PAPERCONF", folder.file("missing"));
    EXPECT_STREQ(systemDefaultPaper().label, "A4");
}

}  // namespace
}  // namespace quillet
