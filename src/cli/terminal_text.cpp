/*
 * Goes through the bytes once, swapping control characters for printable escapes and copying other
 * bytes, longer UTF-8 sequences included, as they are.
 */
#include "cli/terminal_text.h"

#include <cstdio>

namespace quillet {
namespace {

std::string hexEscape(const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string escapedForTerminal(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where plain char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            shown += hexEscape("\\x%02x", byte);
        } else if (byte == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080..U+009F: terminals obey these as controls too (CSI is U+009B).
            shown += hexEscape("\\u%04x", static_cast<unsigned char>(text[++i]));
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

}  // namespace quillet
