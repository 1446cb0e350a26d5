// Where words sit on a PDF page, as poppler's pdftotext -bbox reports them.
#pragma once

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "support/command_output.h"

namespace quillet {

struct WordBox {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points from the page's top-left corner
};

// The box of the first occurrence of word on a page; nothing when it is not there.
inline std::optional<WordBox> pdfWordBox(const std::string& pdf, const std::string& word,
                                         int page = 1) {
    const std::string command = "pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' - 2>/dev/null";
    const std::string html = testing::commandOutput(command);
    const std::size_t end = html.find("\">" + word + "</word>");
    if (end == std::string::npos)
        return std::nullopt;
    const std::size_t at = html.rfind("<word ", end);
    if (at == std::string::npos)
        return std::nullopt;
    // from_chars: the tests may run under a locale whose scanf wants a decimal comma.
    auto attribute = [&](const std::string& name, double& value) {
        const std::size_t quote = html.find(name + "=\"", at);
        if (quote == std::string::npos || quote > end)
            return false;
        const char* first = html.c_str() + quote + name.size() + 2;
        return std::from_chars(first, html.c_str() + end, value).ec == std::errc();
    };
    WordBox box;
    if (!attribute("xMin", box.xMin) || !attribute("yMin", box.yMin) ||
        !attribute("xMax", box.xMax) || !attribute("yMax", box.yMax))
        return std::nullopt;
    return box;
}

inline constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace quillet
