// The modal dialogs the main dialog opens, behind one interface: the program uses the Qt
// dialogs, the tests a scripted stand-in so nothing waits for a user.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace quillet {

struct JobOptionModel;

struct FontChoice {
    QString family;
    bool bold = false;
    bool italic = false;
    double points = 0;  // 0: no size known yet
    bool underline = false;
    bool strikeOut = false;
    QString style{};  // the style to preselect; empty: the dialog's own choice
};

enum class MessageKind { warning, error };

// What the user typed into the login prompt.
struct LoginAnswer {
    QString user;
    QString password;
};

class DialogServices {
public:
    virtual ~DialogServices() = default;

    // An Open dialog on folder (the current directory when empty); the full path, or
    // nothing when cancelled.
    virtual std::optional<QString> chooseFile(QWidget* owner, const QString& folder) = 0;
    // A dialog of scalable fonts preset to preset; the choice, or nothing when cancelled.
    virtual std::optional<FontChoice> chooseFont(QWidget* owner, const FontChoice& preset) = 0;
    // Select Printer (dialog 200) over the display names; the index confirmed, or nothing
    // when cancelled or confirmed without a selection.
    virtual std::optional<int> selectPrinter(QWidget* owner, const QStringList& names) = 0;
    // The job properties of a queue, one control per option; false when cancelled.
    virtual bool editJobOptions(QWidget* owner, JobOptionModel& model) = 0;
    // Information Field Syntax (dialog 300).
    virtual void showSyntaxHelp(QWidget* owner) = 0;
    // A message box with one OK button.
    virtual void showMessage(QWidget* owner, MessageKind kind, const QString& title,
                             const QString& text) = 0;
    // A question with two answers; true when the first (yes) is chosen, false for the second
    // or when the box is closed.
    virtual bool askQuestion(QWidget* owner, const QString& title, const QString& text,
                             const QString& yes, const QString& no) = 0;
    // Asks for a user name (preset to user) and a password on the GUI thread; nothing when
    // the user cancels.
    virtual std::optional<LoginAnswer> askLogin(QWidget* owner, const QString& question,
                                                const QString& user) = 0;
};

}  // namespace quillet
