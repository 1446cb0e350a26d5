/*
 * Turns each question to the user into a modal Qt dialog and its outcome into plain values. Each
 * dialog lives on the stack and exec() runs its own event loop, so the caller gets the answer as a
 * return value while the windows keep painting. These calls belong on the GUI thread. Cancelling a
 * file, font or login dialog gives an empty optional.
 */
#include "app/qt_dialog_services.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/job_properties_dialog.h"
#include "app/select_printer_dialog.h"
#include "app/syntax_dialog.h"

namespace quillet {

namespace {

// Used when the preset has no positive size: 0 points opens the font dialog at 10, while 8.5 stays
// 8.5.
constexpr double kDefaultPresetPoints = 10;

QFont presetFont(const FontChoice& preset) {
    QFont font(preset.family);
    font.setBold(preset.bold);
    font.setItalic(preset.italic);
    font.setUnderline(preset.underline);
    font.setStrikeOut(preset.strikeOut);
    // In Qt a style name overrides weight and slant when a font is matched, so it is set only when
    // the preset has one; otherwise bold and italic decide.
    if (!preset.style.isEmpty())
        font.setStyleName(preset.style);
    font.setPointSizeF(preset.points > 0 ? preset.points : kDefaultPresetPoints);
    return font;
}

}  // namespace

std::optional<QString> QtDialogServices::chooseFile(QWidget* owner, const QString& folder) {
    // A folder that has since been removed falls back to the current directory, as an empty one
    // does.
    const QString start = folder.isEmpty() || !QDir(folder).exists() ? QDir::currentPath() : folder;
    const QString path = QFileDialog::getOpenFileName(owner, QString(), start);
    if (path.isEmpty())
        return std::nullopt;
    // Qt returns paths with forward slashes; the caller gets the platform's own separators.
    return QDir::toNativeSeparators(path);
}

std::optional<FontChoice> QtDialogServices::chooseFont(QWidget* owner, const FontChoice& preset) {
    bool ok = false;
    const QFont font =
        QFontDialog::getFont(&ok, presetFont(preset), owner, QString(), QFontDialog::ScalableFonts);
    // On Cancel getFont() still returns a usable font, so only ok tells a choice from a cancel.
    if (!ok)
        return std::nullopt;
    // The values go in by position, so their order must follow the members of FontChoice.
    return FontChoice{font.family(),     font.bold(),      font.italic(),
                      font.pointSizeF(), font.underline(), font.strikeOut()};
}

std::optional<int> QtDialogServices::selectPrinter(QWidget* owner, const QStringList& names) {
    SelectPrinterDialog dialog(names, owner);
    // The result of exec() is not used; chosenIndex() alone says whether and what was chosen, and
    // is read while the dialog still exists.
    dialog.exec();
    return dialog.chosenIndex();
}

bool QtDialogServices::editJobOptions(QWidget* owner, JobOptionModel& model) {
    JobPropertiesDialog dialog(model, owner);
    // The dialog works on the caller's model by reference; true means it was closed with OK.
    return dialog.exec() == QDialog::Accepted;
}

void QtDialogServices::showSyntaxHelp(QWidget* owner) {
    SyntaxDialog dialog(owner);
    dialog.exec();
}

void QtDialogServices::showMessage(QWidget* owner, MessageKind kind, const QString& title,
                                   const QString& text) {
    // Any kind other than warning gets the critical icon.
    QMessageBox box(kind == MessageKind::warning ? QMessageBox::Warning : QMessageBox::Critical,
                    title, text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtDialogServices::askQuestion(QWidget* owner, const QString& title, const QString& text,
                                   const QString& yes, const QString& no) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QAbstractButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QAbstractButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    // No is both the default and the escape button, so a plain Enter, Escape or closing the box
    // all answer no. The cast holds because addButton() with a text creates a QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(noButton));
    box.setEscapeButton(noButton);
    box.exec();
    // With custom buttons the value of exec() has no fixed meaning, so the clicked button is
    // compared instead.
    return box.clickedButton() == yesButton;
}

// The child widgets belong to the dialog and go with it. When the user name is already known the
// cursor starts in the password field.
std::optional<LoginAnswer> QtDialogServices::askLogin(QWidget* owner, const QString& question,
                                                      const QString& user) {
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Print server login"));
    auto* form = new QFormLayout(&dialog);
    auto* text = new QLabel(question, &dialog);
    text->setWordWrap(true);
    form->addRow(text);
    auto* userField = new QLineEdit(user, &dialog);
    userField->setObjectName(QStringLiteral("loginUser"));
    form->addRow(QStringLiteral("&User name:"), userField);
    auto* passwordField = new QLineEdit(&dialog);
    passwordField->setObjectName(QStringLiteral("loginPassword"));
    passwordField->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Password:"), passwordField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    (user.isEmpty() ? userField : passwordField)->setFocus();
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Both texts are read before the password field is cleared; the other way round the answer
    // would carry an empty password. The field is cleared after Cancel too.
    LoginAnswer answer{userField->text(), passwordField->text()};
    passwordField->clear();
    if (!ok)
        return std::nullopt;
    return answer;
}

}  // namespace quillet
