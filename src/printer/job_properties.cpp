/*
 * Builds the editable model of a queue's job options, checks chosen values and writes them back to
 * the driver data. Both ways in, an editor and NAME=VALUE assignments, work on a model first and
 * reach the queue's options only through storeModel, after every value has passed rejectionOf. A
 * failure therefore leaves the stored options as they were, though the editor path may already
 * have shortened the printers list.
 */
#include "printer/job_properties.h"

#include <algorithm>
#include <charconv>

#include "base/translation.h"
#include "device/gpi_types.h"
#include "printer/job_options.h"
#include "printer/queue_list.h"
#include "printer/queue_texts.h"

namespace quillet {

namespace {

// The whole text must be the number: "2x" stops early and fails, as do "+2", " 2" and a value too
// large for int. A minus sign is accepted, so the caller has to check the range.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Every entry's value must be one the entry offers, or the model is not stored at all.
bool modelIsValid(const JobOptionModel& model) {
    return std::all_of(model.options.begin(), model.options.end(), [](const JobOptionEntry& entry) {
        return entry.rejectionOf(entry.current).empty();
    });
}

// Options equal to the queue's default are not stored, so a changed default applies.
void storeModel(PRQINFO3& queue, const JobOptionModel& model) {
    // Starts from the stored options rather than an empty map, so options the model does not list
    // survive.
    JobOptions options = jobOptionsOf(queue);
    for (const JobOptionEntry& entry : model.options) {
        // An empty value means the queue's default as well, so it also removes the stored option.
        if (entry.current.empty() || entry.current == entry.defaultValue) {
            options.erase(entry.name);
        } else {
            options[entry.name] = entry.current;
        }
    }
    storeJobOptions(queue, options);
}

}  // namespace

std::string JobOptionEntry::rejectionOf(const std::string& value) const {
    if (value.empty()) {
        return {};  // the queue's default
    }
    // A range takes precedence over choices, and both its ends are allowed: with 1 to 99, "99"
    // passes and "100" is rejected.
    if (range) {
        const std::optional<int> number = wholeNumber(value);
        if (!number || *number < range->first || *number > range->second) {
            return formatted(
                _("the value %1 of %2 is not a number from %3 to %4"),
                {value, name, std::to_string(range->first), std::to_string(range->second)});
        }
        return {};
    }
    // With neither range nor choices the text is free, except for a zero byte, which
    // encodeJobOptions would answer by silently leaving the option out.
    if (choices.empty()) {
        return value.find('\0') == std::string::npos
                   ? ""
                   : formatted(_("the value of %1 is not text"), {name});
    }
    const bool offered = std::any_of(choices.begin(), choices.end(), [&](const JobChoice& choice) {
        return choice.value == value;
    });
    return offered ? "" : formatted(_("the queue does not offer %1 for %2"), {value, name});
}

// The pointer leads into options and is valid only until that vector is changed in size or
// destroyed.
JobOptionEntry* JobOptionModel::find(const std::string& name) {
    for (JobOptionEntry& entry : options) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

Expected<JobOptionModel> jobPropertiesModel(const PRQINFO3& queue) {
    // The cut is made on a copy, so the model describes the first printer while the caller's queue
    // keeps its list.
    PRQINFO3 cut = queue;
    cutToFirstPrinter(cut.printers);
    Expected<JobOptionModel> built = buildJobOptionModel(cut);
    if (!built)
        return built;
    const DriverDeviceNames names = splitDriverName(queue.driverName);
    built->driverName = names.driver;
    built->deviceName = names.device;
    built->queueName = queueDisplayName(queue);
    return built;
}

Status applyJobProperties(PRQINFO3& queue, const JobOptionModel& model) {
    // The cut comes before the check and stays even when the model is rejected.
    cutToFirstPrinter(queue.printers);
    if (!modelIsValid(model))
        return Status::failure(_("a job option has a value the queue does not offer"));
    storeModel(queue, model);
    return Status::success();
}

Status editJobProperties(PRQINFO3& queue, JobPropertiesEditor& editor) {
    Expected<JobOptionModel> built = jobPropertiesModel(queue);
    // Done before the result is looked at, so the list is cut whether the model could be built,
    // the user cancels or the edit is applied.
    cutToFirstPrinter(queue.printers);
    if (!built)
        return built.status();
    JobOptionModel& model = *built;
    if (!editor.edit(model))
        return Status::failure(_("the job properties were cancelled"));
    return applyJobProperties(queue, model);
}

Status applyJobOptionAssignments(PRQINFO3& queue, const std::vector<std::string>& assignments) {
    // Nothing to apply means success without building a model, so the queue's destination is not
    // asked.
    if (assignments.empty())
        return Status::success();
    Expected<JobOptionModel> built = buildJobOptionModel(queue);
    if (!built)
        return built.status();
    JobOptionModel& model = *built;
    for (const std::string& assignment : assignments) {
        // Only the first equals sign separates: "a=b=c" sets a to "b=c". "=x" has no name and
        // fails, while "a=" is well formed and returns a to its default.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0)
            return Status::failure(
                formatted(_("a job option is NAME=VALUE, not %1"), {assignment}));
        JobOptionEntry* entry = model.find(assignment.substr(0, equals));
        if (!entry)
            return Status::failure(
                formatted(_("the queue has no job option %1"), {assignment.substr(0, equals)}));

        const std::string value = assignment.substr(equals + 1);
        if (std::string rejection = entry->rejectionOf(value); !rejection.empty())
            return Status::failure(std::move(rejection));
        // Changes only the local model, so a later bad assignment can still return with the queue
        // untouched. When a name is given twice, the last value wins.
        entry->current = value;
    }
    storeModel(queue, model);
    return Status::success();
}

}  // namespace quillet
