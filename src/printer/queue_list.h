// The queues a job can print on: the CUPS destinations and the built-in "PDF" destination.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/translation.h"
#include "records/records.h"

namespace quillet {

inline constexpr uint16_t PRQ3_PAUSED = 0x0001;
// Ours, beside the paused bit: the server does not accept jobs for the queue now.
inline constexpr uint16_t PRQ3_REJECTING = 0x0100;

inline constexpr const char* kPdfQueueName = "PDF";
// Stored in the queue record as it is; shown in the user's language (queueDisplayName).
inline constexpr const char* kPdfQueueComment = N_("Save as PDF");
inline constexpr const char* kPdfDriverToken = "PDF";
inline constexpr const char* kCupsDriverToken = "CUPS";

// Every CUPS destination of the configured server (none when it cannot be reached), then
// the "PDF" destination; unsorted.
// serverProblem, when given, is set to why the print server cannot be reached (else empty).
std::vector<PRQINFO3> enumerateQueues(std::string* serverProblem = nullptr);

// The built-in destination, with the system's default paper and no folder chosen.
PRQINFO3 makePdfQueue();

// True for the built-in destination, told apart by its driver token, so a CUPS queue that
// happens to be named "PDF" stays a CUPS queue.
bool isPdfQueue(const PRQINFO3& queue);

// Byte-wise order of the comments (strcmp).
bool compareQueueComments(const PRQINFO3& a, const PRQINFO3& b);

// Ascending by comment; queues with equal comments end in no fixed order.
void sortQueues(std::vector<PRQINFO3>& queues);

// "stopped", "not accepting jobs", both, or empty for a queue that is ready, as the last
// listing of the queues found it.
std::string queueStateText(const PRQINFO3& queue);

// The comment, or the name when the comment is empty.
std::string queueDisplayName(const PRQINFO3& queue);

}  // namespace quillet
