/*
 * Lists the installed scalable font families through fontconfig and tells whether a given name is
 * among them. A cached answer returns at once; without one the whole list is built and searched,
 * and the result goes to the cache, if given.
 */
#include "fonts/font_families.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <memory>

#include "fonts/font_handles.h"

namespace quillet {

std::vector<std::string> scalableFontFamilies() {
    FcPatternPtr pattern(FcPatternCreate());
    FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !objects)
        return {};
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // The null configuration means fontconfig's current one, loaded here if nothing has loaded it
    // yet.
    FcFontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        return {};

    std::vector<std::string> families;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // A face may list its family in several languages; the first is the usual name.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
            // Copied, because the string belongs to the pattern and goes when fonts is destroyed.
            families.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    // unique drops only equal neighbours, so the sort comes first: B, A, B becomes A, B, B, then
    // A, B.
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

bool isInstalledFamily(const std::string& family, FontMatchCache* cache) {
    if (cache != nullptr) {
        if (const std::optional<bool> stored = cache->findFamily(family))
            return *stored;
    }
    const std::vector<std::string> families = scalableFontFamilies();
    const bool installed = std::any_of(
        families.begin(), families.end(),
        [&](const std::string& known) { return ::strcasecmp(known.c_str(), family.c_str()) == 0; });
    // An empty list is a configuration that did not load: nothing worth keeping.
    if (cache != nullptr && !families.empty())
        cache->storeFamily(family, installed);
    return installed;
}

void releaseFontconfig() {
    FcFini();
}

}  // namespace quillet
