#include "app/start_arguments.h"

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

}  // namespace quillet
