/*
 * Shows the template's syntax texts and adds one more label underneath, enlarging the window to
 * fit it.
 */
#include "app/syntax_dialog.h"

#include <QCoreApplication>
#include <QLabel>

namespace quillet {

// The variables of a document of several files, below the template's texts, which stay as
// they are.
constexpr const char* kDocumentVariables = QT_TRANSLATE_NOOP(
    "quillet::SyntaxDialog",
    "Several files in one document: %n  page of the document, %N  pages of the document "
    "(%p and %P stay those of the file)");

SyntaxDialog::SyntaxDialog(QWidget* owner) : QDialog(owner) {
    const DialogSpec& spec = syntaxDialogSpec();
    setWindowTitle(QCoreApplication::translate("quillet::Dialog", spec.title));
    controls_ = buildDialog(spec, *this);
    // No count is passed to tr(), so Qt leaves %n in the text as written; a count would replace it
    // with a number.
    auto* more = new QLabel(tr(kDocumentVariables), this);
    more->setObjectName("documentVariables");
    more->setWordWrap(true);
    const int margin = fontMetrics().height() / 2;
    const int width = this->width() - 2 * margin;
    more->setGeometry(margin, height(), width, more->heightForWidth(width));
    // height() is still the old height here: 300 with a label of 40 and a margin of 8 gives 348.
    setFixedSize(this->width(), height() + more->height() + margin);
}

QWidget* SyntaxDialog::control(int controlId) const {
    const auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

}  // namespace quillet
