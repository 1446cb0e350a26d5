#include "app/qt_dialog_services.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "app/job_properties_dialog.h"
#include "app/select_printer_dialog.h"
#include "app/syntax_dialog.h"
#include "profile/file_history.h"

namespace quillet {

namespace {

constexpr double kDefaultPresetPoints = 10;

QFont presetFont(const FontChoice& preset) {
    QFont font(preset.family);
    font.setBold(preset.bold);
    font.setItalic(preset.italic);
    font.setUnderline(preset.underline);
    font.setStrikeOut(preset.strikeOut);
    if (!preset.style.isEmpty())
        font.setStyleName(preset.style);
    font.setPointSizeF(preset.points > 0 ? preset.points : kDefaultPresetPoints);
    return font;
}

}  // namespace

// Each dialog is opened window-modal with open() and ends by itself; its answer is read
// when it finishes, then the dialog goes.
template <typename Dialog, typename OnFinished>
void openThen(Dialog* dialog, OnFinished onFinished) {
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, onFinished](int result) {
        dialog->deleteLater();
        onFinished(dialog, result);
    });
    dialog->open();
}

void QtDialogServices::chooseFile(QWidget* owner, const QString& folder,
                                  Answer<std::optional<QString>> answer) {
    // No folder given: the current one, which may be as unusable as a remembered one.
    const QString wanted = folder.isEmpty() ? QDir::currentPath() : folder;
    const QString start =
        QString::fromStdString(usableFolder(wanted.toStdString(), QDir::homePath().toStdString()));
    auto* dialog = new QFileDialog(owner, QString(), start);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    openThen(dialog, [answer = std::move(answer)](QFileDialog* done, int result) {
        const QStringList chosen = done->selectedFiles();
        if (result != QDialog::Accepted || chosen.isEmpty() || chosen.front().isEmpty())
            return answer(std::nullopt);
        answer(QDir::toNativeSeparators(chosen.front()));
    });
}

void QtDialogServices::chooseFont(QWidget* owner, const FontChoice& preset,
                                  Answer<std::optional<FontChoice>> answer) {
    auto* dialog = new QFontDialog(presetFont(preset), owner);
    dialog->setOption(QFontDialog::ScalableFonts);
    openThen(dialog, [answer = std::move(answer)](QFontDialog* done, int result) {
        if (result != QDialog::Accepted)
            return answer(std::nullopt);
        const QFont font = done->selectedFont();
        answer(FontChoice{font.family(), font.bold(), font.italic(), font.pointSizeF(),
                          font.underline(), font.strikeOut()});
    });
}

void QtDialogServices::selectPrinter(QWidget* owner, const QStringList& names,
                                     Answer<std::optional<int>> answer) {
    auto* dialog = new SelectPrinterDialog(names, owner);
    openThen(dialog, [answer = std::move(answer)](SelectPrinterDialog* done, int) {
        answer(done->chosenIndex());
    });
}

void QtDialogServices::editJobOptions(QWidget* owner, const JobOptionModel& model,
                                      Answer<std::optional<JobOptionModel>> answer) {
    // The dialog edits a model of its own, which lives as long as the dialog.
    auto edited = std::make_shared<JobOptionModel>(model);
    auto* dialog = new JobPropertiesDialog(*edited, owner);
    openThen(dialog, [edited, answer = std::move(answer)](JobPropertiesDialog*, int result) {
        if (result != QDialog::Accepted)
            return answer(std::nullopt);
        answer(std::move(*edited));
    });
}

void QtDialogServices::showSyntaxHelp(QWidget* owner) {
    openThen(new SyntaxDialog(owner), [](SyntaxDialog*, int) {});
}

void QtDialogServices::showMessage(QWidget* owner, MessageKind kind, const QString& title,
                                   const QString& text, std::function<void()> closed) {
    auto* box =
        new QMessageBox(kind == MessageKind::warning ? QMessageBox::Warning : QMessageBox::Critical,
                        title, text, QMessageBox::Ok, owner);
    openThen(box, [closed = std::move(closed)](QMessageBox*, int) {
        if (closed)
            closed();
    });
}

void QtDialogServices::askQuestion(QWidget* owner, const QString& title, const QString& text,
                                   const QString& yes, const QString& no, Answer<bool> answer) {
    auto* box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QAbstractButton* yesButton = box->addButton(yes, QMessageBox::AcceptRole);
    QAbstractButton* noButton = box->addButton(no, QMessageBox::RejectRole);
    box->setDefaultButton(static_cast<QPushButton*>(noButton));
    box->setEscapeButton(noButton);
    openThen(box, [yesButton, answer = std::move(answer)](QMessageBox* done, int) {
        answer(done->clickedButton() == yesButton);
    });
}

void QtDialogServices::askLogin(QWidget* owner, const QString& question, const QString& user,
                                Answer<std::optional<LoginAnswer>> answer) {
    auto* dialog = new QDialog(owner);
    dialog->setObjectName(QStringLiteral("loginPrompt"));
    dialog->setWindowTitle(tr("Print server login"));
    auto* form = new QFormLayout(dialog);
    auto* text = new QLabel(question, dialog);
    text->setWordWrap(true);
    form->addRow(text);
    auto* userField = new QLineEdit(user, dialog);
    userField->setObjectName(QStringLiteral("loginUser"));
    form->addRow(tr("&User name:"), userField);
    auto* passwordField = new QLineEdit(dialog);
    passwordField->setObjectName(QStringLiteral("loginPassword"));
    passwordField->setEchoMode(QLineEdit::Password);
    form->addRow(tr("&Password:"), passwordField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    form->addRow(buttons);
    (user.isEmpty() ? userField : passwordField)->setFocus();
    openThen(dialog, [userField, passwordField, answer = std::move(answer)](QDialog*, int result) {
        LoginAnswer typed{userField->text(), passwordField->text()};
        passwordField->clear();
        if (result != QDialog::Accepted)
            return answer(std::nullopt);
        answer(std::move(typed));
    });
}

}  // namespace quillet
