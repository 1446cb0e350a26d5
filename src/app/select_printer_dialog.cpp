/*
 * Builds a list of printer names from a dialog template and turns the user's choice into a row
 * number. OK, a double click on an entry and a left double click on the background all end in
 * confirm(), which stores the row and accepts, or rejects when nothing is selected. showStates()
 * adds to the entry texts and to the window's height, so it belongs after construction and is to
 * be called once.
 */
#include "app/select_printer_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace quillet {

SelectPrinterDialog::SelectPrinterDialog(const QStringList& names, QWidget* owner)
    : QDialog(owner) {
    const DialogSpec& spec = printerDialogSpec();
    setWindowTitle(QCoreApplication::translate("quillet::Dialog", spec.title));
    controls_ = buildDialog(spec, *this);
    // The cast is unchecked, so the template must make this id a QListWidget.
    list_ = static_cast<QListWidget*>(controls_.at(id::kQueueList));
    list_->addItems(names);
    // Starts with no entry selected, which is what lets confirm() tell that the user chose
    // nothing.
    list_->setCurrentRow(-1);
    connect(list_, &QListWidget::itemDoubleClicked, this, &SelectPrinterDialog::confirm);
    auto* ok = static_cast<QPushButton*>(controls_.at(id::kPrinterOk));
    // Return anywhere but on Cancel confirms; the list passes Return on to the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SelectPrinterDialog::confirm);
    connect(static_cast<QPushButton*>(controls_.at(id::kPrinterCancel)), &QPushButton::clicked,
            this, &QDialog::reject);
}

void SelectPrinterDialog::showStates(const QStringList& states, int current, const QString& note) {
    for (int row = 0; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        QStringList said;
        // The list of states may be shorter than the list of entries; a missing or empty state
        // adds nothing.
        if (row < states.size() && !states[row].isEmpty())
            said << states[row];
        if (row == current) {
            said << QStringLiteral("current");
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        // An entry "Laser" with state "idle" that is also current becomes "Laser (idle, current)";
        // with neither it keeps its plain name.
        if (!said.isEmpty())
            item->setText(item->text() + QStringLiteral(" (") + said.join(QStringLiteral(", ")) +
                          QLatin1Char(')'));
        item->setToolTip(item->text());
    }
    if (current >= 0 && current < list_->count()) {
        const QModelIndex index = list_->model()->index(current, 0);
        // NoUpdate moves the keyboard position without selecting; a selected row here would be
        // taken by confirm() as the user's choice.
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        list_->scrollTo(index);
    }
    if (note.isEmpty())
        return;
    // Below the template's buttons: the window grows for it.
    note_ = new QLabel(note, this);
    note_->setObjectName(QStringLiteral("printerNote"));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    const int margin = fontMetrics().height() / 2;
    const int width = size().width() - 2 * margin;
    const int top = size().height();
    note_->setGeometry(margin, top, width, note_->heightForWidth(width));
    // With a height of 200, a margin of 8 and a note 30 high, the note starts at 200 and the
    // window becomes 238 high.
    setFixedSize(size().width(), top + note_->height() + margin);
}

QString SelectPrinterDialog::noteText() const {
    return note_ != nullptr ? note_->text() : QString();
}

QWidget* SelectPrinterDialog::control(int controlId) const {
    const auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

void SelectPrinterDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only double clicks on the dialog itself reach here: the controls take their own.
    if (event->button() == Qt::LeftButton) {
        confirm();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

void SelectPrinterDialog::confirm() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        // Nothing to take: the dialog ends as if cancelled, so nothing changes.
        reject();
        return;
    }
    // The row is kept because showStates() alters the texts, and it is set before accept() so that
    // handlers of the dialog's signals can already read it.
    chosen_ = list_->row(selected.front());
    accept();
}

}  // namespace quillet
