/*
 * Puts together the styling and the reader for a job's file, both deciding by readsTerminalColours
 * whether terminal escapes are interpreted.
 */
#include "print/job_styling.h"

#include <vector>

namespace quillet {

JobStyling openJobStyling(const JobSnapshot& job) {
    JobStyling styling;
    styling.highlighting = openJobHighlighting(job.highlight, job.path);
    if (!readsTerminalColours(job.listing))
        return styling;
    const std::vector<TextStyle> highlighted = styling.highlighting.styler
                                                   ? styling.highlighting.styler->palette()
                                                   : std::vector<TextStyle>{};
    // The order matters: the table starts from the highlighter's palette, the terminal source is
    // built on the table, and the styler on both. Without highlighting the palette is empty.
    styling.table = std::make_unique<StyleTable>(highlighted);
    styling.terminal = std::make_unique<TerminalStyleSource>(
        *styling.table, job.highlight.style == HighlightStyle::mono,
        styling.highlighting.source.get());
    styling.terminalStyler = std::make_unique<LineStyler>(*styling.terminal, *styling.table);
    return styling;
}

Expected<LineReader> openJobReader(const JobSnapshot& job) {
    return LineReader::open(job.path, job.listing.encoding, readsTerminalColours(job.listing));
}

}  // namespace quillet
