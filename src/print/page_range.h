// Which pages of a job are printed: "3-5,9", "7-", "-2" or empty for all of them.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace quillet {

class PageRange {
public:
    struct Span {
        int32_t first = 1;
        int32_t last = std::numeric_limits<int32_t>::max();  // the largest value: to the end
    };

    bool all() const { return spans_.empty(); }
    bool contains(int32_t page) const;
    // True when no page from page on is selected: the job can stop there.
    bool endsBefore(int32_t page) const;
    // Empty when every page the range names exists in a document of pageCount pages,
    // else why not, as a sentence.
    std::string checkAgainst(int32_t pageCount) const;

    // Parses text; a failure says why in a sentence naming the item.
    static Expected<PageRange> parse(std::string_view text);

private:
    std::vector<Span> spans_;
    std::string text_;
};

}  // namespace quillet
