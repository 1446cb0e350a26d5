#include "app/select_printer_dialog.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace quillet {

SelectPrinterDialog::SelectPrinterDialog(const QStringList& names, QWidget* owner)
    : QDialog(owner) {
    const DialogSpec& spec = printerDialogSpec();
    setWindowTitle(QCoreApplication::translate("quillet::Dialog", spec.title));
    controls_ = buildDialog(spec, *this);
    list_ = static_cast<QListWidget*>(controls_.at(id::kQueueList));
    list_->addItems(names);
    list_->setCurrentRow(-1);
    connect(list_, &QListWidget::itemDoubleClicked, this, &SelectPrinterDialog::confirm);
    auto* ok = static_cast<QPushButton*>(controls_.at(id::kPrinterOk));
    // Return anywhere but on Cancel confirms; the list passes Return on to the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SelectPrinterDialog::confirm);
    connect(static_cast<QPushButton*>(controls_.at(id::kPrinterCancel)), &QPushButton::clicked,
            this, &QDialog::reject);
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
    chosen_ = list_->row(selected.front());
    accept();
}

}  // namespace quillet
