// quillet-print loads the highlighting room (and GNU source-highlight, Boost.Regex and ICU
// behind it) only when a job or an option asks for highlighting: loading them costs every
// start-up time and resident memory. The room's functions the program calls are defined here
// and passed on to the module, opened on the first call, found beside the program (the build
// tree) or in the installed library folder.
#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "highlight/highlight_entry.h"

#include "base/translation.h"

namespace quillet {
namespace {

std::filesystem::path programFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

// Opens the module: beside the program, then where the package installs it relative to the
// program's folder. Null, once said on standard error, when neither loads.
const HighlightEntry* loadEntry() {
    const std::filesystem::path folder = programFolder();
    const std::array<std::filesystem::path, 2> candidates = {
        folder / kHighlightModule, folder / QUILLET_MODULE_FOLDER / kHighlightModule};
    std::string why = _("no program folder");
    for (const std::filesystem::path& candidate : candidates) {
        if (void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            using Entry = const HighlightEntry* (*)();
            if (auto entry = reinterpret_cast<Entry>(::dlsym(module, kHighlightEntryName)))
                return entry();
        }
        // dlerror() clears itself: read it once.
        const char* error = ::dlerror();
        why = error != nullptr ? error : candidate.string() + ": " + _("no entry point");
    }
    std::fprintf(stderr, "quillet-print: %s\n",
                 formatted(_("highlighting is not available (%1)"), {why}).c_str());
    return nullptr;
}

const HighlightEntry* entry() {
    static const HighlightEntry* const loaded = loadEntry();
    return loaded;
}

}  // namespace

OpenedHighlighting openJobHighlighting(const HighlightOptions& options, const std::string& path) {
    if (options.language.empty())
        return {};
    if (const HighlightEntry* room = entry())
        return room->openJob(options, path);
    OpenedHighlighting plain;
    plain.notice = _("highlighting is not available; printed without it");
    return plain;
}

std::vector<LanguageEntry> listLanguages() {
    const HighlightEntry* room = entry();
    return room ? room->languages() : std::vector<LanguageEntry>{};
}

std::string definitionForName(std::string_view name) {
    const HighlightEntry* room = entry();
    return room ? room->definitionForName(name) : std::string();
}

}  // namespace quillet
