// The real modal dialogs: Qt's file, font, message and input dialogs and dialogs 200 and 300.
#pragma once

#include "app/dialog_services.h"

namespace quillet {

// Keeps no state between calls, so one object can serve several owner windows. Each call blocks
// until its dialog closes.
class QtDialogServices : public DialogServices {
public:
    // An empty or missing folder starts in the current directory.
    std::optional<QString> chooseFile(QWidget* owner, const QString& folder) override;
    std::optional<FontChoice> chooseFont(QWidget* owner, const FontChoice& preset) override;
    std::optional<int> selectPrinter(QWidget* owner, const QStringList& names) override;
    bool editJobOptions(QWidget* owner, JobOptionModel& model) override;
    void showSyntaxHelp(QWidget* owner) override;
    void showMessage(QWidget* owner, MessageKind kind, const QString& title,
                     const QString& text) override;
    // yes and no are the button texts; true comes back only for a click on the yes button.
    bool askQuestion(QWidget* owner, const QString& title, const QString& text, const QString& yes,
                     const QString& no) override;
    std::optional<LoginAnswer> askLogin(QWidget* owner, const QString& question,
                                        const QString& user) override;
};

}  // namespace quillet
