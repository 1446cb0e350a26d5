/*
 * Reads the orientation option, offers it for editing and turns media for landscape. A missing
 * option counts as portrait, which fits orientationEntry's default, as storeModel does not store
 * defaults.
 */
#include "printer/orientation.h"

#include "printer/option_labels.h"

namespace quillet {

bool landscapeRequested(const JobOptions& options) {
    const auto found = options.find(kOrientationOption);
    return found != options.end() && found->second == kLandscape;
}

MediaSize turnedMedia(const MediaSize& media) {
    // The copy keeps the fields that do not turn; the swaps read from media, as turned is being
    // overwritten. A 21000 by 29700 sheet becomes 29700 by 21000.
    MediaSize turned = media;
    turned.width = media.length;
    turned.length = media.width;
    turned.left = media.bottom;
    turned.bottom = media.right;
    turned.right = media.top;
    turned.top = media.left;
    return turned;
}

std::vector<MediaSize> orientedMedia(std::vector<MediaSize> media, bool landscape) {
    if (landscape) {
        for (MediaSize& m : media)
            m = turnedMedia(m);
    }
    return media;
}

JobOptionEntry orientationEntry() {
    return {kOrientationOption,
            optionLabel(kOrientationOption),
            {{kPortrait, "Portrait"}, {kLandscape, "Landscape"}},
            {},
            kPortrait,
            {}};
}

}  // namespace quillet
