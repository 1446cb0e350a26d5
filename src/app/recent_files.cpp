// The files the user printed from: the file dialog opens in the last one's folder, and the
// File field's context menu offers the last ten.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>

#include "app/control_table.h"
#include "app/main_dialog.h"

namespace quillet {

void MainDialog::takeFile(const QString& path) {
    documentFiles_.clear();
    field(id::kFileField)->setToolTip(QString());
    showFilePath(path);
    field(id::kFileField)->setCursorPosition(0);
    rememberFile(fileHistory_, path.toStdString());
}

void MainDialog::takeFiles(const QStringList& paths) {
    if (paths.size() < 2) {
        if (!paths.isEmpty())
            takeFile(paths.front());
        return;
    }
    takeFile(paths.front());
    documentFiles_ = paths;
    QLineEdit* file = field(id::kFileField);
    file->setText(QStringLiteral("%1 files: %2, \u2026").arg(paths.size()).arg(paths.front()));
    file->setCursorPosition(0);
    file->setToolTip(paths.join(QLatin1Char('\n')));
}

// Typing stays held to the field's 255 characters, but a path the file dialog, a recent
// file or the command line gives is shown whole: cut, it would name another file.
void MainDialog::showFilePath(const QString& path) {
    static const int typedLimit = findControl(mainDialogSpec(), id::kFileField)->textLimit;
    QLineEdit* file = field(id::kFileField);
    file->setMaxLength(std::max<int>(typedLimit, static_cast<int>(path.size())));
    file->setText(path);
}

QMenu* MainDialog::createFileFieldMenu() {
    QMenu* menu = field(id::kFileField)->createStandardContextMenu();
    menu->addSeparator();
    QMenu* recent = menu->addMenu(tr("Recent files"));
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
