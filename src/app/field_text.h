// Texts between the dialog's fields (Unicode) and the records' byte buffers (UTF-8, or code
// page 850 in records written by older programs).
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

QString fieldTextFromRecord(std::string_view bytes);

// The field's text in UTF-8 when it fits limit bytes; nothing when it would have to be cut.
std::optional<std::string> recordTextFromField(const QString& text, std::size_t limit);

// A margin text as the profile keeps it: at most 19 bytes, never cut inside a character.
std::string marginTextFromField(const QString& text);

}  // namespace quillet
