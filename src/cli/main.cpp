// quillet-print: prints text files from the command line with the engine of the dialog.
#include <string>
#include <vector>

#include "base/heap_reuse.h"
#include "base/translation.h"
#include "cli/cli_program.h"
#include "fonts/font_families.h"

namespace {

// fontconfig keeps its configuration for the whole process once any lookup ran. Releasing
// it keeps leak checkers quiet about the program's own allocations; elsewhere the process's
// end frees it faster than fontconfig's own teardown.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReleaseFontconfig = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReleaseFontconfig = true;
#else
constexpr bool kReleaseFontconfig = false;
#endif
#else
constexpr bool kReleaseFontconfig = false;
#endif

class FontconfigSession {
public:
    FontconfigSession() = default;
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;
    ~FontconfigSession() {
        if (kReleaseFontconfig)
            quillet::releaseFontconfig();
    }
};

}  // namespace

int main(int argc, char** argv) {
    quillet::keepFreedMemoryForReuse();
    quillet::openMessageCatalogue();
    const FontconfigSession fontconfig;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quillet::runCommandLine(args);
}
