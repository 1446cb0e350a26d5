// The progress line on a terminal: "page 120 of 431", rewritten in place, erased at the end.
#pragma once

#include <cstdio>
#include <string>

#include "print/print_job.h"

namespace quillet {

// The text for one progress report: while counting, the pages found so far.
std::string progressText(const JobProgress& progress);

class ProgressLine {
public:
    // Writes nothing when not enabled (stderr not a terminal, or -q).
    ProgressLine(std::FILE* terminal, bool enabled) : terminal_(terminal), enabled_(enabled) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { clear(); }

    void show(const JobProgress& progress);
    // Erases the line, so that the next message starts on a clean line.
    void clear();

private:
    std::FILE* terminal_;
    bool enabled_;
    std::size_t shownWidth_ = 0;
    std::string lastText_;
};

}  // namespace quillet
