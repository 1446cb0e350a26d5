// Select Printer and Job Properties: choosing the queue and editing its job options, then
// setting up its device, its current form and the printer's minimum margins.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <utility>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/main_dialog.h"
#include "app/qt_password_prompt.h"
#include "base/translation.h"
#include "device/gpi_types.h"
#include "fonts/font_library.h"
#include "printer/forms.h"
#include "printer/job_properties.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"
#include "printer/queue_texts.h"

namespace quillet {

// The print server is asked on a thread of its own, so a slow or frozen server never keeps
// the dialog from the user: at start, and after another printer or other job properties.
// Meanwhile the Printer field already names the queue and the commands that need its form
// wait for the answer (runWhenPrinterAnswers).
void MainDialog::setUpPrinter(bool showMargins) {
    field(id::kPrinterField)
        ->setText(QString::fromStdString(queueDisplayName(*state_.currentQueue)));
    state_.options.printerChosen = 1;
    printerPending_ = true;
    // A query still running is for a queue or options no longer chosen.
    const int generation = ++printerGeneration_;
    setUps_.start([this, generation, showMargins, queue = *state_.currentQueue,
                   form = state_.currentForm, prompt = passwordPrompt_]() mutable {
        std::shared_ptr<PrinterDevice> device = PrinterDevice::openPrinterDevice(queue, prompt);
        queryCurrentForm(*device, form);
        QMetaObject::invokeMethod(
            this,
            [this, generation, device, form, showMargins] {
                printerSetUp(generation, device, form, showMargins);
            },
            Qt::QueuedConnection);
    });
    layoutSettingsChanged();
}

void MainDialog::printerSetUp(int generation, std::shared_ptr<PrinterDevice> device,
                              const HCINFO& form, bool showMargins) {
    if (generation != printerGeneration_)
        return;
    printer_ = std::move(device);
    state_.currentForm = form;
    printerPending_ = false;
    if (showMargins) {
        const MarginFieldTexts margins = showPrinterMargins(state_.currentForm);
        field(id::kLeftMargin)->setText(QString::fromStdString(margins.left));
        field(id::kRightMargin)->setText(QString::fromStdString(margins.right));
        field(id::kTopMargin)->setText(QString::fromStdString(margins.top));
        field(id::kBottomMargin)->setText(QString::fromStdString(margins.bottom));
    }
    layoutSettingsChanged();
    const int waiting = std::exchange(commandAfterPrinter_, 0);
    if (waiting != 0)
        noteStatus_.clear();
    updateStatus();
    if (waiting != 0)
        command(waiting);
}

// The commands that need the printer's form never wait for the start-up query; the one
// pressed last runs when it answers (the query is bounded by the server timeout).
void MainDialog::runWhenPrinterAnswers(int commandId) {
    commandAfterPrinter_ = commandId;
    noteStatus_ = tr("Waiting for the printer to answer...");
    updateStatus();
}

// The queues are listed on a thread of their own (the server may be slow to answer);
// Select Printer opens with the list when it comes, and cannot be pressed meanwhile.
void MainDialog::selectPrinter() {
    button(id::kSelectPrinter)->setEnabled(false);
    listingStatus_ = tr("Listing the printers...");
    updateStatus();
    setUps_.start([this] {
        std::string problem;
        std::vector<PRQINFO3> queues = enumerateQueues(&problem);
        sortQueues(queues);
        QMetaObject::invokeMethod(
            this,
            [this, queues = std::move(queues), problem = std::move(problem)] {
                queuesListed(queues, problem);
            },
            Qt::QueuedConnection);
    });
}

void MainDialog::queuesListed(const std::vector<PRQINFO3>& queues, const std::string& problem) {
    button(id::kSelectPrinter)->setEnabled(true);
    listingStatus_.clear();
    updateStatus();
    if (closing_)
        return;
    PrinterListing listing;
    for (const PRQINFO3& queue : queues) {
        listing.names << QString::fromStdString(queueDisplayName(queue));
        listing.states << QString::fromStdString(queueStateText(queue));
        if (state_.currentQueue && queue.name == state_.currentQueue->name &&
            isPdfQueue(queue) == isPdfQueue(*state_.currentQueue)) {
            listing.current = static_cast<int>(listing.names.size()) - 1;
        }
    }
    if (!problem.empty()) {
        listing.note =
            tr("Only \u201CSave as PDF\u201D is listed: %1.").arg(QString::fromStdString(problem));
    }
    services_.selectPrinter(this, listing, [this, queues](std::optional<int> chosen) {
        if (closing_ || !chosen || *chosen < 0 || *chosen >= static_cast<int>(queues.size()))
            return;
        // The record takes its own copy of the entry's texts and driver data.
        state_.currentQueue = queues[static_cast<std::size_t>(*chosen)];
        setUpPrinter(true);
    });
}

void MainDialog::editJobProperties() {
    if (printerPending_)
        return runWhenPrinterAnswers(id::kJobProperties);
    if (!state_.currentQueue) {
        services_.showMessage(this, MessageKind::warning, QString::fromUtf8(kMissingArgumentsTitle),
                              QString::fromUtf8(kChoosePrinterFirst));
        return;
    }
    // The options are read from the print server on a thread of their own.
    button(id::kJobProperties)->setEnabled(false);
    listingStatus_ = tr("Reading the job properties...");
    updateStatus();
    setUps_.start([this, generation = printerGeneration_, queue = *state_.currentQueue] {
        Expected<JobOptionModel> model = jobPropertiesModel(queue);
        QMetaObject::invokeMethod(
            this,
            [this, generation, model = std::move(model)] { showJobOptions(generation, model); },
            Qt::QueuedConnection);
    });
}

void MainDialog::showJobOptions(int generation, const Expected<JobOptionModel>& model) {
    button(id::kJobProperties)->setEnabled(true);
    listingStatus_.clear();
    updateStatus();
    if (closing_ || generation != printerGeneration_ || !state_.currentQueue)
        return;
    if (!model) {
        cutToFirstPrinter(state_.currentQueue->printers);
        showError(tr("Error - Job Properties"),
                  tr("The job properties of this printer cannot be read: %1")
                      .arg(QString::fromStdString(model.error())));
        setUpPrinter(true);
        return;
    }
    services_.editJobOptions(this, *model,
                             [this, generation](std::optional<JobOptionModel> edited) {
                                 jobOptionsEdited(generation, edited);
                             });
}

void MainDialog::jobOptionsEdited(int generation, const std::optional<JobOptionModel>& edited) {
    // Another printer chosen meanwhile: these options are not its own.
    if (generation != printerGeneration_ || !state_.currentQueue)
        return;
    // A cancelled dialog changed nothing, so the device and what the user typed into the
    // margin fields stay; after OK the form may be another one.
    if (!edited) {
        cutToFirstPrinter(state_.currentQueue->printers);
        return;
    }
    if (!applyJobProperties(*state_.currentQueue, *edited).ok())
        return;
    setUpPrinter(true);
}

Expected<std::unique_ptr<PrintDevice>> MainDialog::openJobDevice(const std::string& documentName,
                                                                 const std::string& sourcePath) {
    if (!printer_)
        return Failure{_("No printer is set up.")};
    return printer_->openJobDevice(state_.currentForm, std::make_shared<FontLibrary>(),
                                   documentName, sourcePath);
}

}  // namespace quillet
