// The program: dialog 100 runs modally from start to end; the exit code is 0. A file named on
// the command line starts the dialog with that file in the File field.
#include <QApplication>
#include <cstdio>

#include "app/main_dialog.h"
#include "app/qt_dialog_services.h"
#include "app/start_arguments.h"
#include "app/translations.h"
#include "base/heap_reuse.h"
#include "base/translation.h"
#include "profile/profile_keys.h"
#include "records/app_state.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that it works without a display.
    quillet::openMessageCatalogue();
    if (const std::optional<std::string> text = quillet::startupText(argc, argv)) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    quillet::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    const quillet::DialogTranslations translations;
    quillet::AppState state;
    quillet::QtDialogServices services;
    quillet::MainDialog dialog(state, services, std::string(quillet::kProfileFileName));
    if (const QStringList files = quillet::filesToOpen(QApplication::arguments()); files.size() > 1)
        dialog.openFiles(files);
    else if (const std::optional<QString> file = quillet::fileToOpen(QApplication::arguments()))
        dialog.openFile(*file);
    dialog.exec();
    return 0;
}
