// The font files one FontLibrary has opened: a FreeType face per file with the fontconfig
// pattern it came from, loaded once and addressed by a small slot number.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/glyph_metrics.h"
#include "fonts/font_handles.h"

namespace quillet {

struct FaceSlot {
    FtFacePtr face;
    FcPatternPtr pattern;  // the fontconfig pattern the face came from
    double unitsPerEm = 1000.0;
    double descenderEm = 0.0;
    DecorationMetrics decoration;
    std::string family;
    std::string style;
};

class FaceStore {
public:
    FaceStore();

    // The slot of the face a fontconfig match names (its file, index and synthetic styles),
    // loading it on first use. Empty when the file cannot be opened as a font.
    std::optional<uint32_t> slotFor(const FcPattern* match);

    FaceSlot& slot(uint32_t index) { return *slots_[index]; }

    // Design advance of a glyph over units per em; no hinting, no scaling.
    double advanceEm(uint32_t slot, uint32_t glyphIndex);

    bool ready() const { return library_ != nullptr; }

private:
    FtLibraryPtr library_;
    std::vector<std::unique_ptr<FaceSlot>> slots_;
    std::map<std::string, uint32_t> slotByKey_;
};

}  // namespace quillet
