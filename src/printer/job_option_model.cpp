/*
 * Builds the list of options a dialog offers for a queue, each with its choices or range, its
 * default and its current value. A PDF queue gets a fixed set from pdfModel, while other queues
 * are asked for their capabilities through addCupsOptions. Both only fill in defaults:
 * buildJobOptionModel then lays the stored options over them, so it must run after the entries
 * exist.
 */
#include <array>

#include "printer/cups_media.h"
#include "printer/job_options.h"
#include "printer/job_properties.h"
#include "printer/option_labels.h"
#include "printer/orientation.h"
#include "printer/pdf_papers.h"
#include "printer/pdf_printer_device.h"
#include "printer/queue_list.h"

namespace quillet {

namespace {

// The options offered as choices, in the order a dialog shows them.
constexpr std::array<const char*, 4> kChoiceOptions = {"sides", "print-color-mode", "print-quality",
                                                       "media-source"};

// The server's own localization when it has one, else our readable English name.
std::string label(const QueueCapabilities& queue, const char* option, const std::string& value) {
    // An empty value asks for the name of the option itself, and any other for the name of that
    // choice.
    const std::string text =
        value.empty() ? queue.optionText(option) : queue.valueText(option, value);
    if (!text.empty())
        return text;
    return value.empty() ? optionLabel(option) : choiceLabel(option, value);
}

// Takes its choices from readMediaList, the same list the device makes its forms from, so the
// keywords agree.
JobOptionEntry mediaEntry(const QueueCapabilities& queue) {
    JobOptionEntry entry{"media", label(queue, "media", ""), {}, {}, queue.defaultMediaKeyword(),
                         {}};
    for (const MediaSize& media : readMediaList(queue)) {
        entry.choices.push_back({media.keyword, media.label});
    }
    return entry;
}

std::optional<JobOptionEntry> choiceEntry(const QueueCapabilities& queue, const char* option) {
    const std::vector<std::string> values = queue.supportedValues(option);
    // With a single supported value, or none, the option is left out of the model altogether.
    if (values.size() < 2) {
        return std::nullopt;  // nothing to choose
    }
    JobOptionEntry entry{option, label(queue, option, ""), {}, {}, queue.defaultValue(option), {}};
    for (const std::string& value : values) {
        entry.choices.push_back({value, label(queue, option, value)});
    }
    return entry;
}

// Described by a range instead of choices, and left out when the queue publishes none. The default
// falls back to 1 copy if the queue names no other.
std::optional<JobOptionEntry> copiesEntry(const QueueCapabilities& queue) {
    const std::optional<std::pair<int, int>> range = queue.supportedRange("copies");
    if (!range) {
        return std::nullopt;
    }
    std::string fallback = queue.defaultValue("copies");
    return JobOptionEntry{"copies",
                          label(queue, "copies", ""),
                          {},
                          *range,
                          fallback.empty() ? "1" : fallback,
                          {}};
}

Status addCupsOptions(const PRQINFO3& queue, JobOptionModel& model) {
    const Expected<QueueCapabilities> described =
        QueueCapabilities::read(queue.name, queue.printers);
    // Returns before anything is added, so a failed read leaves the model as it was.
    if (!described)
        return described.status();
    // The order of these calls is the order of the entries in the model: media, the choice
    // options, copies, orientation.
    model.options.push_back(mediaEntry(*described));
    for (const char* option : kChoiceOptions) {
        if (auto entry = choiceEntry(*described, option))
            model.options.push_back(std::move(*entry));
    }
    if (auto entry = copiesEntry(*described))
        model.options.push_back(std::move(*entry));
    // Added without asking the queue, because orientation is applied by drawing on a turned form
    // and is not sent as an option.
    model.options.push_back(orientationEntry());
    return Status::success();
}

// There is no server to ask here, so the papers come from pdfPapers() and the labels are our own
// readable names.
void pdfModel(JobOptionModel& model) {
    JobOptionEntry media{"media", optionLabel("media"), {}, {}, systemDefaultPaper().keyword, {}};
    for (const PdfPaper& paper : pdfPapers()) {
        media.choices.push_back({paper.keyword, paper.label});
    }
    model.options.push_back(std::move(media));
    model.options.push_back(orientationEntry());
    // For a PDF that will be printed on both sides: a document of several files then starts
    // each file on a front.
    JobOptionEntry sides{"sides", optionLabel("sides"), {}, {}, "one-sided", {}};
    for (const char* value : {"one-sided", "two-sided-long-edge", "two-sided-short-edge"})
        sides.choices.push_back({value, choiceLabel("sides", value)});
    model.options.push_back(std::move(sides));
    const std::string folder = optionLabel(kOutputFolderOption);
    // Has neither choices nor a range: the folder is free text.
    model.options.push_back({kOutputFolderOption, folder, {}, {}, "", {}});
}

}  // namespace

Expected<JobOptionModel> buildJobOptionModel(const PRQINFO3& queue) {
    JobOptionModel model;
    if (isPdfQueue(queue)) {
        pdfModel(model);
    } else if (Status added = addCupsOptions(queue, model); !added) {
        // Without the capabilities there are no entries to show, so the error is returned in place
        // of a partial model.
        return Failure{added.error()};
    }
    const JobOptions stored = jobOptionsOf(queue);
    for (JobOptionEntry& entry : model.options) {
        const auto found = stored.find(entry.name);
        // A stored value becomes current only if its entry has no objection to it. If a queue no
        // longer offers the stored paper, for example, the entry shows the queue's default. Stored
        // options without an entry do not appear in the model.
        const bool usable = found != stored.end() && entry.rejectionOf(found->second).empty();
        entry.current = usable ? found->second : entry.defaultValue;
    }
    return model;
}

}  // namespace quillet
