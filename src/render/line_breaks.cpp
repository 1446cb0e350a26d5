#include "render/line_breaks.h"

#include <linebreak.h>

#include <mutex>

namespace quillet {

void lineBreakOpportunities(std::u32string_view text, std::vector<uint8_t>& breakBefore) {
    // The library fills its tables once; every later call only reads them.
    static std::once_flag tablesFilled;
    std::call_once(tablesFilled, [] { init_linebreak(); });
    breakBefore.assign(text.size(), 0);
    if (text.size() < 2)
        return;
    // One answer per character: whether a break may follow it.
    std::vector<char> after(text.size());
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr,
                         after.data());
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char answer = after[i - 1];
        breakBefore[i] = answer == LINEBREAK_ALLOWBREAK || answer == LINEBREAK_MUSTBREAK ? 1 : 0;
    }
}

}  // namespace quillet
