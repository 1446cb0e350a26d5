/*
 * Chooses the language tag of a document. An encoding tied to one language decides first, then the
 * locale's name, and "en" is the last resort. messagesLocaleName reads that name from the
 * environment for callers to pass in.
 */
#include "print/document_language.h"

#include <cctype>
#include <cstdlib>

namespace quillet {
namespace {

// Entries are compared exactly with what squeezed returns, so a lower-case letter or a hyphen in a
// key would keep it from ever matching.
struct EncodingLanguage {
    std::string_view encoding;  // upper case, without "-" and "_"
    std::string_view language;
};

// Encodings made for one language; the Latin and Unicode ones say nothing.
constexpr EncodingLanguage kEncodingLanguages[] = {
    {"SHIFTJIS", "ja"},    {"SJIS", "ja"},        {"CP932", "ja"},        {"EUCJP", "ja"},
    {"ISO2022JP", "ja"},   {"GB2312", "zh-CN"},   {"GBK", "zh-CN"},       {"GB18030", "zh-CN"},
    {"CP936", "zh-CN"},    {"BIG5", "zh-TW"},     {"BIG5HKSCS", "zh-HK"}, {"EUCKR", "ko"},
    {"CP949", "ko"},       {"KOI8R", "ru"},       {"KOI8U", "uk"},        {"ISO88597", "el"},
    {"WINDOWS1253", "el"}, {"CP1253", "el"},      {"ISO88598", "he"},     {"WINDOWS1255", "he"},
    {"CP1255", "he"},      {"ISO88596", "ar"},    {"WINDOWS1256", "ar"},  {"CP1256", "ar"},
    {"ISO88599", "tr"},    {"WINDOWS1254", "tr"}, {"CP1254", "tr"},       {"TIS620", "th"},
    {"CP874", "th"},       {"WINDOWS874", "th"},  {"ISO885911", "th"},    {"VISCII", "vi"},
    {"WINDOWS1258", "vi"}, {"CP1258", "vi"},
};

// "Shift_JIS" becomes "SHIFTJIS" and "iso-8859-7" becomes "ISO88597".
std::string squeezed(std::string_view encoding) {
    std::string key;
    for (const char c : encoding) {
        if (c != '-' && c != '_')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// "de_CH.UTF-8@euro" -> "de-CH"; empty when the name holds no language.
std::string tagOfLocale(std::string_view locale) {
    // With neither character present, end is npos and substr keeps the whole name.
    const std::size_t end = locale.find_first_of(".@");
    std::string_view base = locale.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX")
        return {};
    std::string tag;
    for (const char c : base) {
        // One other character, such as a digit, rejects the whole name: "es_419" gives no tag.
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return {};
        tag += c == '_' ? '-' : c;
    }
    return tag;
}

}  // namespace

std::string documentLanguage(std::string_view encoding, std::string_view locale) {
    // "EUC-JP" gives "ja" under any locale, while "UTF-8" with "pt_BR.UTF-8" gives "pt-BR".
    const std::string key = squeezed(encoding);
    for (const EncodingLanguage& entry : kEncodingLanguages) {
        if (entry.encoding == key)
            return std::string(entry.language);
    }
    std::string tag = tagOfLocale(locale);
    return tag.empty() ? std::string("en") : tag;
}

std::string messagesLocaleName() {
    // The usual POSIX precedence; a variable set to an empty string counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

}  // namespace quillet
