// Dialog 200, "Select Printer": the queues by display name; OK, a double click on an entry
// or on the dialog's background confirms the selected entry.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

#include "app/dialog_builder.h"

class QLabel;
class QListWidget;

namespace quillet {

class SelectPrinterDialog : public QDialog {
    Q_OBJECT
public:
    SelectPrinterDialog(const QStringList& names, QWidget* owner);

    // The entry confirmed; nothing after Cancel or when no entry was selected.
    std::optional<int> chosenIndex() const { return chosen_; }
    // Each entry's state after its name, the current queue marked (bold, "current") and in
    // view but not selected, so OK without a choice still changes nothing; a note, when
    // given, below the buttons.
    void showStates(const QStringList& states, int current, const QString& note);
    QString noteText() const;
    QWidget* control(int controlId) const;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void confirm();

    ControlMap controls_;
    QListWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
    std::optional<int> chosen_;
};

}  // namespace quillet
