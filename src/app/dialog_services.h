// The dialogs the main dialog opens, behind one interface: the program uses the Qt dialogs,
// the tests a scripted stand-in so nothing waits for a user. Every dialog opens and returns
// at once; its answer comes later through the callback, from the event loop, so a command
// never runs an event loop of its own and is never re-entered from inside one.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "printer/job_properties.h"

class QWidget;

namespace quillet {

struct FontChoice {
    QString family;
    bool bold = false;
    bool italic = false;
    double points = 0;  // 0: no size known yet
    bool underline = false;
    bool strikeOut = false;
    QString style{};  // the style to preselect; empty: the dialog's own choice
};

// What Select Printer shows: the queues' display names, each one's state ("stopped", "not
// accepting jobs"; empty when ready), the current queue's index (-1: none) and a note
// under the list (why only "Save as PDF" is there), empty for none.
struct PrinterListing {
    QStringList names;
    QStringList states;
    int current = -1;
    QString note;
};

enum class MessageKind { warning, error };

// What the user typed into the login prompt.
struct LoginAnswer {
    QString user;
    QString password;
};

template <typename T>
using Answer = std::function<void(T)>;

class DialogServices {
public:
    virtual ~DialogServices() = default;

    // An Open dialog on folder (the current directory when empty); the full path, or
    // nothing when cancelled.
    virtual void chooseFile(QWidget* owner, const QString& folder,
                            Answer<std::optional<QString>> answer) = 0;
    // The same, taking one file or several: their full paths in the order chosen.
    virtual void chooseFiles(QWidget* owner, const QString& folder,
                             Answer<std::optional<QStringList>> answer) {
        chooseFile(owner, folder, [answer = std::move(answer)](std::optional<QString> path) {
            answer(path ? std::optional<QStringList>(QStringList{*path}) : std::nullopt);
        });
    }
    // A Save dialog for a PDF, opened on suggested (a folder and a file name); the full path
    // chosen (the dialog itself asks before replacing a file), or nothing when cancelled.
    virtual void choosePdfFile(QWidget* owner, const QString& title, const QString& suggested,
                               Answer<std::optional<QString>> answer) = 0;
    // A dialog of scalable fonts preset to preset; the choice, or nothing when cancelled.
    virtual void chooseFont(QWidget* owner, const FontChoice& preset,
                            Answer<std::optional<FontChoice>> answer) = 0;
    // Select Printer (dialog 200) over the display names; the index confirmed, or nothing
    // when cancelled or confirmed without a selection.
    virtual void selectPrinter(QWidget* owner, const PrinterListing& listing,
                               Answer<std::optional<int>> answer) = 0;
    // The job properties of a queue, one control per option; the edited model, or nothing
    // when cancelled.
    virtual void editJobOptions(QWidget* owner, const JobOptionModel& model,
                                Answer<std::optional<JobOptionModel>> answer) = 0;
    // Information Field Syntax (dialog 300).
    virtual void showSyntaxHelp(QWidget* owner) = 0;
    // A message box with one OK button; closed (may be empty) runs once it is dismissed.
    virtual void showMessage(QWidget* owner, MessageKind kind, const QString& title,
                             const QString& text, std::function<void()> closed = {}) = 0;
    // A question with two answers; true when the first (yes) is chosen, false for the second
    // or when the box is closed.
    virtual void askQuestion(QWidget* owner, const QString& title, const QString& text,
                             const QString& yes, const QString& no, Answer<bool> answer) = 0;
    // Asks for a user name (preset to user) and a password on the GUI thread; nothing when
    // the user cancels.
    virtual void askLogin(QWidget* owner, const QString& question, const QString& user,
                          Answer<std::optional<LoginAnswer>> answer) = 0;
};

}  // namespace quillet
