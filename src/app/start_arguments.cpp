/*
 * Finds the one file the command line names by walking the arguments once and returning the first
 * that qualifies.
 */
#include "app/start_arguments.h"

namespace quillet {

std::optional<QString> fileToOpen(const QStringList& arguments) {
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Skipped even after "--", since an empty argument names no file.
        if (argument.isEmpty())
            continue;
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            continue;
        return argument;
    }
    return std::nullopt;
}

}  // namespace quillet
