// Input the main dialog takes besides its buttons: files dropped anywhere on the window
// (the File field included) replace the File field and count as choosing the file; hints.
#include <QAbstractButton>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "app/control_table.h"
#include "app/main_dialog.h"

namespace quillet {

namespace {

// The local files a drop carries, in order; empty when it carries none.
QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    return paths;
}

bool isDragOrDrop(const QEvent* event) {
    return event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
           event->type() == QEvent::Drop;
}

}  // namespace

void MainDialog::setUpDropsAndHints() {
    setAcceptDrops(true);
    // Entry fields insert dropped text at the cursor; a dropped file must replace the File
    // field instead, and is taken by the window wherever it lands.
    for (auto* entry : findChildren<QLineEdit*>())
        entry->installEventFilter(this);
    field(id::kFileField)->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field(id::kFileField), &QWidget::customContextMenuRequested, this,
            &MainDialog::showFileFieldMenu);
    // A name typed over "N files: ..." is one file again.
    connect(field(id::kFileField), &QLineEdit::textEdited, this, [this] {
        documentFiles_.clear();
        field(id::kFileField)->setToolTip(QString());
    });
    // The same word names two different things: the layout here and the printing on both
    // sides of the paper in Job Properties.
    button(id::kOneSided)->setToolTip(tr("one page per sheet"));
    button(id::kTwoSided)->setToolTip(tr("two pages side by side on each sheet"));
}

bool MainDialog::takeDroppedFiles(const QStringList& paths) {
    if (paths.isEmpty())
        return false;
    takeFiles(paths);
    state_.options.fileChosen = 1;
    noteStatus_.clear();
    updateStatus();
    return true;
}

void MainDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        return QDialog::dragEnterEvent(event);
    event->acceptProposedAction();
}

void MainDialog::dragMoveEvent(QDragMoveEvent* event) {
    if (localFiles(event->mimeData()).isEmpty())
        return QDialog::dragMoveEvent(event);
    event->acceptProposedAction();
}

void MainDialog::dropEvent(QDropEvent* event) {
    if (!takeDroppedFiles(localFiles(event->mimeData())))
        return QDialog::dropEvent(event);
    event->acceptProposedAction();
}

bool MainDialog::eventFilter(QObject* watched, QEvent* event) {
    if (!isDragOrDrop(event) || !qobject_cast<QLineEdit*>(watched))
        return QDialog::eventFilter(watched, event);
    auto* drag = static_cast<QDropEvent*>(event);
    if (localFiles(drag->mimeData()).isEmpty())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::Drop)
        takeDroppedFiles(localFiles(drag->mimeData()));
    drag->acceptProposedAction();
    return true;
}

}  // namespace quillet
