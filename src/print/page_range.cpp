/*
 * Turns a page range text into a list of inclusive spans and answers from it which pages are
 * wanted. parse splits the trimmed text at commas and parseSpan checks each item; the first bad
 * item ends the parse with its message. An empty list stands for the whole document, so contains
 * and endsBefore test for that first. Spans keep their written order and may overlap, so the
 * queries look through the list.
 */
#include "print/page_range.h"

#include <algorithm>
#include <charconv>

#include "base/translation.h"

namespace quillet {
namespace {

// Must equal the default of Span::last, since checkAgainst knows an open range such as "7-" by
// this value.
constexpr int32_t kToTheEnd = std::numeric_limits<int32_t>::max();

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A page number of its own: digits only, 1 or more.
bool parsePage(std::string_view text, int32_t& page) {
    text = trimmed(text);
    // from_chars takes a leading minus, so the digits test is what refuses the "-5" left over from
    // "3--5".
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
    // A number too large for int32_t, such as 2147483648, is refused here through ec.
    return ec == std::errc() && end == text.data() + text.size();
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

Expected<PageRange::Span> parseSpan(std::string_view item) {
    const std::string_view text = trimmed(item);
    PageRange::Span span;
    const auto dash = text.find('-');
    bool ok = true;
    if (dash == std::string_view::npos) {
        ok = parsePage(text, span.first);
        span.last = span.first;
    } else {
        const std::string_view from = trimmed(text.substr(0, dash));
        const std::string_view to = trimmed(text.substr(dash + 1));
        // A missing side keeps the span's default: "-2" gives 1 to 2, and "7-" gives 7 to the
        // largest value. A lone "-" names nothing and is refused.
        ok = !(from.empty() && to.empty());
        if (ok && !from.empty())
            ok = parsePage(from, span.first);
        if (ok && !to.empty())
            ok = parsePage(to, span.last);
    }
    if (!ok)
        return Failure{
            formatted(_("%1 is not a page number or a range such as 3-5 or 7-."), {quoted(text)})};
    if (span.first < 1 || span.last < 1)
        return Failure{formatted(_("%1: pages are numbered from 1."), {quoted(text)})};
    if (span.first > span.last)
        return Failure{formatted(_("%1 runs backwards."), {quoted(text)})};
    return span;
}

}  // namespace

bool PageRange::contains(int32_t page) const {
    if (spans_.empty())
        return true;
    return std::any_of(spans_.begin(), spans_.end(),
                       [page](const Span& s) { return s.first <= page && page <= s.last; });
}

bool PageRange::endsBefore(int32_t page) const {
    if (spans_.empty())
        return false;
    // "9,3-5" is over only from page 10 on, although its last item ends at 5.
    return std::all_of(spans_.begin(), spans_.end(),
                       [page](const Span& s) { return s.last < page; });
}

std::string PageRange::checkAgainst(int32_t pageCount) const {
    for (const Span& s : spans_) {
        // An open range needs only its first page to exist: "7-" suits a document of 7 pages but
        // not one of 6.
        const int32_t highest = s.last == kToTheEnd ? s.first : s.last;
        if (highest > pageCount) {
            return formatted(_n("%1 asks for page %2, but the document has %3 page.",
                                "%1 asks for page %2, but the document has %3 pages.",
                                static_cast<unsigned long>(pageCount)),
                             {quoted(text_), std::to_string(highest), std::to_string(pageCount)});
        }
    }
    return {};
}

Expected<PageRange> PageRange::parse(std::string_view text) {
    PageRange parsed;
    parsed.text_ = std::string(trimmed(text));
    if (parsed.text_.empty())
        return parsed;
    std::string_view rest = parsed.text_;
    for (;;) {
        const auto comma = rest.find(',');
        // An empty item, as in "3,,5" or after a final comma, fails in parseSpan.
        const Expected<Span> span = parseSpan(rest.substr(0, comma));
        if (!span)
            return Failure{span.error()};
        parsed.spans_.push_back(*span);
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    return parsed;
}

}  // namespace quillet
