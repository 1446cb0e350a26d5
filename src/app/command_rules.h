// The rules the job commands apply to the dialog's texts, free of any widget so they can be
// checked on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/translation.h"
#include "print/print_job.h"
#include "records/highlight_options.h"
#include "records/listing_options.h"
#include "records/records.h"

namespace quillet {

inline constexpr char kMissingArgumentsTitle[] = N_("Error - Missing arguments");
inline constexpr char kChooseFileFirst[] = N_("You have to choose a file before!");
inline constexpr char kChooseFontFirst[] = N_("You have to choose a font before!");
inline constexpr char kChoosePrinterFirst[] = N_("You have to choose a printer before!");

// The message of the first missing choice, in the order file, font, printer; nullptr when
// all three were made.
const char* missingArgument(const OptionsRecord& options);

// The largest whole number of points not above the number the Size text starts with.
// Empty when the text does not start with a number or the size is not positive, or too
// large for a 16.16 size.
std::optional<int32_t> wholePointsFromSizeText(std::string_view text);

// The whole points of a 16.16 size as the Size field shows them: cut toward zero, unsigned.
std::string sizeFieldText(int32_t fxPointSize);

// "Printing page 12 of 140 (70 sheets)" and the like, for the status line.
std::string progressText(const JobProgress& progress);

// 2248 as "2,248".
std::string groupedNumber(int64_t number);

// The question Print! asks before a job of more sheets than the threshold.
std::string bigJobQuestion(int32_t sheets);

// What the status line says once a job has ended without an error: where the pages went, or
// where it was cancelled, and how many lines were cut. queueName: the display name of the
// queue the job was sent to. Only for a result that is ok or cancelled.
std::string jobDoneText(const JobResult& result, const std::string& queueName);

// What the title and bottom field texts hold that does not print as the user may think
// ("Title: \"My listing\" is outside any block..."); the bottom field only when enabled.
// Empty when both print as written.
std::string fieldWarningsText(const JobLayout& layout);

// The More options settings that change what prints, for the main dialog to show while they
// are set ("More options: pages 2-3, tabs every 4 columns"); empty when all are the defaults.
std::string listingSummary(const ListingOptions& listing, const HighlightOptions& highlight);

// A word on a size AutoSize chose that is hard to read; empty when the size is readable.
std::string autoSizeHint(int32_t points);
inline constexpr int32_t kSmallestReadablePoints = 6;

}  // namespace quillet
