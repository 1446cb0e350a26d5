// Dialog 200, "Select Printer": the queues by display name; OK, a double click on an entry
// or on the dialog's background confirms the selected entry.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

#include "app/dialog_builder.h"

class QListWidget;

namespace quillet {

class SelectPrinterDialog : public QDialog {
    Q_OBJECT
public:
    SelectPrinterDialog(const QStringList& names, QWidget* owner);

    // The entry confirmed; nothing after Cancel or when no entry was selected.
    std::optional<int> chosenIndex() const { return chosen_; }
    QWidget* control(int controlId) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void confirm();

    ControlMap controls_;
    QListWidget* list_ = nullptr;
    std::optional<int> chosen_;
};

}  // namespace quillet
