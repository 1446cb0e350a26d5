// Scripted dialogs for the tests: each answer is queued beforehand, each call is recorded,
// and nothing ever waits for a user. A dialog answers as it opens, or, with deferAnswers,
// only when the test calls answerNext(), as a real one answers from the event loop.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <utility>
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
    // Answers of the file dialog taking several files; while empty, files answers it.
    std::deque<std::optional<QStringList>> fileLists;
    std::deque<std::optional<FontChoice>> fonts;
    std::deque<std::optional<QString>> pdfFiles;
    std::vector<QString> pdfSuggestions;  // what each Save dialog was opened on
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
    // The two buttons' texts of each question, yes first.
    std::vector<std::pair<QString, QString>> questionButtons;

    std::vector<ShownMessage> messages;
    std::vector<FontChoice> fontPresets;
    std::vector<QString> fileFolders;  // the folder each file dialog opened on
    std::vector<QStringList> printerLists;
    std::vector<PrinterListing> printerListings;
    int syntaxShown = 0;

    // Set: each answer waits in pending until answerNext().
    bool deferAnswers = false;
    std::deque<std::function<void()>> pending;

    // Gives the oldest dialog still open its scripted answer; false when none is open.
    bool answerNext() {
        if (pending.empty())
            return false;
        std::function<void()> answer = std::move(pending.front());
        pending.pop_front();
        answer();
        return true;
    }

    void chooseFile(QWidget*, const QString& folder,
                    Answer<std::optional<QString>> answer) override {
        fileFolders.push_back(folder);
        reply([this, answer] { answer(next(files)); });
    }
    void chooseFiles(QWidget* owner, const QString& folder,
                     Answer<std::optional<QStringList>> answer) override {
        if (fileLists.empty())
            return DialogServices::chooseFiles(owner, folder, std::move(answer));
        fileFolders.push_back(folder);
        reply([this, answer] { answer(next(fileLists)); });
    }
    void choosePdfFile(QWidget*, const QString&, const QString& suggested,
                       Answer<std::optional<QString>> answer) override {
        pdfSuggestions.push_back(suggested);
        reply([this, answer] { answer(next(pdfFiles)); });
    }
    void chooseFont(QWidget*, const FontChoice& preset,
                    Answer<std::optional<FontChoice>> answer) override {
        fontPresets.push_back(preset);
        reply([this, answer] { answer(next(fonts)); });
    }
    void selectPrinter(QWidget*, const PrinterListing& listing,
                       Answer<std::optional<int>> answer) override {
        const QStringList& names = listing.names;
        printerLists.push_back(names);
        printerListings.push_back(listing);
        reply(
            [this, names, answer] { answer(printerChoice ? printerChoice(names) : std::nullopt); });
    }
    void editJobOptions(QWidget*, const JobOptionModel& model,
                        Answer<std::optional<JobOptionModel>> answer) override {
        reply([this, model = JobOptionModel(model), answer]() mutable {
            if (jobOptionsEdit && jobOptionsEdit(model))
                return answer(std::move(model));
            answer(std::nullopt);
        });
    }
    void showSyntaxHelp(QWidget*) override { ++syntaxShown; }
    void showMessage(QWidget*, MessageKind kind, const QString& title, const QString& text,
                     std::function<void()> closed) override {
        messages.push_back({kind, title, text});
        if (closed)
            reply(std::move(closed));
    }
    void askQuestion(QWidget*, const QString& title, const QString& text, const QString& yes,
                     const QString& no, Answer<bool> answer) override {
        questions.push_back({MessageKind::warning, title, text});
        questionButtons.emplace_back(yes, no);
        reply([this, answer] {
            if (answers.empty())
                return answer(false);
            const bool yes = answers.front();
            answers.pop_front();
            answer(yes);
        });
    }
    void askLogin(QWidget*, const QString& question, const QString& user,
                  Answer<std::optional<LoginAnswer>> answer) override {
        loginsAsked.emplace_back(question, user);
        if (onLogin)
            onLogin();
        reply([this, answer] { answer(next(logins)); });
    }

private:
    void reply(std::function<void()> answer) {
        if (deferAnswers)
            pending.push_back(std::move(answer));
        else
            answer();
    }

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
