// What a FATTRS asks fontconfig for: a family, a weight and a slant.
#pragma once

#include <string>
#include <string_view>

#include "records/records.h"

namespace quillet {

struct FontRequest {
    std::string family;
    bool bold = false;
    bool italic = false;
    bool oblique = false;
    bool operator==(const FontRequest&) const = default;
};

// Style words in the face name (Bold, Italic, Oblique, in any case and position) become
// weight and slant, as do the fsSelection bold and italic bits; the rest is the family.
// Classic names map to their metric-compatible clones, which a plain lookup misses.
FontRequest fontRequestFor(const FATTRS& attrs);

// The installed clone family for a classic face name, or the name itself.
std::string_view cloneFamilyFor(std::string_view family);

}  // namespace quillet
