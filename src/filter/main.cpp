// quillet-texttopdf: the print server's filter from plain text to PDF, through the layout of
// quillet-print.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/translation.h"
#include "cli/stop_signals.h"
#include "filter/filter_run.h"
#include "fonts/font_families.h"

namespace {

// As in quillet-print: fontconfig's process-long state released at the end.
class FontconfigSession {
public:
    FontconfigSession() = default;
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;
    ~FontconfigSession() { quillet::releaseFontconfig(); }
};

}  // namespace

int main(int argc, char** argv) {
    quillet::openMessageCatalogue();
    // The server runs filters with its own folders as home and cache: a filter keeps no
    // files there (the font match cache would be one per queue, left behind on removal).
    ::setenv("QUILLET_CACHE_HOME", "", 1);
    const FontconfigSession fontconfig;
    // The server cancels a job with SIGTERM: the job then stops at its next page.
    const quillet::StopSignals signals;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Nothing below throws by design; this keeps an exhausted allocator from ending the job
    // without a word in its log.
    try {
        const int status = quillet::runFilter(args, STDIN_FILENO, stderr, &signals.token());
        return signals.caught() != 0 ? 1 : status;
    } catch (const std::exception& e) {
        quillet::writeServerLine(stderr, "ERROR: ", e.what());
        return 1;
    }
}
