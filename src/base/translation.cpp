#include "base/translation.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

#ifndef QUILLET_LOCALE_FOLDER
#define QUILLET_LOCALE_FOLDER "../share/locale"
#endif

namespace quillet {

const char* _(const char* english) {
    return ::dgettext(kMessageDomain, english);
}

const char* _n(const char* singular, const char* plural, unsigned long n) {
    return ::dngettext(kMessageDomain, singular, plural, n);
}

std::string formatted(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < values.size()) {
                out += values.begin()[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void openMessageCatalogue() {
    std::setlocale(LC_MESSAGES, "");
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // A build tree keeps the compiled catalogues in "messages" beside the programs.
        const std::filesystem::path folder = self.parent_path();
        const std::filesystem::path built = folder / "messages";
        const std::filesystem::path installed = folder / QUILLET_LOCALE_FOLDER;
        ::bindtextdomain(kMessageDomain,
                         (std::filesystem::is_directory(built, ec) ? built : installed).c_str());
    }
    // Whatever the character set of the locale, the texts go out as UTF-8, as the rest of
    // the output does.
    ::bind_textdomain_codeset(kMessageDomain, "UTF-8");
}

}  // namespace quillet
