/*
 * Converts between Qt strings and record bytes: one function refuses a text that is too long,
 * another shortens it.
 */
#include "app/field_text.h"

#include "device/text_codec.h"
#include "records/records.h"

namespace quillet {

QString fieldTextFromRecord(std::string_view bytes) {
    return QString::fromStdU32String(decodeLine(bytes));
}

std::optional<std::string> recordTextFromField(const QString& text, std::size_t limit) {
    std::string bytes = text.toStdString();
    // The limit counts bytes: ten letters of two bytes each need 20.
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

std::string marginTextFromField(const QString& text) {
    const std::string bytes = text.toStdString();
    return bytes.substr(0, utf8SafePrefix(bytes, kMarginTextMax));
}

}  // namespace quillet
