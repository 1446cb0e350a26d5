// Job properties: the editable job options of a queue, edited through an editor the
// program provides (a dialog, or the command line's NAME=VALUE options).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "records/records.h"

namespace quillet {

struct JobChoice {
    std::string value;
    std::string label;
    bool operator==(const JobChoice&) const = default;
};

// One option. With choices, the value must be one of them; with a range (copies), a whole
// number in it; with neither, any text (the PDF destination's folder).
struct JobOptionEntry {
    std::string name;
    std::string label;
    std::vector<JobChoice> choices;
    std::optional<std::pair<int, int>> range;
    std::string defaultValue;  // the queue's own default; empty when it has none
    std::string current;       // what the job uses

    // Empty when value may be chosen, else why not.
    std::string rejectionOf(const std::string& value) const;
};

struct JobOptionModel {
    std::string driverName;  // from the queue's "DRIVER.Device"
    std::string deviceName;
    std::string queueName;  // the queue's display name, which the user chose it by
    std::vector<JobOptionEntry> options;

    JobOptionEntry* find(const std::string& name);
};

class JobPropertiesEditor {
public:
    virtual ~JobPropertiesEditor() = default;
    // Edits the current values in place; false when the user cancels.
    virtual bool edit(JobOptionModel& model) = 0;
};

// The editable options of a queue from its destination's supported values (or the PDF
// destination's papers and folder), current values from its driver data. Fails when the
// queue cannot be reached.
Expected<JobOptionModel> buildJobOptionModel(const PRQINFO3& queue);

// Shows the queue's job properties. Cuts the printers list to its first printer first (also when
// the user cancels). Applying stores the edited options in the driver data; cancel, a value
// the queue does not offer, or a queue that cannot be reached leaves the driver data and
// fails with why.
Status editJobProperties(PRQINFO3& queue, JobPropertiesEditor& editor);

// editJobProperties in two halves, for an editor that answers later: the model to show
// (reads from the queue's destination; cuts nothing), and the edited model applied to the
// queue (cuts the printers list to its first printer; fails with why for a value not offered).
Expected<JobOptionModel> jobPropertiesModel(const PRQINFO3& queue);
Status applyJobProperties(PRQINFO3& queue, const JobOptionModel& model);

// Applies "NAME=VALUE" options to the queue's driver data, all or none. Fails for a
// malformed assignment, an unknown option or a value not offered.
Status applyJobOptionAssignments(PRQINFO3& queue, const std::vector<std::string>& assignments);

}  // namespace quillet
