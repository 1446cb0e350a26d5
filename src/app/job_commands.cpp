// Print! and AutoSize: the captures and the size on the dialog thread, the job builder's
// checks (which read the file) on a thread of their own; the job itself on a thread of its own with
// its own copy of the records and its own device. Results come back through queued calls, so only
// the dialog thread touches widgets.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/field_text.h"
#include "app/main_dialog.h"
#include "base/clock.h"
#include "base/translation.h"
#include "device/missing_glyphs.h"
#include "device/text_codec.h"
#include "fonts/font_library.h"
#include "print/autosize.h"
#include "print/margin_check.h"
#include "printer/job_device.h"
#include "printer/job_options.h"
#include "printer/pdf_printer_device.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"

namespace quillet {

namespace {

// Functions, not constants: the translation is loaded after static initialisation.
QString printErrorTitle() {
    return QCoreApplication::translate("quillet::MainDialog", "Error - Print!");
}
QString autoSizeErrorTitle() {
    return QCoreApplication::translate("quillet::MainDialog", "Error - AutoSize");
}
constexpr std::size_t kFieldTextLimit = 255;
constexpr auto kAnswerPoll = std::chrono::milliseconds(50);

}  // namespace

// Asks missingArgument whether a choice the command needs has not been made yet. On false the user
// has already been warned, so print and autoSize just return, before anything is captured.
bool MainDialog::checkChoices() {
    const char* missing = missingArgument(state_.options);
    if (missing == nullptr)
        return true;
    services_.showMessage(this, MessageKind::warning, QString::fromUtf8(_(kMissingArgumentsTitle)),
                          QString::fromUtf8(_(missing)));
    return false;
}

// Reads widgets and state_, so it has to run on the dialog thread. The result holds its own
// values, which lets the checks and the job go on while the user edits the dialog. The one failure
// it reports is a text field that is too long.
Expected<JobSettings> MainDialog::settingsFromControls() const {
    JobSettings settings;
    JobLayout& layout = settings.layout;
    // Ties a control to the layout string it fills. The target is a reference into
    // settings.layout, so assigning to it below writes straight into the result.
    struct TextCapture {
        int controlId;
        const char* name;
        std::string& target;
    };
    const TextCapture texts[] = {{id::kTitleField, "Title", layout.titleSpec},
                                 {id::kBottomField, "Bottom", layout.bottomSpec}};
    for (const TextCapture& text : texts) {
        // The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256
        // bytes and are refused, while 255 plain ASCII letters pass. Refusing, rather than
        // cutting, keeps a shortened title from being printed unnoticed.
        const std::optional<std::string> bytes =
            recordTextFromField(field(text.controlId)->text(), kFieldTextLimit);
        if (!bytes) {
            return Failure{tr("The %1 field holds more than 255 bytes.")
                               .arg(QString::fromUtf8(text.name))
                               .toStdString()};
        }
        text.target = *bytes;
    }
    auto ticked = [this](int controlId) { return button(controlId)->isChecked(); };
    layout.oneSided = ticked(id::kOneSided);
    layout.shadeTitle = ticked(id::kShadeTitle);
    layout.lineNumbers = ticked(id::kLineNumbers);
    layout.wrapLines = ticked(id::kWrapLines);
    layout.alternateMargins = ticked(id::kAlternateMargins);
    layout.bottomEnabled = ticked(id::kEnableBottom);
    // The size comes from the font record here, not from the Size field. AutoSize starts from it
    // as it is; print overwrites it in the request once it has read the field.
    settings.font = fontFromRecord(state_.fontinfo);
    settings.listing = state_.listing;
    settings.highlight = state_.highlight;
    return settings;
}

// Files taken as a document win over the text of the file field, and the first of them stands for
// the job. The field counts when that list is empty, and may itself be empty.
std::string MainDialog::fileFromControls() const {
    if (!documentFiles_.isEmpty())
        return documentFiles_.front().toStdString();
    return field(id::kFileField)->text().toStdString();
}

// Writes back what the last successful captureJob saw, not what the controls hold now. Edits made
// after that command therefore do not reach the record through here, and with no capture yet the
// record is left as it is.
void MainDialog::keepCaptureInRecord() {
    if (!lastCapture_)
        return;
    const auto& [path, layout] = *lastCapture_;
    OptionsRecord& options = state_.options;
    // The record holds 255 bytes of the path: whole characters only.
    setFixedText(options.fileName, path.substr(0, utf8SafePrefix(path, kFieldTextLimit)));
    // Both specs passed the 255-byte check in settingsFromControls, so unlike the path they need
    // no cutting first.
    setFixedText(options.titleSpec, layout.titleSpec);
    setFixedText(options.bottomSpec, layout.bottomSpec);
    // The record keeps the layout as two opposite flags. They are set together from one value, so
    // exactly one of them is 1.
    options.oneSided = layout.oneSided ? 1 : 0;
    options.twoSided = layout.oneSided ? 0 : 1;
    options.shadeTitle = layout.shadeTitle ? 1 : 0;
    options.lineNumbers = layout.lineNumbers ? 1 : 0;
    options.wrapLines = layout.wrapLines ? 1 : 0;
    options.alternateMargins = layout.alternateMargins ? 1 : 0;
}

// The margins travel as typed. A bad one is not caught here but comes back as a settings refusal
// from buildJob, which planBuilt shows under the Margins title.
MarginTexts MainDialog::marginFieldTexts() const {
    return MarginTexts{field(id::kTopMargin)->text().toStdString(),
                       field(id::kLeftMargin)->text().toStdString(),
                       field(id::kRightMargin)->text().toStdString(),
                       field(id::kBottomMargin)->text().toStdString()};
}

// Gathers what the job builder needs while still on the dialog thread, because buildJob runs on
// another thread and must not touch the widgets or state_.
JobRequest MainDialog::jobRequest(const JobSettings& settings) const {
    JobRequest request;
    request.path = fileFromControls();
    request.settings = settings;
    request.form = state_.currentForm;
    request.margins = marginFieldTexts();
    // Stays empty when the path came from the file field; otherwise its first entry is the same
    // file as request.path.
    for (const QString& file : documentFiles_)
        request.files.push_back(file.toStdString());
    // Without a queue the request keeps its default colour and duplex settings. The printer test
    // that follows can turn monochrome on but not off, so a queue option that asks for black
    // survives it.
    if (state_.currentQueue) {
        const QueueJobOptions options = decodeQueueJobOptions(*state_.currentQueue);
        request.monochrome = options.monochrome;
        request.duplex = options.duplex;
    }
    // A queue that prints in black by default stores no colour mode of its own.
    if (printer_ && printer_->printsMonochrome())
        request.monochrome = true;
    return request;
}

// Runs buildJob on the checks thread and brings the plan back to the dialog thread. Print and
// AutoSize number their checks separately, so a new press outdates the earlier check of the same
// command alone. If Print is pressed twice from zero, the checks are 1 and 2; when 1 answers, the
// counter holds 2 and its plan is dropped.
void MainDialog::buildDialogJob(int commandId, JobRequest request, bool askMargins,
                                std::function<void(const JobSnapshot&)> then) {
    int& latest = commandId == id::kPrint ? printChecks_ : autoSizeChecks_;
    const int generation = ++latest;
    ++checksUnanswered_;
    // The request and the continuation are moved along from lambda to lambda, hence mutable. The
    // gate is copied in here, so the worker does not read the member checkGate_.
    checks_.start([this, commandId, generation, request = std::move(request), askMargins,
                   then = std::move(then), gate = checkGate_]() mutable {
        if (gate)
            gate();
        // Counts as a settings refusal unless buildJob says otherwise.
        JobRefusal refusedFor = JobRefusal::settings;
        Expected<JobPlan> built = buildJob(request, &refusedFor);
        QMetaObject::invokeMethod(
            this,
            [this, commandId, generation, request = std::move(request), askMargins,
             then = std::move(then), built = std::move(built), refusedFor]() mutable {
                // Lowered before the test for an outdated answer. After the early return the count
                // would stay raised for good, once for each dropped check.
                --checksUnanswered_;
                // Read again at the time of the answer: a later press may have raised the counter
                // since this check began.
                const int latest = commandId == id::kPrint ? printChecks_ : autoSizeChecks_;
                if (closing_ || generation != latest)
                    return;
                planBuilt(request, std::move(built), refusedFor, askMargins, std::move(then));
            },
            Qt::QueuedConnection);
    });
}

// The command line refuses a binary file; here the user may still print it, but is asked
// first, with No the default.
void MainDialog::planBuilt(const JobRequest& request, Expected<JobPlan> built,
                           JobRefusal refusedFor, bool askMargins,
                           std::function<void(const JobSnapshot&)> then) {
    // Any refusal that is not about the settings is reported as a file that cannot be opened.
    if (!built) {
        if (refusedFor != JobRefusal::settings) {
            const QString shown =
                request.path.empty() ? tr("(no file named)") : fieldTextFromRecord(request.path);
            showError(tr("Error - File"), tr("The file %1 cannot be opened: %2")
                                              .arg(shown, QString::fromStdString(built.error())));
        } else {
            showError(tr("Error - Margins"), QString::fromStdString(built.error()));
        }
        return;
    }
    // Shared because the questions below answer after this function has returned; the callbacks
    // keep the plan alive until the last of them is gone.
    auto plan = std::make_shared<JobPlan>(std::move(*built));
    // The questions answer later; the job takes what the dialog held when the command began.
    auto margins = [this, plan, askMargins, then] {
        // AutoSize passes askMargins as false and goes straight on, since it puts nothing on
        // paper.
        if (!askMargins || !plan->asks(JobQuestion::marginsOutside))
            return then(plan->snapshot);
        services_.askQuestion(
            this, tr("Warning - Margins"),
            QString::fromStdString(marginsOutsideText(plan->marginsOutside)) + tr(" Print anyway?"),
            tr("Yes"), tr("No"), [plan, then](bool yes) {
                // No simply ends the command. The button is not disabled and no job is counted
                // until the continuation runs, so there is nothing to undo.
                if (yes)
                    then(plan->snapshot);
            });
    };
    // The binary question comes first and leads to the margins question on Yes. A binary file with
    // margins outside the printable area thus needs two Yes answers before Print goes on.
    if (!plan->asks(JobQuestion::binaryFile))
        return margins();
    const QString name =
        fieldTextFromRecord(std::filesystem::path(request.path).filename().string());
    services_.askQuestion(this, tr("Binary file"),
                          tr("%1 looks like a binary file, not text. Print it anyway?").arg(name),
                          tr("Yes"), tr("No"), [margins](bool yes) {
                              if (yes)
                                  margins();
                          });
}

// The controls are captured now; the job is what they held when the button was pressed.
std::optional<JobRequest> MainDialog::captureJob() {
    Expected<JobSettings> settings = settingsFromControls();
    if (!settings) {
        showError(tr("Error - Text too long"),
                  QString::fromStdString(settings.error()) + tr(" Please shorten it."));
        return std::nullopt;
    }
    JobRequest request = jobRequest(*settings);
    // Set after the settings were accepted, so a refused capture leaves the previous one for
    // keepCaptureInRecord.
    lastCapture_.emplace(request.path, request.settings.layout);
    return request;
}

// Checks what can be checked at once, captures the controls, then hands over to buildDialogJob.
// The rest happens in later calls: planBuilt, startPrint and runPrint, and printFinished at the
// end.
void MainDialog::print() {
    // Nothing is captured while the printer is still being asked; the command is put off by its
    // id, so the controls are read when it is run again.
    if (printerPending_)
        return runWhenPrinterAnswers(id::kPrint);
    if (!checkChoices())
        return;
    std::optional<JobRequest> request = captureJob();
    if (!request)
        return;
    const std::optional<int32_t> points =
        wholePointsFromSizeText(field(id::kSizeField)->text().toStdString());
    if (!points) {
        showError(printErrorTitle(), tr("The Size field must hold a positive number of points."));
        return;
    }
    // Sizes are 16.16 fixed point: 12 points become 12 * 65536 = 786432. The request was captured
    // before this line with the old size, so the new one has to be put into it as well.
    state_.fontinfo.fxPointSize = *points * 65536;
    request->settings.font.pointSize = state_.fontinfo.fxPointSize;
    // The job prints the fields as they are parsed; the user is told what will not print.
    fieldStatus_ = QString::fromStdString(fieldWarningsText(request->settings.layout));
    updateStatus();
    // Shows the size as it was understood, in the same form the other commands use.
    field(id::kSizeField)
        ->setText(QString::fromStdString(sizeFieldText(state_.fontinfo.fxPointSize)));
    buildDialogJob(id::kPrint, std::move(*request), true,
                   [this](const JobSnapshot& snapshot) { startPrint(snapshot); });
}

// Runs after the checks and perhaps after questions, so the window may have begun to close in
// between; hence the test before a device is opened.
void MainDialog::startPrint(const JobSnapshot& snapshot) {
    if (closing_)
        return;
    // Saving beside a file in a folder the user cannot write (a system header, a log) is a
    // question of where, not an error.
    if (state_.currentQueue && isPdfQueue(*state_.currentQueue)) {
        // The folder is tested before the device is opened, so the user gets a Save dialog instead
        // of a failed job.
        const std::string folder = pdfOutputFolder(*state_.currentQueue, snapshot.path);
        if (const std::string why = unwritableFolderReason(folder); !why.empty())
            return askWhereToSave(snapshot, why);
    }
    Expected<std::unique_ptr<PrintDevice>> device = openJobDevice(kDocumentName, snapshot.path);
    if (!device) {
        showError(printErrorTitle(), QString::fromStdString(device.error()));
        return;
    }
    runPrint(snapshot, std::move(*device));
}

// Offers a folder in this order: the one last saved to, the Documents folder, the home folder. The
// printing goes on from the answer, with the same snapshot.
void MainDialog::askWhereToSave(const JobSnapshot& snapshot, const std::string& why) {
    QString folder = lastSaveFolder_;
    // The remembered folder may have been removed since, so it is tested again each time.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // Only the last extension is replaced: "stdio.h" gives "stdio.pdf" and "notes.tar.gz" gives
    // "notes.tar.pdf".
    const QString name =
        QString::fromStdString(std::filesystem::path(snapshot.path).stem().string() + ".pdf");
    const QString reason = QString::fromStdString(why);
    services_.choosePdfFile(
        this, tr("Save as PDF (%1)").arg(reason), QDir(folder).filePath(name),
        [this, snapshot, reason](std::optional<QString> chosen) {
            if (closing_)
                return;
            if (!chosen) {
                noteStatus_ = QStringLiteral(
                                  "Not saved: %1. Print! again to choose another "
                                  "folder, or set one in Job Properties.")
                                  .arg(reason);
                updateStatus();
                return;
            }
            // Remembered before the device is opened, so the next Save dialog starts here even if
            // opening this file fails.
            lastSaveFolder_ = QFileInfo(*chosen).absolutePath();
            // The Save dialog asked before replacing a file, so the one chosen is written.
            Expected<std::unique_ptr<PrintDevice>> device =
                openPdfFileDevice(state_.currentForm, std::make_shared<FontLibrary>(),
                                  chosen->toStdString(), true, documentTitleFor(snapshot.path));
            if (!device) {
                showError(printErrorTitle(), QString::fromStdString(device.error()));
                return;
            }
            runPrint(snapshot, std::move(*device));
        });
}

// Takes over the device and starts the job. Print stays disabled and the job stays counted until
// printFinished, which must therefore be reached on the worker's every way out.
void MainDialog::runPrint(const JobSnapshot& snapshot, std::unique_ptr<PrintDevice> device) {
    button(id::kPrint)->setEnabled(false);
    ++unreportedJobs_;
    // Held by both the dialog and the job: the dialog cancels through printToken_, and the job's
    // own share stays valid after printFinished has reset that member.
    auto token = std::make_shared<CancelToken>();
    printToken_ = token;
    // Copied for the worker, which must not read state_. The job is also reported under the queue
    // it was started on, even if another is selected meanwhile.
    const int32_t threshold = state_.bigJobSheets;
    const std::string queueName =
        state_.currentQueue ? queueDisplayName(*state_.currentQueue) : std::string();
    printStatus_ = tr("Printing: starting");
    savedPdf_.clear();
    noteStatus_.clear();
    updateStatus();
    // The device moves into a shared_ptr because a lambda holding a unique_ptr cannot be copied,
    // as a std::function requires.
    jobs_.start([this, snapshot = snapshot, token, threshold, queueName, gate = jobGate_,
                 pageGate = pageGate_,
                 device = std::shared_ptr<PrintDevice>(std::move(device))]() mutable {
        if (gate)
            gate();
        const SystemClock clock;
        // Called on the job's thread. The text is made there and posted by value, so the step need
        // not outlive the call.
        auto progress = [this, &pageGate](const JobProgress& step) {
            const QString text = QString::fromStdString(progressText(step));
            QMetaObject::invokeMethod(
                this,
                [this, text] {
                    printStatus_ = text;
                    updateStatus();
                },
                Qt::QueuedConnection);
            if (pageGate && step.phase == JobProgress::Phase::printing)
                pageGate();
        };
        JobControl control{progress, token.get(), {}, {}};
        control.checkSheets = [this, threshold, &token](int32_t sheets) {
            return confirmSheetsFromJob(sheets, threshold, *token);
        };
        const JobResult result = runPrintJob(snapshot, *device, clock, control);
        // Gives up the job's hold on the device before the result is posted, so that printFinished
        // does not run while this thread still has it.
        device.reset();
        QMetaObject::invokeMethod(
            this, [this, result, queueName] { printFinished(result, queueName); },
            Qt::QueuedConnection);
    });
}

// Called on the job's thread, which waits here for the user. A threshold of zero or less turns the
// question off. With a threshold of 50, a job of 50 sheets prints unasked and one of 51 asks.
bool MainDialog::confirmSheetsFromJob(int32_t sheets, int32_t threshold, const CancelToken& token) {
    if (threshold <= 0 || sheets <= threshold)
        return true;
    // Shared, so an answer given after the job stopped waiting still has somewhere to go.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    QMetaObject::invokeMethod(
        this,
        [this, sheets, answer] {
            // The answer may be given once: a second set_value on the same promise throws.
            askBigJob(sheets, [answer](bool yes) { answer->set_value(yes); });
        },
        Qt::QueuedConnection);
    // Waits in steps of 50 ms to look at the token in between. One plain wait would keep a
    // cancelled job stuck behind a question nobody has answered.
    while (result.wait_for(kAnswerPoll) != std::future_status::ready) {
        if (token.cancelled())
            return false;
    }
    try {
        return result.get();
    } catch (const std::future_error&) {
        return false;  // the question went with the window, unanswered
    }
}

// When the window is closing and the job is already cancelled, the answer is No without a
// question. A job that is not cancelled still gets its question, even during closing.
void MainDialog::askBigJob(int32_t sheets, Answer<bool> answer) {
    if (closing_ && printToken_ && printToken_->cancelled())
        return answer(false);
    services_.askQuestion(this, tr("Print!"), QString::fromStdString(bigJobQuestion(sheets)),
                          tr("Print"), tr("Cancel"), std::move(answer));
}

// Undoes what runPrint set up, before any return, so a failed job also frees the button and the
// count. It then builds the status line: notice first, then the outcome, the overlap and the
// missing characters.
void MainDialog::printFinished(const JobResult& result, const std::string& queueName) {
    button(id::kPrint)->setEnabled(true);
    --unreportedJobs_;
    printToken_.reset();
    if (result.failed()) {
        printStatus_.clear();
        updateStatus();
        showError(printErrorTitle(),
                  tr("Printing failed: %1").arg(QString::fromStdString(result.error())));
        return;
    }
    const JobReport& report = *result;
    printStatus_ = QString::fromStdString(jobDoneText(result, queueName));
    // runPrint emptied savedPdf_, so it stays empty for a cancelled job or one that wrote no file.
    // The two actions get their targets here, as file URLs.
    if (!result.cancelled() && !report.spool.outputPath.empty()) {
        savedPdf_ = QFileInfo(QString::fromStdString(report.spool.outputPath)).absoluteFilePath();
        openPdfAction_->setData(QUrl::fromLocalFile(savedPdf_));
        showFolderAction_->setData(QUrl::fromLocalFile(QFileInfo(savedPdf_).absolutePath()));
    }
    // A file that grew while it printed: its counted part was printed, and the user is told.
    if (!report.notice.empty())
        printStatus_ = QString::fromStdString(report.notice) + QStringLiteral("; ") + printStatus_;
    if (!report.fieldOverlap.empty()) {
        QString overlap = QString::fromStdString(report.fieldOverlap);
        // Safe to index: the text was just found not to be empty. The capital is needed because it
        // now starts a sentence.
        overlap[0] = overlap[0].toUpper();
        printStatus_ += QStringLiteral(". ") + overlap;
    }
    // Characters printed as boxes are always said.
    if (const std::string missing = missingGlyphsSentence(report.spool.missingGlyphs);
        !missing.empty()) {
        printStatus_ += (printStatus_.isEmpty() ? QString() : QStringLiteral(". ")) +
                        QString::fromStdString(missing);
    }
    updateStatus();
}

// Same path as print up to the plan, but the Size field is not read: the point size is what this
// command is to find.
void MainDialog::autoSize() {
    if (printerPending_)
        return runWhenPrinterAnswers(id::kAutoSize);
    if (!checkChoices())
        return;
    std::optional<JobRequest> request = captureJob();
    if (!request)
        return;
    buildDialogJob(id::kAutoSize, std::move(*request), false,
                   [this](const JobSnapshot& snapshot) { startAutoSize(snapshot); });
}

void MainDialog::startAutoSize(const JobSnapshot& snapshot) {
    if (closing_)
        return;
    // Opened before the button is disabled and the job counted, so a failure can return with
    // nothing to restore.
    Expected<std::unique_ptr<PrintDevice>> device = openJobDevice("AutoSize", snapshot.path);
    if (!device) {
        showError(autoSizeErrorTitle(), QString::fromStdString(device.error()));
        return;
    }

    button(id::kAutoSize)->setEnabled(false);
    ++unreportedJobs_;
    auto token = std::make_shared<CancelToken>();
    // A token of its own, apart from printToken_, so cancelling one command does not stop the
    // other.
    autoSizeToken_ = token;
    autoSizeStatus_ = tr("AutoSize: measuring the lines");
    updateStatus();
    jobs_.start([this, snapshot = snapshot, token, gate = jobGate_,
                 device = std::shared_ptr<PrintDevice>(std::move(*device))]() mutable {
        if (gate)
            gate();
        const AutoSizeResult result = runAutoSize(snapshot, *device, token.get());
        device.reset();
        QMetaObject::invokeMethod(
            this, [this, result] { autoSizeFinished(result); }, Qt::QueuedConnection);
    });
}

void MainDialog::autoSizeFinished(const AutoSizeResult& result) {
    button(id::kAutoSize)->setEnabled(true);
    --unreportedJobs_;
    autoSizeToken_.reset();
    // Cancelled: the size shown stays; a hard-to-read size gets a word.
    autoSizeStatus_ = result.cancelled() ? tr("AutoSize cancelled")
                      : result.ok()      ? QString::fromStdString(autoSizeHint(*result))
                                         : QString();
    updateStatus();
    // Cancelled is dealt with before failed, so a cancelled run shows its status text and no error
    // box.
    if (result.cancelled())
        return;
    if (result.failed()) {
        showError(autoSizeErrorTitle(), QString::fromStdString(result.error()));
        return;
    }
    const int32_t points = *result;
    // Captures by value because the question's callback keeps a copy and may run it long after
    // this function has returned. Record and field change together here; 9 points are stored as
    // 589824.
    auto take = [this, points] {
        state_.fontinfo.fxPointSize = points * 65536;
        field(id::kSizeField)
            ->setText(QString::fromStdString(sizeFieldText(state_.fontinfo.fxPointSize)));
    };
    // A readable size is taken without asking, even while the window is closing.
    if (points >= kSmallestReadablePoints)
        return take();
    if (closing_)
        return;  // nobody left to ask: the size the user typed stays
    // A size nobody can read is the user's call, not AutoSize's.
    const QString size = QString::fromStdString(groupedNumber(points));
    services_.askQuestion(
        this, tr("AutoSize"),
        tr("The longest line fits only at %1 %2, which is hard to read. Wrap lines or "
           "one page per sheet keep the text larger. Set the Size to %1 anyway?")
            .arg(size, points == 1 ? QStringLiteral("point") : QStringLiteral("points")),
        tr("Set %1 %2").arg(size, points == 1 ? QStringLiteral("point") : QStringLiteral("points")),
        tr("Keep the size"), [this, take, points](bool yes) {
            // Tested before the answer is looked at, so a Yes that arrives during closing changes
            // nothing.
            if (closing_)
                return;
            if (yes)
                return take();
            // The record and the field still hold the old size; the status line is where the user
            // learns what was found.
            autoSizeStatus_ =
                tr("AutoSize found %1; the Size was kept")
                    .arg(QString::fromStdString(groupedNumber(points) +
                                                (points == 1 ? " point" : " points")));
            updateStatus();
        });
}

}  // namespace quillet
