// The rules the job commands apply to the dialog's texts, free of any widget so they can be
// checked on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "print/print_job.h"
#include "records/records.h"

namespace quillet {

inline constexpr char kMissingArgumentsTitle[] = "Error - Missing arguments";
inline constexpr char kChooseFileFirst[] = "You have to choose a file before!";
inline constexpr char kChooseFontFirst[] = "You have to choose a font before!";
inline constexpr char kChoosePrinterFirst[] = "You have to choose a printer before!";

// The message of the first missing choice, in the order file, font, printer; nullptr when
// all three were made.
const char* missingArgument(const OptionsRecord& options);

// The largest whole number of points not above the number the Size text starts with.
// Empty when the text does not start with a number or the size is not positive, or too
// large for a 16.16 size.
std::optional<int32_t> wholePointsFromSizeText(std::string_view text);

// The whole points of a 16.16 size as the Size field shows them: cut toward zero, unsigned.
std::string sizeFieldText(int32_t fxPointSize);

// "Printing page 12 of 140" and the like, for the status line.
std::string progressText(const JobProgress& progress);

}  // namespace quillet
