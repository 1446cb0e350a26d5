// The files the user printed from: the file dialog opens in the last one's folder, and the
// File field's context menu offers the last ten.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "app/control_table.h"
#include "app/main_dialog.h"

namespace quillet {

void MainDialog::takeFile(const QString& path) {
    field(id::kFileField)->setText(path);
    field(id::kFileField)->setCursorPosition(0);
    rememberFile(fileHistory_, path.toStdString());
}

QMenu* MainDialog::createFileFieldMenu() {
    QMenu* menu = field(id::kFileField)->createStandardContextMenu();
    menu->addSeparator();
    QMenu* recent = menu->addMenu(QStringLiteral("Recent files"));
    recent->setObjectName(QStringLiteral("recentFiles"));
    recent->setEnabled(!fileHistory_.recentFiles.empty());
    for (const std::string& file : fileHistory_.recentFiles) {
        const QString path = QString::fromStdString(file);
        // Choosing one counts as choosing the file, as the file dialog does.
        connect(recent->addAction(path), &QAction::triggered, this, [this, path] {
            takeFile(path);
            state_.options.fileChosen = 1;
            noteStatus_.clear();
            updateStatus();
        });
    }
    return menu;
}

void MainDialog::showFileFieldMenu(const QPoint& at) {
    QMenu* menu = createFileFieldMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(field(id::kFileField)->mapToGlobal(at));
}

}  // namespace quillet
