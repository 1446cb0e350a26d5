#include "printer/job_properties.h"

#include <algorithm>
#include <charconv>

#include "device/gpi_types.h"
#include "printer/job_options.h"
#include "printer/queue_texts.h"

namespace quillet {

namespace {

std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Every entry's value must be one the entry offers, or the model is not stored at all.
bool modelIsValid(const JobOptionModel& model, std::string& error) {
    for (const JobOptionEntry& entry : model.options) {
        if (std::string why = entry.rejectionOf(entry.current); !why.empty()) {
            error = std::move(why);
            return false;
        }
    }
    return true;
}

// Options equal to the queue's default are not stored, so a changed default applies.
void storeModel(PRQINFO3& queue, const JobOptionModel& model) {
    JobOptions options = jobOptionsOf(queue);
    for (const JobOptionEntry& entry : model.options) {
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
    if (range) {
        const std::optional<int> number = wholeNumber(value);
        if (!number || *number < range->first || *number > range->second) {
            return "the value " + value + " of " + name + " is not a number from " +
                   std::to_string(range->first) + " to " + std::to_string(range->second);
        }
        return {};
    }
    if (choices.empty()) {
        return value.find('\0') == std::string::npos ? "" : "the value of " + name + " is not text";
    }
    const bool offered = std::any_of(choices.begin(), choices.end(), [&](const JobChoice& choice) {
        return choice.value == value;
    });
    return offered ? "" : "the queue does not offer " + value + " for " + name;
}

JobOptionEntry* JobOptionModel::find(const std::string& name) {
    for (JobOptionEntry& entry : options) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

int editJobProperties(PRQINFO3& queue, JobPropertiesEditor& editor) {
    const DriverDeviceNames names = splitDriverName(queue.pszDriverName);
    cutToFirstPrinter(queue.pszPrinters);
    std::string error;
    JobOptionModel model = buildJobOptionModel(queue, error);
    if (!error.empty()) {
        return 0;
    }
    model.driverName = names.driver;
    model.deviceName = names.device;
    if (!editor.edit(model) || !modelIsValid(model, error)) {
        return 0;
    }
    storeModel(queue, model);
    return DEV_OK;
}

bool applyJobOptionAssignments(PRQINFO3& queue, const std::vector<std::string>& assignments,
                               std::string& error) {
    if (assignments.empty()) {
        return true;
    }
    JobOptionModel model = buildJobOptionModel(queue, error);
    if (!error.empty()) {
        return false;
    }
    for (const std::string& assignment : assignments) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0) {
            error = "a job option is NAME=VALUE, not " + assignment;
            return false;
        }
        JobOptionEntry* entry = model.find(assignment.substr(0, equals));
        if (!entry) {
            error = "the queue has no job option " + assignment.substr(0, equals);
            return false;
        }
        const std::string value = assignment.substr(equals + 1);
        if (error = entry->rejectionOf(value); !error.empty()) {
            return false;
        }
        entry->current = value;
    }
    storeModel(queue, model);
    return true;
}

}  // namespace quillet
