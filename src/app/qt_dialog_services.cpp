/*
 * Opens the application's dialogs without blocking and passes what the user chose to a callback.
 * Each public method builds its dialog and gives it to openThen(), which shows it and, once it
 * finishes, schedules its deletion and runs the method's own handler. The file, font, job option
 * and login handlers turn a cancelled dialog into std::nullopt. The font dialog also gets two
 * helpers before it opens: one resets the style when the family changes, the other stops Return
 * after typed letters that do not match the selected family.
 */
#include "app/qt_dialog_services.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "app/font_styles.h"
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
    // Set only when known: a style name can take precedence over the bold and italic flags when Qt
    // matches the font.
    if (!preset.style.isEmpty())
        font.setStyleName(preset.style);
    // A size of 0 or less is not valid for a QFont, so it becomes 10 points, while 8.5 stays 8.5.
    font.setPointSizeF(preset.points > 0 ? preset.points : kDefaultPresetPoints);
    return font;
}

// Qt's dialog keeps the style name of the family before, or else takes the new family's
// first style, which is "Oblique" for DejaVu Sans Mono: a listing would print slanted
// unseen. Choosing a family selects its regular style; the user may then pick another.
void keepRegularStyleOnFamilyChange(QFontDialog& dialog) {
    // Shared, so the slot can update the family between calls. It starts as the preset's family,
    // so a first change of size or style alone is not taken for a change of family.
    auto family = std::make_shared<QString>(dialog.currentFont().family());
    QObject::connect(&dialog, &QFontDialog::currentFontChanged, &dialog,
                     [&dialog, family](const QFont& font) {
                         // A style picked within the same family stays as the user set it. This
                         // test also ends the recursion: setCurrentFont() below raises the signal
                         // again, by then with the new family already stored.
                         if (font.family() == *family)
                             return;
                         *family = font.family();
                         const QString regular = styleNameFor(*family, false, false);
                         if (regular.isEmpty() || QFontDatabase::styleString(font) == regular)
                             return;
                         // The database builds the font from family, style and size alone, so
                         // underline and strike-out have to be carried over by hand.
                         QFont upright = QFontDatabase::font(*family, regular, font.pointSize());
                         upright.setUnderline(font.underline());
                         upright.setStrikeOut(font.strikeOut());
                         dialog.setCurrentFont(upright);
                     });
}

// The family list takes typed letters as a search; letters that match no family left the
// last one selected, and Return then took it silently. Typed letters are followed here, and
// Return after ones that name no family says so instead of closing the dialog.
class UnknownFamilyGuard : public QObject {
public:
    // The dialog is the parent and deletes the guard, so the guard needs no other owner.
    UnknownFamilyGuard(QFontDialog& dialog, QAbstractItemView& families)
        : QObject(&dialog), dialog_(dialog), families_(families) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Letters typed before the focus left the list must not count against a Return pressed
        // after coming back.
        if (event->type() == QEvent::FocusOut) {
            typed_.clear();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // With "DejaVu Sans Mono" selected, a typed "dej" matches its start and Return goes
            // through; "xyz" does not match and is refused. Without typed letters the selection
            // counts as a deliberate choice.
            if (typed_.isEmpty() || selectedFamily().startsWith(typed_, Qt::CaseInsensitive))
                return false;
            const QString refused = typed_;
            // Forgotten once refused, so another Return without new letters accepts the family
            // that is selected.
            typed_.clear();
            auto* box =
                new QMessageBox(QMessageBox::Warning, QtDialogServices::tr("Font"),
                                QtDialogServices::tr("No installed font family is called "
                                                     "\u201C%1\u201D. Pick one from the list.")
                                    .arg(refused),
                                QMessageBox::Ok, &dialog_);
            box->setObjectName(QStringLiteral("unknownFamily"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            // open() returns at once, so no nested event loop runs inside the filter. Returning
            // true then keeps this Return from the list and from the dialog's default button.
            box->open();
            return true;
        }
        // Shift for a capital letter is part of typing, not a choice from the list.
        switch (key->key()) {
            // These keys bring no printable text and would otherwise reach the last branch below,
            // which empties typed_: "d", Shift, "S" has to stay "dS".
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta:
            case Qt::Key_CapsLock:
                return false;
            default:
                break;
        }
        // The list's own search starts afresh after a pause, and so does this record of it.
        if (!timer_.isValid() || timer_.hasExpired(QApplication::keyboardInputInterval()))
            typed_.clear();
        // Restarted by each key, so the pause is measured from the key before, not from the first:
        // at an interval of 400 ms, letters at 0, 300 and 600 ms form one word.
        timer_.start();
        const QString text = key->text();
        // Tested before the text, because Backspace brings a control character that would clear
        // everything. "dejx" becomes "dej", and an empty record stays empty.
        if (key->key() == Qt::Key_Backspace)
            typed_.chop(1);
        else if (!text.isEmpty() && text.at(0).isPrint())
            typed_ += text;
        else
            typed_.clear();  // arrows, Home, ...: a family picked from the list
        return false;
    }

private:
    QString selectedFamily() const {
        const QModelIndex current = families_.currentIndex();
        // Without a current row this is empty, which no typed letters match, so Return is refused.
        return current.isValid() ? current.data().toString() : QString();
    }

    QFontDialog& dialog_;
    QAbstractItemView& families_;
    QString typed_;
    QElapsedTimer timer_;
};

void refuseUnknownFamilies(QFontDialog& dialog) {
    // The family's entry field is read-only and hands its focus to the family list.
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
    if (edits.isEmpty())
        return;
    // The list is reached through the focus proxy of the first line edit found in the dialog. If
    // that is not an item view, no guard is installed and Return keeps Qt's own behaviour.
    auto* families = qobject_cast<QAbstractItemView*>(edits.front()->focusProxy());
    if (families == nullptr)
        return;
    families->installEventFilter(new UnknownFamilyGuard(dialog, *families));
}

}  // namespace

// Each dialog is opened window-modal with open() and ends by itself; its answer is read
// when it finishes, then the dialog goes.
template <typename Dialog, typename OnFinished>
void openThen(Dialog* dialog, OnFinished onFinished) {
    // Connected before open(), so the end of the dialog cannot be missed. deleteLater() waits for
    // the event loop, so onFinished can still read the dialog's fields; a pointer to it must not
    // be kept beyond that call.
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
        // A cancelled dialog may still have a file selected, so the result is tested too. An
        // answer with a value thus holds a path that is not empty.
        if (result != QDialog::Accepted || chosen.isEmpty() || chosen.front().isEmpty())
            return answer(std::nullopt);
        answer(QDir::toNativeSeparators(chosen.front()));
    });
}

void QtDialogServices::chooseFiles(QWidget* owner, const QString& folder,
                                   Answer<std::optional<QStringList>> answer) {
    const QString wanted = folder.isEmpty() ? QDir::currentPath() : folder;
    const QString start = QString::fromStdString(
        usableFolder(wanted.toStdString(), QDir::homePath().toStdString()));
    auto* dialog = new QFileDialog(owner, QString(), start);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    openThen(dialog, [answer = std::move(answer)](QFileDialog* done, int result) {
        QStringList chosen;
        for (const QString& file : done->selectedFiles()) {
            if (!file.isEmpty())
                chosen << QDir::toNativeSeparators(file);
        }
        // Empty names were dropped above, so a list that is passed on has at least one path.
        if (result != QDialog::Accepted || chosen.isEmpty())
            return answer(std::nullopt);
        answer(chosen);
    });
}

void QtDialogServices::choosePdfFile(QWidget* owner, const QString& title, const QString& suggested,
                                     Answer<std::optional<QString>> answer) {
    auto* dialog = new QFileDialog(owner, title);
    dialog->setObjectName(QStringLiteral("savePdf"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("PDF documents (*.pdf)"));
    // Added when the typed name has no extension: "report" becomes "report.pdf".
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    dialog->selectFile(suggested);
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
    // Called after the constructor has put in the preset, whose family this helper records as its
    // starting point.
    keepRegularStyleOnFamilyChange(*dialog);
    refuseUnknownFamilies(*dialog);
    openThen(dialog, [answer = std::move(answer)](QFontDialog* done, int result) {
        if (result != QDialog::Accepted)
            return answer(std::nullopt);
        const QFont font = done->selectedFont();
        // The values go by position, with the size between italic and underline; two swapped flags
        // would still compile.
        answer(FontChoice{plainFamilyName(font.family()), font.bold(), font.italic(),
                          font.pointSizeF(), font.underline(), font.strikeOut()});
    });
}

void QtDialogServices::selectPrinter(QWidget* owner, const PrinterListing& listing,
                                     Answer<std::optional<int>> answer) {
    auto* dialog = new SelectPrinterDialog(listing.names, owner);
    dialog->showStates(listing.states, listing.current, listing.note);
    // The result code is ignored, so chosenIndex() alone decides, after Cancel too. MainDialog
    // uses the index on its own list of queues, so it must follow the order of listing.names.
    openThen(dialog, [answer = std::move(answer)](SelectPrinterDialog* done, int) {
        answer(done->chosenIndex());
    });
}

void QtDialogServices::editJobOptions(QWidget* owner, const JobOptionModel& model,
                                      Answer<std::optional<JobOptionModel>> answer) {
    // The dialog edits a model of its own, which lives as long as the dialog.
    auto edited = std::make_shared<JobOptionModel>(model);
    auto* dialog = new JobPropertiesDialog(*edited, owner);
    // Holding the pointer here keeps the model alive until the connection goes with the dialog.
    // After Cancel the edits are dropped with it, and the caller's model was never touched.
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
        // The callback is optional, and calling an empty std::function would throw.
        if (closed)
            closed();
    });
}

void QtDialogServices::askQuestion(QWidget* owner, const QString& title, const QString& text,
                                   const QString& yes, const QString& no, Answer<bool> answer) {
    auto* box = new QMessageBox(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    QAbstractButton* yesButton = box->addButton(yes, QMessageBox::AcceptRole);
    QAbstractButton* noButton = box->addButton(no, QMessageBox::RejectRole);
    // Return and Escape both lead to "no", so agreeing takes a deliberate choice. The cast holds
    // because addButton() with a text creates a QPushButton.
    box->setDefaultButton(static_cast<QPushButton*>(noButton));
    box->setEscapeButton(noButton);
    // The clicked button is compared, since the result code of a box with buttons of its own does
    // not tell yes from no.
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
    // The button box only emits signals; without these connections neither button would end the
    // dialog, and no answer would come.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    form->addRow(buttons);
    (user.isEmpty() ? userField : passwordField)->setFocus();
    openThen(dialog, [userField, passwordField, answer = std::move(answer)](QDialog*, int result) {
        // Both fields are read before the password field is cleared. It is cleared after Cancel as
        // well, because the dialog lives on until the event loop deletes it.
        LoginAnswer typed{userField->text(), passwordField->text()};
        passwordField->clear();
        if (result != QDialog::Accepted)
            return answer(std::nullopt);
        answer(std::move(typed));
    });
}

}  // namespace quillet
