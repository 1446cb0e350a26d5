// Print! and AutoSize: the checks, the captures, the size and the geometry on the dialog
// thread; the job itself on a thread of its own with its own copy of the records and its
// own device. Results come back through queued calls, so only the dialog thread touches
// widgets.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMetaObject>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/field_text.h"
#include "app/main_dialog.h"
#include "base/clock.h"
#include "device/missing_glyphs.h"
#include "print/autosize.h"
#include "print/margin_check.h"
#include "printer/job_options.h"
#include "printer/queue_list.h"

namespace quillet {

namespace {

const QString kPrintErrorTitle = QStringLiteral("Error - Print!");
const QString kAutoSizeErrorTitle = QStringLiteral("Error - AutoSize");
constexpr std::size_t kFieldTextLimit = 255;
constexpr auto kAnswerPoll = std::chrono::milliseconds(50);

}  // namespace

bool MainDialog::checkChoices() {
    const char* missing = missingArgument(state_.options);
    if (missing == nullptr)
        return true;
    services_.showMessage(this, MessageKind::warning, QString::fromUtf8(kMissingArgumentsTitle),
                          QString::fromUtf8(missing));
    return false;
}

std::optional<OptionsRecord> MainDialog::optionsFromControls(std::string& tooLong) const {
    struct TextCapture {
        int controlId;
        const char* name;
        char (&target)[256];
    };
    OptionsRecord captured = state_.options;
    const TextCapture texts[] = {{id::kFileField, "File", captured.fileName},
                                 {id::kTitleField, "Title", captured.titleSpec},
                                 {id::kBottomField, "Bottom", captured.bottomSpec}};
    for (const TextCapture& text : texts) {
        const std::optional<std::string> bytes =
            recordTextFromField(field(text.controlId)->text(), kFieldTextLimit);
        if (!bytes) {
            tooLong = text.name;
            return std::nullopt;
        }
        setFixedText(text.target, *bytes);
    }
    auto state = [this](int controlId) { return button(controlId)->isChecked() ? 1 : 0; };
    captured.oneSided = state(id::kOneSided);
    captured.twoSided = state(id::kTwoSided);
    captured.shadeTitle = state(id::kShadeTitle);
    captured.lineNumbers = state(id::kLineNumbers);
    captured.wrapLines = state(id::kWrapLines);
    captured.alternateMargins = state(id::kAlternateMargins);
    return captured;
}

bool MainDialog::captureOptions() {
    std::string tooLong;
    const std::optional<OptionsRecord> captured = optionsFromControls(tooLong);
    if (!captured) {
        showError(QStringLiteral("Error - Text too long"),
                  QStringLiteral("The %1 field holds more than 255 bytes. Please shorten it.")
                      .arg(QString::fromStdString(tooLong)));
        return false;
    }
    state_.options = *captured;
    return true;
}

MarginTexts MainDialog::marginFieldTexts() const {
    return MarginTexts{field(id::kTopMargin)->text().toStdString(),
                       field(id::kLeftMargin)->text().toStdString(),
                       field(id::kRightMargin)->text().toStdString(),
                       field(id::kBottomMargin)->text().toStdString()};
}

JobRequest MainDialog::jobRequest(const OptionsRecord& options) const {
    JobRequest request;
    request.path = std::string(fixedText(options.fileName));
    request.settings.layout = layoutFromRecord(options);
    request.settings.font = fontFromRecord(state_.fontinfo);
    request.settings.listing = state_.listing;
    request.settings.highlight = state_.highlight;
    request.form = state_.currentForm;
    request.margins = marginFieldTexts();
    if (state_.currentQueue)
        request.monochrome = decodeQueueJobOptions(*state_.currentQueue).monochrome;
    return request;
}

// The file is opened without waiting, so a FIFO or a device is refused at once. The command
// line refuses a binary file; here the user may still print it, but is asked first, with No
// the default. then runs with the job once every question is answered yes.
void MainDialog::buildDialogJob(bool askMargins, std::function<void(const JobSnapshot&)> then) {
    const JobRequest request = jobRequest(state_.options);
    JobRefusal refusedFor = JobRefusal::settings;
    Expected<JobPlan> built = buildJob(request, &refusedFor);
    if (!built) {
        if (refusedFor != JobRefusal::settings) {
            const QString shown = request.path.empty() ? QStringLiteral("(no file named)")
                                                       : fieldTextFromRecord(request.path);
            showError(QStringLiteral("Error - File"),
                      QStringLiteral("The file %1 cannot be opened: %2")
                          .arg(shown, QString::fromStdString(built.error())));
        } else {
            showError(QStringLiteral("Error - Margins"), QString::fromStdString(built.error()));
        }
        return;
    }
    auto plan = std::make_shared<JobPlan>(std::move(*built));
    // The questions answer later; the job takes what the dialog held when the command began.
    auto margins = [this, plan, askMargins, then] {
        if (!askMargins || !plan->asks(JobQuestion::marginsOutside))
            return then(plan->snapshot);
        services_.askQuestion(this, QStringLiteral("Warning - Margins"),
                              QString::fromStdString(marginsOutsideText(plan->marginsOutside)) +
                                  QStringLiteral(" Print anyway?"),
                              QStringLiteral("Yes"), QStringLiteral("No"),
                              [plan, then](bool yes) {
                                  if (yes)
                                      then(plan->snapshot);
                              });
    };
    if (!plan->asks(JobQuestion::binaryFile))
        return margins();
    const QString name =
        fieldTextFromRecord(std::filesystem::path(request.path).filename().string());
    services_.askQuestion(
        this, QStringLiteral("Binary file"),
        QStringLiteral("%1 looks like a binary file, not text. Print it anyway?").arg(name),
        QStringLiteral("Yes"), QStringLiteral("No"), [margins](bool yes) {
            if (yes)
                margins();
        });
}

void MainDialog::print() {
    if (printerPending_)
        return runWhenPrinterAnswers(id::kPrint);
    if (!checkChoices() || !captureOptions())
        return;
    const std::optional<int32_t> points =
        wholePointsFromSizeText(field(id::kSizeField)->text().toStdString());
    if (!points) {
        showError(kPrintErrorTitle,
                  QStringLiteral("The Size field must hold a positive number of points."));
        return;
    }
    state_.fontinfo.fxPointSize = *points * 65536;
    field(id::kSizeField)
        ->setText(QString::fromStdString(sizeFieldText(state_.fontinfo.fxPointSize)));

    buildDialogJob(true, [this](const JobSnapshot& snapshot) { startPrint(snapshot); });
}

void MainDialog::startPrint(const JobSnapshot& snapshot) {
    if (closing_)
        return;
    Expected<std::unique_ptr<PrintDevice>> device = openJobDevice(kDocumentName);
    if (!device) {
        showError(kPrintErrorTitle, QString::fromStdString(device.error()));
        return;
    }

    button(id::kPrint)->setEnabled(false);
    ++unreportedJobs_;
    auto token = std::make_shared<CancelToken>();
    printToken_ = token;
    const int32_t threshold = state_.bigJobSheets;
    const std::string queueName =
        state_.currentQueue ? queueDisplayName(*state_.currentQueue) : std::string();
    printStatus_ = QStringLiteral("Printing: starting");
    noteStatus_.clear();
    updateStatus();
    jobs_.start([this, snapshot = snapshot, token, threshold, queueName, gate = jobGate_,
                 pageGate = pageGate_,
                 device = std::shared_ptr<PrintDevice>(std::move(*device))]() mutable {
        if (gate)
            gate();
        const SystemClock clock;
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
        const JobOutcome outcome = runPrintJob(snapshot, *device, clock, control);
        device.reset();
        QMetaObject::invokeMethod(
            this, [this, outcome, queueName] { printFinished(outcome, queueName); },
            Qt::QueuedConnection);
    });
}

bool MainDialog::confirmSheetsFromJob(int32_t sheets, int32_t threshold, const CancelToken& token) {
    if (threshold <= 0 || sheets <= threshold)
        return true;
    // Shared, so an answer given after the job stopped waiting still has somewhere to go.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> result = answer->get_future();
    QMetaObject::invokeMethod(
        this,
        [this, sheets, answer] {
            askBigJob(sheets, [answer](bool yes) { answer->set_value(yes); });
        },
        Qt::QueuedConnection);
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

void MainDialog::askBigJob(int32_t sheets, Answer<bool> answer) {
    if (closing_ && printToken_ && printToken_->cancelled())
        return answer(false);
    services_.askQuestion(this, QStringLiteral("Print!"),
                          QString::fromStdString(bigJobQuestion(sheets)), QStringLiteral("Print"),
                          QStringLiteral("Cancel"), std::move(answer));
}

void MainDialog::printFinished(const JobOutcome& outcome, const std::string& queueName) {
    button(id::kPrint)->setEnabled(true);
    --unreportedJobs_;
    printToken_.reset();
    const bool failed = !outcome.ok && !outcome.cancelled;
    printStatus_ = failed ? QString() : QString::fromStdString(jobDoneText(outcome, queueName));
    // A file that grew while it printed: its counted part was printed, and the user is told.
    if (!failed && !outcome.notice.empty())
        printStatus_ = QString::fromStdString(outcome.notice) + QStringLiteral("; ") + printStatus_;
    // Characters printed as boxes are always said.
    if (const std::string missing = missingGlyphsSentence(outcome.spool.missingGlyphs);
        !failed && !missing.empty()) {
        printStatus_ += (printStatus_.isEmpty() ? QString() : QStringLiteral(". ")) +
                        QString::fromStdString(missing);
    }
    updateStatus();
    if (failed) {
        const std::string& error = outcome.error;
        showError(kPrintErrorTitle,
                  QStringLiteral("Printing failed: %1").arg(QString::fromStdString(error)));
    }
}

void MainDialog::autoSize() {
    if (printerPending_)
        return runWhenPrinterAnswers(id::kAutoSize);
    if (!checkChoices() || !captureOptions())
        return;
    buildDialogJob(false, [this](const JobSnapshot& snapshot) { startAutoSize(snapshot); });
}

void MainDialog::startAutoSize(const JobSnapshot& snapshot) {
    if (closing_)
        return;
    Expected<std::unique_ptr<PrintDevice>> device = openJobDevice("AutoSize");
    if (!device) {
        showError(kAutoSizeErrorTitle, QString::fromStdString(device.error()));
        return;
    }

    button(id::kAutoSize)->setEnabled(false);
    ++unreportedJobs_;
    auto token = std::make_shared<CancelToken>();
    autoSizeToken_ = token;
    autoSizeStatus_ = QStringLiteral("AutoSize: measuring the lines");
    updateStatus();
    jobs_.start([this, snapshot = snapshot, token, gate = jobGate_,
                 device = std::shared_ptr<PrintDevice>(std::move(*device))]() mutable {
        if (gate)
            gate();
        const AutoSizeOutcome outcome = runAutoSize(snapshot, *device, token.get());
        device.reset();
        QMetaObject::invokeMethod(
            this, [this, outcome] { autoSizeFinished(outcome); }, Qt::QueuedConnection);
    });
}

void MainDialog::autoSizeFinished(const AutoSizeOutcome& outcome) {
    button(id::kAutoSize)->setEnabled(true);
    --unreportedJobs_;
    autoSizeToken_.reset();
    // Cancelled: the size shown stays; a hard-to-read size gets a word.
    autoSizeStatus_ = outcome.cancelled ? QStringLiteral("AutoSize cancelled")
                      : outcome.ok      ? QString::fromStdString(autoSizeHint(outcome.points))
                                        : QString();
    updateStatus();
    if (outcome.cancelled)
        return;
    if (!outcome.ok) {
        showError(kAutoSizeErrorTitle, QString::fromStdString(outcome.error));
        return;
    }
    const int32_t points = outcome.points;
    state_.fontinfo.fxPointSize = points * 65536;
    field(id::kSizeField)
        ->setText(QString::fromStdString(sizeFieldText(state_.fontinfo.fxPointSize)));
}

}  // namespace quillet
