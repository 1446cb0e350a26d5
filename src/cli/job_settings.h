// The records one quillet-print job runs on: the profile's (or the first start's) options,
// font and margins, with the command line applied on top.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "cli/cli_options.h"
#include "print/page_geometry.h"
#include "records/app_state.h"
#include "records/job_settings.h"
#include "records/records.h"

namespace quillet {

// Without a profile a job still needs a size and shows where it came from.
inline constexpr int32_t kDefaultPointSize = 10;
inline constexpr const char* kDefaultTitleSpec = "l{%f}, r{Page %p of %P}";
inline constexpr const char* kDefaultFace = "Courier";

// A field text holds what the options record's field holds, so a job prints the same field
// whether its text came from the command line or from the profile.
inline constexpr std::size_t kFieldSpecMax = sizeof(OptionsRecord::titleSpec) - 1;

struct PrintSettings {
    JobSettings job;
    // The profile's margin texts; absent without a profile, when the printer's minimum
    // margins apply.
    std::optional<MarginTexts> margins;
};

// From a loaded profile, or (null) the dialog's first-start state plus a default size and
// title, and, since a terminal user mostly prints source files and paginated output, tab
// stops every 8 columns, form feeds that start pages and a detected encoding.
PrintSettings settingsFrom(const AppState* profile);

// Layout flags, fields, font and size of the command line over the settings. A FACE longer
// than a FATTRS holds is refused with a reason.
Status applyCommandLine(const CliOptions& cli, PrintSettings& settings);

// Margin texts for the form: each one given on the command line, else the profile's (when
// it holds one that is not empty), else the printer's minimum margin.
MarginTexts marginsFor(const PrintSettings& settings, const MarginOverrides& overrides,
                       const HCINFO& form);

// Why a margin text taken from the profile (not overridden) cannot be read, naming the
// option that overrides it; empty when all can.
std::string storedMarginProblem(const MarginTexts& margins, const MarginOverrides& overrides,
                                const HCINFO& form);

// "%.2f cm", as the dialog writes margins.
std::string marginText(double centimetres);

}  // namespace quillet
