// The program: dialog 100 runs modally from start to end; the exit code is 0.
#include <QApplication>

#include "app/main_dialog.h"
#include "app/qt_dialog_services.h"
#include "profile/profile_keys.h"
#include "records/app_state.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quillet::AppState state;
    quillet::QtDialogServices services;
    quillet::MainDialog dialog(state, services, std::string(quillet::kProfileFileName));
    dialog.exec();
    return 0;
}
