/*
 * Turns the text of a profile file into contents and back. Reading goes line by line through a
 * parser that remembers the current section and line number; each key line yields a typed value or
 * a problem report, and a bad line never stops the rest. Writing escapes texts so that any byte
 * string reads back unchanged, and the reader accepts somewhat more than the writer produces, for
 * files edited by hand.
 */
#include "profile/profile_text_format.h"

#include <optional>

#include "base/translation.h"

namespace quillet {

namespace {

// Each line starts with a semicolon, so parseLine skips the header when the file is read again.
constexpr std::string_view kHeader =
    "; Quillet/2 profile. One [section] per application; each line is key = text \"...\"\n"
    "; (bytes other than printable ASCII as \\xHH) or key = data followed by hex bytes.\n";
constexpr char kHexDigits[] = "0123456789abcdef";

// Returns a view into the same characters, valid only as long as the text it was given.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes capitals too, although only small letters are written. Gives -1 for anything else, which
// callers must test before combining digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<char> hexByte(char high, char low) {
    const int h = hexValue(high);
    const int l = hexValue(low);
    if (h < 0 || l < 0)
        return std::nullopt;
    return static_cast<char>(h * 16 + l);
}

// The byte has to be unsigned: a negative char would give an index outside the digit table. 0xE9
// becomes "e9".
void appendHexByte(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// The quote and the backslash are printable but have a meaning inside a quoted text, so they are
// left to the escapes.
bool isPlainTextByte(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\';
}

// The letter a, a quote and a line feed come out as "a\"\x0a". Line breaks are always escaped, so
// a value stays on its one line.
std::string quotedText(std::string_view bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (isPlainTextByte(byte)) {
            out += c;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += "\\x";
            appendHexByte(out, byte);
        }
    }
    out += '"';
    return out;
}

std::string hexData(std::string_view bytes) {
    std::string out(bytes.size() * 2, '\0');
    char* next = out.data();
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *next++ = kHexDigits[byte >> 4];
        *next++ = kHexDigits[byte & 0x0F];
    }
    return out;
}

// The inside of a quoted text, undoing the escapes; nullopt when it is malformed.
std::optional<std::string> unquotedText(std::string_view quoted) {
    // The length is tested first: a lone quote is both first and last character, and size minus 2
    // would wrap around.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    const std::string_view inner = quoted.substr(1, quoted.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        const auto byte = static_cast<unsigned char>(c);
        // A bare quote here would have had to be escaped. Bytes from 0x80 up pass, although the
        // writer escapes them, so accented letters typed in an editor are kept.
        if (c == '"' || byte < 0x20 || byte == 0x7F)
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end means that the closing quote was itself escaped, so the text
        // has no end.
        if (i + 1 >= inner.size())
            return std::nullopt;
        const char next = inner[++i];
        if (next == '"' || next == '\\') {
            out += next;
        } else if (next == 'x' && i + 2 < inner.size()) {
            // Here i stands on the x and both digits lie inside the text. For \x41 alone i is 1,
            // the digits are at 2 and 3, and i moves to 3 so that the loop goes on behind them.
            const auto value = hexByte(inner[i + 1], inner[i + 2]);
            if (!value)
                return std::nullopt;
            out += *value;
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// No digits at all is valid and gives empty data, which is how an empty value is written. "0aff"
// gives the bytes 10 and 255.
std::optional<std::string> decodedHex(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::string out(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out[i] = static_cast<char>(high * 16 + low);
    }
    return out;
}

// "text \"...\"" or "data <hex>": the value, or a reason it cannot be used.
std::optional<ProfileValue> parsedValue(std::string_view spec, std::string& reason) {
    // Only the leading word is compared, and no space is required after it. Something like
    // "textual" is therefore reported as a malformed text, not as an unknown kind.
    if (spec.starts_with("text")) {
        auto bytes = unquotedText(trimmed(spec.substr(4)));
        if (bytes)
            return ProfileValue{ValueKind::text, std::move(*bytes)};
        reason = _("the text is not a well-formed quoted text");
        return std::nullopt;
    }
    if (spec.starts_with("data")) {
        auto bytes = decodedHex(trimmed(spec.substr(4)));
        if (bytes)
            return ProfileValue{ValueKind::data, std::move(*bytes)};
        reason = _("the data is not an even number of hex digits");
        return std::nullopt;
    }
    reason = _("the value is neither text nor data");
    return std::nullopt;
}

// Good for one run only: the result is moved out at the end, and section and line number are not
// reset.
class Parser {
public:
    ParsedProfile run(std::string_view text) {
        // Editors on some systems put a byte-order mark in front.
        std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
        // Lines end in LF, CR LF or a lone CR (as old editors on some systems write them).
        while (start < text.size()) {
            std::size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos)
                end = text.size();
            // Blank and comment lines count as well, so the numbers in the problems match those an
            // editor shows.
            ++lineNumber_;
            parseLine(trimmed(text.substr(start, end - start)));
            start = end + 1;
            if (end < text.size() && text[end] == '\r' && start < text.size() &&
                text[start] == '\n')
                ++start;
        }
        return std::move(result_);
    }

private:
    void problem(const std::string& what) {
        result_.problems.push_back(
            formatted(_("line %1: %2"), {std::to_string(lineNumber_), what}));
    }

    void parseLine(std::string_view line) {
        // The empty test must come first, as front needs a character. Comment marks count only at
        // the start of a line, not behind a value.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            return;
        if (line.front() == '[')
            return parseSection(line);
        // The first equals sign splits the line, so later ones belong to the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return problem(_("not a key line; ignored"));
        parseKey(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }

    void parseSection(std::string_view line) {
        const std::string_view name = line.back() == ']' ? line.substr(1, line.size() - 2) : "";
        if (!isValidProfileName(name)) {
            // Forgets the previous section, or the keys below the bad heading would land in it.
            // Each of them is then reported too.
            section_.reset();
            return problem(_("not a valid section name; its keys are ignored"));
        }
        section_ = std::string(name);
    }

    void parseKey(std::string_view key, std::string_view spec) {
        if (!section_)
            return problem(_("key outside a valid section; ignored"));
        if (!isValidProfileName(key))
            return problem(_("not a valid key name; ignored"));
        std::string reason;
        auto value = parsedValue(spec, reason);
        if (!value)
            return problem(formatted(_("key \"%1\": %2; ignored"), {std::string(key), reason}));
        result_.contents.set(*section_, key, std::move(*value));
    }

    ParsedProfile result_;
    // Empty before the first heading and after an invalid one.
    std::optional<std::string> section_;
    std::size_t lineNumber_ = 0;
};

}  // namespace

ParsedProfile parseProfileText(std::string_view text) {
    return Parser().run(text);
}

std::string formatProfileText(const ProfileContents& contents) {
    std::string out(kHeader);
    for (const ProfileSection& section : contents.sections()) {
        // A section without keys is left out, so it does not exist when the file is read again.
        if (section.entries.empty())
            continue;
        out += "\n[" + section.app + "]\n";
        for (const ProfileEntry& entry : section.entries) {
            const bool isText = entry.value.kind == ValueKind::text;
            out += entry.key + (isText ? " = text " : " = data ");
            out += isText ? quotedText(entry.value.bytes) : hexData(entry.value.bytes);
            out += '\n';
        }
    }
    return out;
}

}  // namespace quillet
