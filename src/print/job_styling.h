// The styles a job's printed lines take: syntax highlighting, the file's own terminal colours,
// or both, where the file's colours win.
#pragma once

#include <memory>
#include <string>

#include "highlight/job_highlighting.h"
#include "print/print_job.h"
#include "render/line_styler.h"
#include "render/sgr_reader.h"

namespace quillet {

struct JobStyling {
    OpenedHighlighting highlighting;
    // Only when the job reads terminal colours; the styler reads through the terminal source,
    // which passes the visible text on to the highlighting.
    std::unique_ptr<StyleTable> table;
    std::unique_ptr<TerminalStyleSource> terminal;
    std::unique_ptr<LineStyler> terminalStyler;

    // The styler the job reads its printed lines through; null: they print plain.
    LineStyler* styler() const {
        return terminalStyler ? terminalStyler.get() : highlighting.styler.get();
    }
};

JobStyling openJobStyling(const JobSnapshot& job);

// A reader of the job's file as its listing options read it (encoding, terminal escapes).
Expected<LineReader> openJobReader(const JobSnapshot& job);

}  // namespace quillet
