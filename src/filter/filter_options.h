// The text options a print server hands a text filter (lp -o ...), mapped onto the record
// quillet-print's command line fills, so the filter prints through the command line's job
// code with its defaults wherever no option says otherwise.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace quillet {

// A job is never lost to an option: a value that cannot be honoured is warned about and the
// nearest one (or the default) is used.
struct FilterOptionsResult {
    std::vector<std::string> warnings;  // "NAME=VALUE: why; what is used instead"
    std::vector<std::string> notes;     // values taken another way, worth a line in the job log
};

// page-left, page-right, page-top, page-bottom (points), columns (1 or 2; more print two),
// prettyprint (shaded title and bottom boxes), wrap, cpi and lpi (the body size for that
// pitch), orientation-requested (3 to 6), landscape and media (the first comma-separated part
// that names a paper the PDF destination has) go into cli; every other option belongs to the
// rest of the print server's chain and is left alone.
FilterOptionsResult applyFilterOptions(const std::vector<JobOption>& options, CliOptions& cli);

// The server's option text ("a=1 b='x y' noc") as name and value pairs; a bare name is
// "true", a bare "noNAME" is NAME "false", as the server's own parser reads them.
std::vector<JobOption> parseFilterOptionText(const std::string& text);

}  // namespace quillet
