// Feeds arbitrary line bytes to the text decoding every printed line goes through. Checks
// that every byte becomes a visible character (no control codes reach the device), that
// valid UTF-8 without control codes decodes and encodes back to itself, that anything else
// gives one character per byte, and that a cut at a safe prefix never splits a sequence.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/text_codec.h"

namespace {

using namespace quillet;

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool isControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

std::size_t sequenceCount(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u32string text = decodeLine(bytes);
    bool hasControl = false;
    for (const char32_t c : text) {
        require(!isControl(c));
        require(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
    }
    for (const char c : bytes)
        hasControl |= isControl(static_cast<unsigned char>(c));

    const std::string encoded = encodeUtf8(text);
    require(isValidUtf8(encoded));
    if (isValidUtf8(bytes)) {
        require(text.size() == sequenceCount(bytes));
        if (!hasControl)
            require(encoded == bytes);
    } else {
        require(text.size() == bytes.size());
    }

    // A cut anywhere: the prefix fits the limit and valid text stays valid when cut.
    const std::size_t limit = size == 0 ? 0 : data[0] % (size + 1);
    const std::size_t cut = utf8SafePrefix(bytes, limit);
    require(cut <= limit && cut <= size);
    if (isValidUtf8(bytes))
        require(isValidUtf8(bytes.substr(0, cut)));
    // Longest: a sequence is at most 4 bytes, so when one more did not fit the cut is near.
    if (cut < size)
        require(cut + 4 > limit);
    return 0;
}
