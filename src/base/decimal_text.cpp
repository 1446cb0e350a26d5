/*
 * Converts between numbers and text without regard to the process locale. Reading first tries the
 * strict decimal-comma form, which is rewritten with a point; whatever does not fit that form goes
 * unchanged to a C-locale strtod, which takes the leading number. Writing goes through to_chars,
 * which uses no locale.
 */
#include "base/decimal_text.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <system_error>

namespace quillet {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The white space "%f" skips in the C locale.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view skipSpace(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

std::size_t digitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - from;
}

// "[+-]digits,digits" followed by nothing but white space and the unit; the number with a
// point in place of the comma, or empty when the text is not of that form.
std::optional<std::string> commaNumber(std::string_view text, std::string_view unit) {
    std::size_t pos = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const std::size_t whole = digitRun(text, pos);
    if (whole == 0 || pos + whole >= text.size() || text[pos + whole] != ',')
        return std::nullopt;
    const std::size_t comma = pos + whole;
    const std::size_t fraction = digitRun(text, comma + 1);
    if (fraction == 0)
        return std::nullopt;
    // "2,5 cm" leaves nothing here and is accepted; "2,5,3" leaves ",3", so it is refused and the
    // caller reads plain 2.
    std::string_view rest = skipSpace(text.substr(comma + 1 + fraction));
    if (!unit.empty() && rest.substr(0, unit.size()) == unit)
        rest = skipSpace(rest.substr(unit.size()));
    if (!rest.empty())
        return std::nullopt;
    std::string number(text.substr(0, comma + 1 + fraction));
    number[comma] = '.';
    return number;
}

std::optional<double> cLocaleLeadingNumber(const std::string& text) {
    // Made once and kept for the life of the process, since each call needs the same locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    // strtod leaves end at the start when it converted nothing, which tells "no number" from a
    // real 0.
    if (end == text.c_str())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> leadingDecimal(std::string_view text, std::string_view unit) {
    if (const std::optional<std::string> withPoint = commaNumber(skipSpace(text), unit))
        return cLocaleLeadingNumber(*withPoint);
    return cLocaleLeadingNumber(std::string(text));
}

std::string fixedDecimal(double value, int places) {
    // The largest double has 309 digits before the point, so with sign and point 89 places still
    // fit; beyond the buffer the result is empty.
    char text[400];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
    if (result.ec != std::errc())
        return {};
    return std::string(text, result.ptr);
}

}  // namespace quillet
