/*
 * Loads the message catalogue and up to two Qt translators for the default locale, and takes the
 * translators out again on destruction. The application object must exist before this one is built
 * and outlive it.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "base/translation.h"

namespace quillet {

DialogTranslations::DialogTranslations() {
    openMessageCatalogue();
    const QLocale locale;
    if (qt_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
    // Beside the program in a build tree, else where the package installs them.
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {folder, folder + QStringLiteral("/../share/quillet/translations")}) {
        // The first folder with a matching file wins; Qt asks the translator installed last first,
        // so own_ goes before qt_.
        if (own_.load(locale, QStringLiteral("quillet"), QStringLiteral("_"), candidate)) {
            QCoreApplication::installTranslator(&own_);
            break;
        }
    }
}

DialogTranslations::~DialogTranslations() {
    QCoreApplication::removeTranslator(&own_);
    QCoreApplication::removeTranslator(&qt_);
}

}  // namespace quillet
