// quillet-print: prints text files from the command line with the engine of the dialog.
#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

#include "base/heap_reuse.h"
#include "cli/cli_program.h"

namespace {

// fontconfig keeps its configuration for the whole process once any lookup ran; releasing
// it at the end keeps leak checkers quiet about the program's own allocations.
class FontconfigSession {
public:
    FontconfigSession() = default;
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;
    ~FontconfigSession() { FcFini(); }
};

}  // namespace

int main(int argc, char** argv) {
    quillet::keepFreedMemoryForReuse();
    const FontconfigSession fontconfig;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quillet::runCommandLine(args);
}
