// A real locale that writes a decimal comma (de_DE.UTF-8), made for the tests with
// localedef: the system need not have it installed. While a CommaLocale lives, the C
// library's locale is that locale and LOCPATH points at it, so programs the test starts
// can use it too; the previous locale and LOCPATH come back when it goes.
#pragma once

#include <string>

namespace quillet {

class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // The folder to name in LOCPATH.
    const std::string& folder() const { return folder_; }

private:
    std::string problem_;
    std::string folder_;
    std::string previousLocale_;
    std::string previousLocpath_;
    bool hadLocpath_ = false;
};

}  // namespace quillet
