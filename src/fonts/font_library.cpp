/*
 * Resolves a FATTRS to one LogicalFont per face name and style and reads the metrics from it. A
 * request is compared with the previous one, then looked up by key, and only then built.
 */
#include "fonts/font_library.h"

namespace quillet {
namespace {

constexpr uint16_t kFaceBits = FATTR_SEL_BOLD | FATTR_SEL_ITALIC;

// Must compare exactly what fontKey() encodes, or the shortcut in font() could return a different
// font than the map.
bool sameFace(const FATTRS& a, const FATTRS& b) {
    return fixedText(a.szFacename) == fixedText(b.szFacename) &&
           (a.fsSelection & kFaceBits) == (b.fsSelection & kFaceBits);
}

// Only the face name and the bold and italic bits decide which face is used.
std::string fontKey(const FATTRS& attrs) {
    std::string key(fixedText(attrs.szFacename));
    // Arial in bold without italic gives "Arial\n10".
    key += '\n';
    key += static_cast<char>('0' + ((attrs.fsSelection & FATTR_SEL_BOLD) != 0));
    key += static_cast<char>('0' + ((attrs.fsSelection & FATTR_SEL_ITALIC) != 0));
    return key;
}

}  // namespace

LogicalFont& FontLibrary::font(const FATTRS& attrs) {
    if (last_ != nullptr && sameFace(attrs, lastAttrs_))
        return *last_;
    std::string key = fontKey(attrs);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        auto made = std::make_unique<LogicalFont>(store_, fontRequestFor(attrs), cache_.get());
        it = fonts_.emplace(key, std::move(made)).first;
    }
    // Set together with last_, which answers for these attributes; the map's unique_ptr keeps the
    // font in place as entries are added.
    lastAttrs_ = attrs;
    last_ = it->second.get();
    return *last_;
}

double FontLibrary::advanceEm(const FATTRS& attrs, char32_t codePoint) {
    return font(attrs).glyph(codePoint).advanceEm;
}

double FontLibrary::descenderEm(const FATTRS& attrs) {
    return font(attrs).descenderEm();
}

DecorationMetrics FontLibrary::decorationMetrics(const FATTRS& attrs) {
    return font(attrs).decorationMetrics();
}

}  // namespace quillet
