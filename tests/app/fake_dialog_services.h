// Scripted modal dialogs for the tests: each answer is queued beforehand, each call is
// recorded, and nothing ever waits for a user.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "app/dialog_services.h"
#include "printer/job_properties.h"

namespace quillet {

struct ShownMessage {
    MessageKind kind;
    QString title;
    QString text;
};

class FakeDialogServices : public DialogServices {
public:
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<FontChoice>> fonts;
    // Picks the entry to confirm from the names shown; nothing for Cancel.
    std::function<std::optional<int>(const QStringList&)> printerChoice;
    std::function<bool(JobOptionModel&)> jobOptionsEdit;
    std::deque<std::optional<LoginAnswer>> logins;
    // The question and preset user name of each login prompt.
    std::vector<std::pair<QString, QString>> loginsAsked;
    std::function<void()> onLogin;  // called as each login prompt opens
    // Answers to askQuestion in turn; the second answer (false) once they run out.
    std::deque<bool> answers;
    std::vector<ShownMessage> questions;

    std::vector<ShownMessage> messages;
    std::vector<FontChoice> fontPresets;
    std::vector<QString> fileFolders;  // the folder each file dialog opened on
    std::vector<QStringList> printerLists;
    int syntaxShown = 0;

    std::optional<QString> chooseFile(QWidget*, const QString& folder) override {
        fileFolders.push_back(folder);
        return next(files);
    }
    std::optional<FontChoice> chooseFont(QWidget*, const FontChoice& preset) override {
        fontPresets.push_back(preset);
        return next(fonts);
    }
    std::optional<int> selectPrinter(QWidget*, const QStringList& names) override {
        printerLists.push_back(names);
        return printerChoice ? printerChoice(names) : std::nullopt;
    }
    bool editJobOptions(QWidget*, JobOptionModel& model) override {
        return jobOptionsEdit ? jobOptionsEdit(model) : false;
    }
    void showSyntaxHelp(QWidget*) override { ++syntaxShown; }
    void showMessage(QWidget*, MessageKind kind, const QString& title,
                     const QString& text) override {
        messages.push_back({kind, title, text});
    }
    bool askQuestion(QWidget*, const QString& title, const QString& text, const QString&,
                     const QString&) override {
        questions.push_back({MessageKind::warning, title, text});
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<LoginAnswer> askLogin(QWidget*, const QString& question,
                                        const QString& user) override {
        loginsAsked.emplace_back(question, user);
        if (onLogin)
            onLogin();
        return next(logins);
    }

private:
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        if (answers.empty() || !answers.front().has_value()) {
            if (!answers.empty())
                answers.pop_front();
            return std::nullopt;
        }
        T answer = std::move(*answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace quillet
