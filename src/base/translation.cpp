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
