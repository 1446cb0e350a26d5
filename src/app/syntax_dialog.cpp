#include "app/syntax_dialog.h"

#include <QCoreApplication>

namespace quillet {

SyntaxDialog::SyntaxDialog(QWidget* owner) : QDialog(owner) {
    const DialogSpec& spec = syntaxDialogSpec();
    setWindowTitle(QCoreApplication::translate("quillet::Dialog", spec.title));
    controls_ = buildDialog(spec, *this);
}

QWidget* SyntaxDialog::control(int controlId) const {
    const auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

}  // namespace quillet
