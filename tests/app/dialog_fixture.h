// A main dialog on a profile in a temporary folder, driven through scripted dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "app/control_table.h"
#include "app/main_dialog.h"
#include "fake_dialog_services.h"
#include "records/app_state.h"

namespace quillet {

class DialogFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        open();
    }
    void TearDown() override { closeDialog(); }

    std::string path(const std::string& name) const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string profilePath() const { return path("QUILLET.INI"); }

    // A fresh program start on the same profile.
    void open() {
        closeDialog();
        state_ = std::make_unique<AppState>();
        dialog_ = std::make_unique<MainDialog>(*state_, services_, profilePath());
    }
    // Closes the window as its title bar does; true once it has finished closing, the jobs
    // it waits for included, which happens from the event loop.
    bool closeAndWait(int timeoutMs = 60000) {
        dialog_->close();
        return QTest::qWaitFor([this] { return dialog_->result() == QDialog::Accepted; },
                               timeoutMs);
    }
    void closeDialog() {
        if (dialog_)
            dialog_->close();
        dialog_.reset();
    }

    QLineEdit* field(int controlId) const {
        return static_cast<QLineEdit*>(dialog_->control(controlId));
    }
    QAbstractButton* button(int controlId) const {
        return static_cast<QAbstractButton*>(dialog_->control(controlId));
    }
    QString text(int controlId) const { return field(controlId)->text(); }
    void click(int controlId) { button(controlId)->click(); }
    // Print! or AutoSize: clicks, then takes the answer of the file's check, which runs off
    // the dialog's thread, so the refusal, the questions or the started job are there on
    // return. False when the check did not answer in time.
    bool press(int controlId, int timeoutMs = 60000) {
        click(controlId);
        return checked(timeoutMs);
    }
    // Runs the event loop until no file check is waiting to be taken.
    bool checked(int timeoutMs = 60000) {
        QDeadlineTimer deadline(timeoutMs);
        while (dialog_->checkingJob() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return !dialog_->checkingJob();
    }

    std::string writeFile(const std::string& name, const std::string& contents) {
        const std::string file = path(name);
        // The temporary stream is closed at the end of this statement, so the contents are written
        // before a test uses the path.
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

    // Lets the print server's answers come back (the queue list, the job options, the chosen
    // printer's set-up), which the dialog takes from the event loop; false when they did not.
    bool settle(int timeoutMs = 60000) {
        return QTest::qWaitFor(
            [this] {
                return button(id::kSelectPrinter)->isEnabled() &&
                       button(id::kJobProperties)->isEnabled() && !dialog_->printerPending();
            },
            timeoutMs);
    }

    // Select Printer confirming the entry shown as name.
    void selectPrinterNamed(const QString& name) {
        services_.printerChoice = [name](const QStringList& names) -> std::optional<int> {
            const int index = static_cast<int>(names.indexOf(name));
            if (index < 0)
                return std::nullopt;
            return index;
        };
        click(id::kSelectPrinter);
        ASSERT_TRUE(settle());
    }

    // A file, a font and the PDF destination chosen, as a user would before Print!.
    void chooseEverything(const std::string& file) {
        // Each answer is queued before the click that takes it, because an empty queue counts as
        // Cancel.
        services_.files.push_back(QString::fromStdString(file));
        click(id::kFileChoose);
        services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
        click(id::kFontChoose);
        selectPrinterNamed("Save as PDF");
    }

    // Members are destroyed in reverse order, so the dialog goes before the state and services it
    // uses, and the folder with the profile goes last.
    QTemporaryDir folder_;
    FakeDialogServices services_;
    std::unique_ptr<AppState> state_;
    std::unique_ptr<MainDialog> dialog_;
};

}  // namespace quillet
