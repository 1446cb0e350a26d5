// Dialog 100, "Quillet/2": the program's one window. Restores the profile when it opens,
// runs the commands of its buttons and saves the profile when it closes. The controls are
// addressed by their template ids.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/dialog_builder.h"
#include "app/dialog_services.h"
#include "base/cancel_token.h"
#include "device/print_device.h"
#include "print/autosize.h"
#include "print/job_request.h"
#include "print/job_runner.h"
#include "print/page_geometry.h"
#include "print/print_job.h"
#include "profile/file_history.h"
#include "records/app_state.h"

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;

namespace quillet {

class PreviewWindow;
class PrinterDevice;
class QtPasswordPrompt;

class MainDialog : public QDialog {
    Q_OBJECT
public:
    MainDialog(AppState& state, DialogServices& services, std::string profilePath,
               QWidget* parent = nullptr);
    ~MainDialog() override;

    QWidget* control(int controlId) const;
    // Runs a command as its button would; unknown ids are ignored.
    void command(int commandId);
    // The progress line below the controls; empty while no job runs.
    QString statusText() const;
    // The "More options" button in the row below the template's controls.
    QAbstractButton* moreOptionsButton() const { return moreOptions_; }
    // The "Preview" button beside it, and the window it opens (null until first opened).
    QAbstractButton* previewButton() const { return previewButton_; }
    // Shown once a job has saved a PDF: its menu opens the file or its folder.
    QAbstractButton* outputButton() const { return outputButton_; }
    PreviewWindow* previewWindow() const { return preview_; }
    // Opens the Preview window, as its button and Ctrl+P do.
    void openPreview();
    std::size_t runningJobs() const { return jobs_.running(); }
    // True while a Print! or AutoSize is having its file checked off the dialog's thread and
    // the answer has not been taken yet.
    bool checkingJob() const { return checksUnanswered_ > 0; }
    // For tests: the thread that checks a job's file calls hold before it starts, so a test
    // can keep the check running. Taken by the checks started after this call.
    void setCheckGate(std::function<void()> hold) { checkGate_ = std::move(hold); }
    // For tests: each job's thread calls hold before it starts its work, so a test can keep
    // a job running for as long as it needs. Taken by the jobs started after this call.
    void setJobGate(std::function<void()> hold) { jobGate_ = std::move(hold); }
    // For tests: Print!'s thread calls hold after it reports each printed page, so a test can
    // act while a job is surely in its printing pass. Taken by the jobs started after this call.
    void setPageGate(std::function<void()> hold) { pageGate_ = std::move(hold); }
    // Asks the running Print! and AutoSize to stop, as the status row's Cancel button does.
    void cancelJobs();
    // Puts path in the File field as if it had been chosen with the File button.
    void openFile(const QString& path);
    void openFiles(const QStringList& paths);
    // True while the chosen printer is still being asked for its forms.
    bool printerPending() const { return printerPending_; }

    // Takes a dropped file as if it had been chosen in the file dialog; several files are
    // printed as one document. False when the drop names no local file.
    bool takeDroppedFiles(const QStringList& paths);
    // The File field's context menu: the entry field's own, then the recent files.
    QMenu* createFileFieldMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does not end this dialog (only closing it does); it cancels the running jobs.
    void reject() override;

private:
    // Start-up and close.
    void restoreFromProfile();
    void applyFirstStartDefaults();
    void setUpDropsAndHints();
    void bottomFieldToggled();
    void shutDown();
    // Once no job runs: saves again when jobs ran meanwhile, and ends the dialog.
    void finishShutDown(bool jobsRan);
    void saveSettings(std::function<void()> then);

    // Commands (file_font_commands.cpp, printer_commands.cpp, job_commands.cpp).
    void chooseFile();
    void takeFile(const QString& path);
    // One file is taken as takeFile does; several make one document, the File field showing
    // "N files: first, ..." with the list on hover. The profile keeps the first.
    void takeFiles(const QStringList& paths);
    void showFilePath(const QString& path);
    void showFileFieldMenu(const QPoint& at);
    void chooseFont();
    void selectPrinter();
    void editJobProperties();
    void print();
    void autoSize();
    void startPrint(const JobSnapshot& snapshot);
    // The PDF destination's folder cannot be written (why): a Save dialog on the user's
    // documents folder, or the folder last saved to, then the job into the file chosen.
    void askWhereToSave(const JobSnapshot& snapshot, const std::string& why);
    void runPrint(const JobSnapshot& snapshot, std::unique_ptr<PrintDevice> device);
    void startAutoSize(const JobSnapshot& snapshot);
    void editListingOptions();
    bool checkChoices();
    // What the controls say a job prints with: the layout, the field texts, the font (at the
    // size the font record holds). Fails with "The Title field holds more than 255 bytes."
    // (or Bottom): those two are stored in 255 bytes. The File field has no limit here.
    Expected<JobSettings> settingsFromControls() const;
    // The File field's path, whole.
    std::string fileFromControls() const;
    // What the job builder is given: the settings, the path, the form, the margins' texts and
    // the queue's options.
    JobRequest jobRequest(const JobSettings& settings) const;
    // Print! and AutoSize: the captured layout and path are kept for the profile, the job is
    // built on checks_'s thread (the builder reads the file), and its plan comes back by a
    // queued call, which shows a refusal or asks the plan's questions, then runs then with
    // the job once every answer is yes. A plan is dropped when the same command was pressed
    // again meanwhile or the window is closing.
    void buildDialogJob(int commandId, JobRequest request, bool askMargins,
                        std::function<void(const JobSnapshot&)> then);
    void planBuilt(const JobRequest& request, Expected<JobPlan> built, JobRefusal refusedFor,
                   bool askMargins, std::function<void(const JobSnapshot&)> then);
    // The request of a Print! or AutoSize from the controls, kept for the profile; null after
    // saying which field text is too long.
    std::optional<JobRequest> captureJob();
    // Writes what the last Print! or AutoSize captured into the options record, which the
    // profile stores (the path cut to the record's 255 bytes).
    void keepCaptureInRecord();
    // The preview (preview_commands.cpp): what Print! would run, without asking anything.
    bool previewJob(JobRequest& request, QString& why);
    void watchLayoutSettings();
    void layoutSettingsChanged();
    void placeBeside(QWidget& window) const;
    MarginTexts marginFieldTexts() const;
    void setUpPrinter(bool showMargins);
    void printerSetUp(int generation, std::shared_ptr<PrinterDevice> device, const HCINFO& form,
                      bool showMargins);
    // problem: why the print server could not be asked, empty when it answered.
    void queuesListed(const std::vector<PRQINFO3>& queues, const std::string& problem);
    // A command that needs the printer's form, pressed while the printer is still being
    // asked: remembered (the latest one) and run when the answer comes.
    void runWhenPrinterAnswers(int commandId);
    // The job options of the queue, read off the dialog's thread, then shown.
    void showJobOptions(int generation, const Expected<JobOptionModel>& model);
    void jobOptionsEdited(int generation, const std::optional<JobOptionModel>& edited);
    Expected<std::unique_ptr<PrintDevice>> openJobDevice(const std::string& documentName,
                                                         const std::string& sourcePath);
    void showFontFields();
    void printFinished(const JobResult& result, const std::string& queueName);
    void autoSizeFinished(const AutoSizeResult& result);
    // On a job thread: asks on the GUI thread before a job of more sheets than the profile's
    // threshold; false when declined or when the job is cancelled meanwhile.
    bool confirmSheetsFromJob(int32_t sheets, int32_t threshold, const CancelToken& token);
    void askBigJob(int32_t sheets, Answer<bool> answer);
    void updateStatus();
    // Shows text whole in the status area (wrapped, the window growing for its lines).
    void setStatusText(const QString& text);
    void fitStatus();
    void keepDamagedProfile(const std::vector<std::string>& notes);

    QLineEdit* field(int controlId) const;
    QAbstractButton* button(int controlId) const;
    void showError(const QString& title, const QString& text, std::function<void()> closed = {});

    AppState& state_;
    DialogServices& services_;
    std::string profilePath_;
    ControlMap controls_;
    QLabel* status_ = nullptr;
    QString statusPlain_;  // what the status says, without the label's break hints
    int tableWidth_ = 0;   // the template's size, which the status row sits below
    int tableHeight_ = 0;
    int rowHeight_ = 0;  // one line of the status row
    QPushButton* cancelButton_ = nullptr;
    std::shared_ptr<CancelToken> printToken_;     // of the running Print!, else null
    std::shared_ptr<CancelToken> autoSizeToken_;  // of the running AutoSize, else null
    QAbstractButton* moreOptions_ = nullptr;
    QAbstractButton* previewButton_ = nullptr;
    PreviewWindow* preview_ = nullptr;
    QString printStatus_;
    QString autoSizeStatus_;
    QString profileStatus_;         // said once, until a job has something to say
    std::string profileKeepError_;  // a damaged profile that could not be kept: no save
    std::shared_ptr<PrinterDevice> printer_;
    int printerGeneration_ = 0;  // which set-up printer_ and currentForm come from
    bool printerPending_ = false;
    int commandAfterPrinter_ = 0;  // see runWhenPrinterAnswers; 0: none
    bool askingToClose_ = false;
    QString listingStatus_;  // while the server is asked for the queues or job options
    QString noteStatus_;     // a remark on the user's last action, until the next job starts
    QString lastSaveFolder_;
    QString savedPdf_;  // the PDF the last job wrote, until the next job starts
    QAbstractButton* outputButton_ = nullptr;
    QAction* openPdfAction_ = nullptr;
    QAction* showFolderAction_ = nullptr;  // where the Save dialog was last confirmed, for this run
    QString fieldStatus_;  // what the last Print!'s field texts hold that does not print
    FileHistory fileHistory_;
    std::shared_ptr<QtPasswordPrompt> passwordPrompt_;
    bool closing_ = false;
    std::function<void()> jobGate_;
    std::function<void()> pageGate_;
    int unreportedJobs_ = 0;  // started and not yet finished on this thread
    std::function<void()> checkGate_;
    int checksUnanswered_ = 0;
    QStringList documentFiles_;  // two or more files printed as one document, else empty
    int printChecks_ = 0;     // the latest Print!'s check; older answers are dropped
    int autoSizeChecks_ = 0;  // likewise for AutoSize
    // What the last Print! or AutoSize captured, for the profile.
    std::optional<std::pair<std::string, JobLayout>> lastCapture_;
    JobRunner checks_;  // the job builder's file checks, off the dialog's thread
    JobRunner setUps_;  // the print server's queries, off the dialog's thread
    JobRunner jobs_;    // last: its threads end before anything they report to goes
};

}  // namespace quillet
