/*
 * Scans the command line in two separate ways: startupText() looks through the raw argv for a
 * request for help or version, and filesToOpen() gathers file names from Qt's argument list, of
 * which fileToOpen() takes the first. Both scans start at 1 to pass over the program name and both
 * stop looking for options at "--".
 */
#include "app/start_arguments.h"

#include <string_view>

#include "base/translation.h"

#ifndef QUILLET_VERSION
// Has to be a string literal, since startupText() joins it to its neighbours at compile time.
#define QUILLET_VERSION "unknown"
#endif

namespace quillet {

std::optional<QString> fileToOpen(const QStringList& arguments) {
    const QStringList files = filesToOpen(arguments);
    if (files.isEmpty())
        return std::nullopt;
    return files.front();
}

QStringList filesToOpen(const QStringList& arguments) {
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the first "--" is dropped: "-x -- -a.txt --" yields the files "-a.txt" and "--".
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument.isEmpty())
            continue;
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            continue;
        files << argument;
    }
    return files;
}

std::optional<std::string> startupText(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        // The first match wins, so "--help --version" prints the help.
        if (argument == "--version")
            return std::string("quillet " QUILLET_VERSION "\n");
        if (argument == "--help" || argument == "-h") {
            return std::string(
                _("usage: quillet [FILE]\n"
                  "Opens the Quillet/2 dialog, with FILE in its File field when one is named.\n"
                  "Its settings are kept in QUILLET.INI in the current directory.\n"
                  "Qt's own options (-platform, -style, ...) are taken as Qt takes them.\n"
                  "To print without the dialog, see quillet-print --help.\n"
                  "  -h, --help     this text\n"
                  "      --version  the version\n"));
        }
    }
    return std::nullopt;
}

}  // namespace quillet
