// The system's default paper, as libpaper reads it from PAPERSIZE.
#include "printer/pdf_papers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quillet {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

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
