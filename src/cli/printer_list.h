// The queues for --list-printers: name, display name, status and current form.
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

namespace quillet {

struct QueueListing {
    std::string name;
    std::string displayName;
    std::string status;  // "ready", "paused", or why the queue cannot be used
    std::string form;    // "A4 210 x 297 mm", or "-" when the queue reports none
};

// Opens each queue's device to find its current form. serverProblem is set when the print
// server cannot be reached or stops answering (the PDF destination is listed all the same).
std::vector<QueueListing> listQueues(std::string& serverProblem);

// One line per queue in aligned columns, under a heading; control characters in any field
// (all of them come from the print server) are shown escaped.
std::string formatQueueListing(const std::vector<QueueListing>& queues);

// "A4 210 x 297 mm".
std::string describeForm(const HCINFO& form);

}  // namespace quillet
