/*
 * Builds the list of options a user can edit for a queue, with the value now in force for each. A
 * PDF queue gets its entries from the built-in paper table; another queue is looked up on the
 * print server, and its supported and default attributes become entries. Both ways add the same
 * orientation entry. Once the entries exist, the options stored in the queue's driver data are
 * laid over their defaults, which has to come last because each stored value is checked against
 * its entry.
 */
#include <array>

#include "cups/cups_handles.h"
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

// Enum and integer attributes become decimal text, so a print-quality of 4 is "4", the form in
// which choices are compared, stored and labelled. A value that has no string gives an empty text.
std::string valueText(ipp_attribute_t* attribute, int index) {
    if (ippGetValueTag(attribute) == IPP_TAG_ENUM || ippGetValueTag(attribute) == IPP_TAG_INTEGER) {
        return std::to_string(ippGetInteger(attribute, index));
    }
    const char* text = ippGetString(attribute, index, nullptr);
    return text ? text : "";
}

// The server's own localization when it has one; it answers with the keyword itself when it
// has none, and then our readable English name stands in.
std::string label(const DestinationInfo& d, const char* option, const std::string& value) {
    // An empty value asks for the name of the option itself, otherwise for the name of that value.
    const char* text = value.empty()
                           ? cupsLocalizeDestOption(d.http, d.dest, d.info, option)
                           : cupsLocalizeDestValue(d.http, d.dest, d.info, option, value.c_str());
    const std::string raw = value.empty() ? option : value;
    if (text && *text && raw != text)
        return text;
    return value.empty() ? optionLabel(option) : choiceLabel(option, value);
}

// Takes the first default value. An empty result means the server names no default, which the
// model treats as nothing chosen.
std::string defaultOf(const DestinationInfo& d, const char* option) {
    ipp_attribute_t* attribute = cupsFindDestDefault(d.http, d.dest, d.info, option);
    return attribute ? valueText(attribute, 0) : "";
}

// Unlike the other choices, media gets an entry however short its list is. If the list is empty
// the entry has no choices, and rejectionOf then takes it for free text.
JobOptionEntry mediaEntry(const DestinationInfo& d) {
    JobOptionEntry entry{"media", label(d, "media", ""), {}, {}, defaultMediaKeyword(d), {}};
    for (const MediaSize& media : readMediaList(d)) {
        entry.choices.push_back({media.keyword, media.label});
    }
    return entry;
}

// An option without an entry can't be edited: an assignment naming it is refused, and a value
// already stored for it is left as it is.
std::optional<JobOptionEntry> choiceEntry(const DestinationInfo& d, const char* option) {
    ipp_attribute_t* supported = cupsFindDestSupported(d.http, d.dest, d.info, option);
    if (!supported || ippGetCount(supported) < 2) {
        return std::nullopt;  // nothing to choose
    }
    JobOptionEntry entry{option, label(d, option, ""), {}, {}, defaultOf(d, option), {}};
    for (int i = 0; i < ippGetCount(supported); ++i) {
        const std::string value = valueText(supported, i);
        entry.choices.push_back({value, label(d, option, value)});
    }
    return entry;
}

// Offers copies if the server gives a range. With 1 to 99 the entry accepts "99" and refuses
// "100". The choices stay empty because rejectionOf checks the range instead. Without a default
// from the server, one copy is assumed.
std::optional<JobOptionEntry> copiesEntry(const DestinationInfo& d) {
    ipp_attribute_t* supported = cupsFindDestSupported(d.http, d.dest, d.info, "copies");
    if (!supported || ippGetValueTag(supported) != IPP_TAG_RANGE) {
        return std::nullopt;
    }
    int upper = 0;
    const int lower = ippGetRange(supported, 0, &upper);
    std::string fallback = defaultOf(d, "copies");
    return JobOptionEntry{"copies",
                          label(d, "copies", ""),
                          {},
                          std::pair{lower, upper},
                          fallback.empty() ? "1" : fallback,
                          {}};
}

// Connects, describes the queue's destination and appends its entries. The failures come before
// the first push_back, so a failed call leaves the model as it was.
Status addCupsOptions(const PRQINFO3& queue, JobOptionModel& model) {
    const Expected<HttpPtr> connected = connectToServer();
    if (!connected)
        return connected.status();
    // Declared before described, so the destination's handles are released before the connection
    // closes.
    const HttpPtr& http = *connected;
    const Expected<DescribedQueue> described =
        describeQueue(http.get(), queue.name, queue.printers);
    if (!described)
        return described.status();
    // Borrows raw pointers from http and described, which must both stay alive while the entries
    // are built. The entries hold their own strings and may outlive them.
    const DestinationInfo d{http.get(), described->dest.get(), described->info.get()};
    model.options.push_back(mediaEntry(d));
    for (const char* option : kChoiceOptions) {
        if (auto entry = choiceEntry(d, option))
            model.options.push_back(std::move(*entry));
    }
    if (auto entry = copiesEntry(d))
        model.options.push_back(std::move(*entry));
    model.options.push_back(orientationEntry());
    return Status::success();
}

// Needs no print server. The output folder has neither choices nor a range, so it accepts any text
// without a zero byte; its empty default means no folder is set.
void pdfModel(JobOptionModel& model) {
    JobOptionEntry media{"media", "Paper size", {}, {}, systemDefaultPaper().keyword, {}};
    for (const PdfPaper& paper : pdfPapers()) {
        media.choices.push_back({paper.keyword, paper.label});
    }
    model.options.push_back(std::move(media));
    model.options.push_back(orientationEntry());
    model.options.push_back({kOutputFolderOption, "Output folder", {}, {}, "", {}});
}

}  // namespace

// A stored value that the queue doesn't offer, such as a paper it lacks, doesn't make this fail:
// the entry shows the default instead. As the default isn't stored, the next store of the model
// drops the old value.
Expected<JobOptionModel> buildJobOptionModel(const PRQINFO3& queue) {
    JobOptionModel model;
    if (isPdfQueue(queue)) {
        pdfModel(model);
    } else if (Status added = addCupsOptions(queue, model); !added) {
        return Failure{added.error()};
    }
    const JobOptions stored = jobOptionsOf(queue);
    for (JobOptionEntry& entry : model.options) {
        const auto found = stored.find(entry.name);
        const bool usable = found != stored.end() && entry.rejectionOf(found->second).empty();
        entry.current = usable ? found->second : entry.defaultValue;
    }
    return model;
}

}  // namespace quillet
