// The real dialogs, each window-modal and opened without waiting: Qt's file, font and message
// dialogs, the login prompt, and dialogs 200 and 300.
#pragma once

#include <QCoreApplication>

#include "app/dialog_services.h"

namespace quillet {

// Fulfils the DialogServices interface with calls that return nothing: what the user chose goes to
// the callback passed in, so a caller has to carry on from that callback and not from the line
// after the call. Whatever the callback captures must stay valid until then.
class QtDialogServices : public DialogServices {
    // Gives the class a tr() without Q_OBJECT; the name here is the context its texts are looked
    // up under.
    Q_DECLARE_TR_FUNCTIONS(quillet::QtDialogServices)

public:
    void chooseFile(QWidget* owner, const QString& folder,
                    Answer<std::optional<QString>> answer) override;
    void chooseFiles(QWidget* owner, const QString& folder,
                     Answer<std::optional<QStringList>> answer) override;
    void choosePdfFile(QWidget* owner, const QString& title, const QString& suggested,
                       Answer<std::optional<QString>> answer) override;
    void chooseFont(QWidget* owner, const FontChoice& preset,
                    Answer<std::optional<FontChoice>> answer) override;
    void selectPrinter(QWidget* owner, const PrinterListing& listing,
                       Answer<std::optional<int>> answer) override;
    void editJobOptions(QWidget* owner, const JobOptionModel& model,
                        Answer<std::optional<JobOptionModel>> answer) override;
    void showSyntaxHelp(QWidget* owner) override;
    void showMessage(QWidget* owner, MessageKind kind, const QString& title, const QString& text,
                     std::function<void()> closed = {}) override;
    void askQuestion(QWidget* owner, const QString& title, const QString& text, const QString& yes,
                     const QString& no, Answer<bool> answer) override;
    // The answer may be called at most once: QtPasswordPrompt fulfils a promise from it, and a
    // second set_value would throw.
    void askLogin(QWidget* owner, const QString& question, const QString& user,
                  Answer<std::optional<LoginAnswer>> answer) override;
};

}  // namespace quillet
