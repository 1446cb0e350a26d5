// Feeds arbitrary text to the page-range parser (the command line, the filter's options and
// the dialog's Pages field all reach it). Checks that a range either parses or says why,
// that a parsed range answers alike for every page (a job stops only where no later page is
// selected, and a document long enough for it stays long enough when longer), and that an
// empty text selects every page.
#include <cstdint>
#include <limits>
#include <string_view>

#include "fuzz_support.h"
#include "print/page_range.h"

namespace {

using namespace quillet;
using fuzzing::require;

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

// Pages near the edges of every span the text can name, and a few from the input itself.
void requireConsistentAt(const PageRange& range, int32_t page) {
    if (page < 1)
        return;
    if (range.endsBefore(page)) {
        require(!range.contains(page));
        if (page < kLargest)
            require(range.endsBefore(page + 1));
    }
    if (range.all())
        require(range.contains(page) && !range.endsBefore(page));
    if (range.checkAgainst(page).empty() && page < kLargest)
        require(range.checkAgainst(page + 1).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Expected<PageRange> range = PageRange::parse(text);
    if (!range) {
        require(!range.error().empty());
        return 0;
    }
    require(range->all() == (text.find_first_not_of(" \t") == std::string_view::npos));
    require(range->checkAgainst(kLargest).empty());
    for (const int32_t page : {1, 2, 3, 9, 10, 99, 100, 101, 65535, kLargest - 1, kLargest})
        requireConsistentAt(*range, page);
    // Every number written in the text, and its neighbours.
    int64_t number = -1;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool digit = i < text.size() && text[i] >= '0' && text[i] <= '9';
        if (digit) {
            number = (number < 0 ? 0 : number) * 10 + (text[i] - '0');
            if (number > kLargest)
                number = kLargest;
        } else if (number >= 0) {
            for (const int64_t near : {number - 1, number, number + 1}) {
                if (near >= 1 && near <= kLargest)
                    requireConsistentAt(*range, static_cast<int32_t>(near));
            }
            number = -1;
        }
    }
    return 0;
}
