/*
 * Turns one command line into one exit status. The arguments are parsed first, the printer
 * variables then fill in what they left open, and the chosen action either writes a listing or
 * text to standard output or goes on to print the files. Errors go to standard error, so standard
 * output holds only what was asked for. Stop signals are caught only around the print run.
 */
#include "cli/cli_program.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/translation.h"
#include "cli/cli_options.h"
#include "cli/print_run.h"
#include "cli/printer_list.h"
#include "cli/stop_signals.h"
#include "cli/terminal_text.h"
#include "cli/usage_text.h"
#include "fonts/font_families.h"
#include "highlight/language_catalog.h"

namespace quillet {
namespace {

int listFonts() {
    const std::vector<std::string> families = scalableFontFamilies();
    if (families.empty()) {
        std::fprintf(stderr, _("%s: fontconfig knows no scalable fonts\n"), kProgramName);
        return kExitJobFailed;
    }
    for (const std::string& family : families)
        std::printf("%s\n", family.c_str());
    return kExitOk;
}

// Each language's definition, then the names that select it.
int printLanguages() {
    // An empty catalog counts as a failed job, so a script sees status 1 rather than an empty list
    // with success.
    const std::vector<LanguageEntry> languages = listLanguages();
    if (languages.empty()) {
        std::fprintf(stderr, _("%s: the highlighting library's language definitions are missing\n"),
                     kProgramName);
        return kExitJobFailed;
    }
    for (const LanguageEntry& language : languages) {
        // A definition without ".lang" is kept whole, since rfind then gives npos. The name is
        // padded to 16 columns, or by one space when longer: "cpp.lang" becomes "cpp" and 13
        // spaces, while a 20-letter name takes 21.
        std::string line = language.definition.substr(0, language.definition.rfind(".lang"));
        line.resize(std::max<std::size_t>(line.size() + 1, 16), ' ');
        for (std::size_t i = 0; i < language.names.size(); ++i)
            line += (i == 0 ? "" : ", ") + language.names[i];
        std::printf("%s\n", line.c_str());
    }
    return kExitOk;
}

int dispatch(const std::vector<std::string>& args) {
    CliParse parse = parseCommandLine(args, ::isatty(STDIN_FILENO) == 0);
    if (!parse.options) {
        std::fprintf(stderr, "%s: %s\n%s\n", kProgramName, escapedForTerminal(parse.error).c_str(),
                     usageLine().c_str());
        return kExitUsage;
    }
    // This changes the options, so it comes before the const reference below is taken.
    takePrinterFromEnvironment(*parse.options,
                               [](const char* name) -> const char* { return std::getenv(name); });
    const CliOptions& cli = *parse.options;
    switch (cli.action) {
        case CliAction::help:
            std::fputs(helpText().c_str(), stdout);
            return kExitOk;
        case CliAction::version:
            std::printf("%s\n", versionText().c_str());
            return kExitOk;
        case CliAction::listFonts:
            return listFonts();
        case CliAction::listLanguages:
            return printLanguages();
        case CliAction::listPrinters: {
            std::string serverProblem;
            // The queues that were found are printed even when the server had a problem; the
            // problem then decides the status.
            std::fputs(formatQueueListing(listQueues(serverProblem)).c_str(), stdout);
            if (serverProblem.empty())
                return kExitOk;
            std::fprintf(stderr, "%s: %s\n", kProgramName,
                         escapedForTerminal(serverProblem).c_str());
            return kExitJobFailed;
        }
        case CliAction::print:
            break;
    }
    // Must outlive printFiles, which is given a pointer to its token.
    const StopSignals signals;
    const RunStreams streams{stdout, stderr, STDIN_FILENO, !cli.quiet && ::isatty(STDERR_FILENO),
                             &signals.token()};
    const int status = printFiles(cli, streams);
    // A caught signal outranks the run's own result.
    return signals.caught() != 0 ? exitStatusForSignal(signals.caught()) : status;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args) {
    // Nothing below throws by design; this only keeps an exhausted allocator from aborting
    // without a word.
    try {
        return dispatch(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kProgramName, e.what());
        return kExitJobFailed;
    }
}

}  // namespace quillet
