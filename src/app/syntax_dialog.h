// Dialog 300, "Information Field Syntax": texts only, closed from its title bar.
#pragma once

#include <QDialog>

#include "app/dialog_builder.h"

namespace quillet {

class SyntaxDialog : public QDialog {
    Q_OBJECT
public:
    explicit SyntaxDialog(QWidget* owner);
    QWidget* control(int controlId) const;

private:
    ControlMap controls_;
};

}  // namespace quillet
