/*
 * Formats a job's progress and redraws it on one terminal line, using carriage returns and the
 * width remembered from the last draw.
 */
#include "cli/progress_line.h"

#include "base/translation.h"

namespace quillet {

std::string progressText(const JobProgress& progress) {
    if (progress.phase == JobProgress::Phase::counting) {
        return formatted(_("counting pages: %1"), {std::to_string(progress.page)});
    }
    return formatted(_("page %1 of %2"),
                     {std::to_string(progress.page), std::to_string(progress.pageCount)});
}

void ProgressLine::show(const JobProgress& progress) {
    if (!enabled_)
        return;
    const std::string text = progressText(progress);
    if (text == lastText_)
        return;
    lastText_ = text;
    // Pad over a longer previous text instead of clearing first, so the line never flickers.
    const std::size_t pad = shownWidth_ > text.size() ? shownWidth_ - text.size() : 0;
    // With an empty string, %*s prints just pad spaces: "page 1 of 100" (13) over "counting pages:
    // 100" (19) gets 6.
    std::fprintf(terminal_, "\r%s%*s", text.c_str(), static_cast<int>(pad), "");
    std::fflush(terminal_);
    shownWidth_ = text.size() + pad;
}

void ProgressLine::clear() {
    if (!enabled_ || shownWidth_ == 0)
        return;
    std::fprintf(terminal_, "\r%*s\r", static_cast<int>(shownWidth_), "");
    std::fflush(terminal_);
    shownWidth_ = 0;
    // Forgotten too, or show() would skip an identical report after the erase.
    lastText_.clear();
}

}  // namespace quillet
