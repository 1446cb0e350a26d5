#include "printer/cups_media.h"

#include <cups/pwg.h>

namespace quillet {

namespace {

constexpr std::string_view kBorderlessSuffix = "_borderless";

std::string mediaLabel(const DestinationInfo& d, cups_size_t& size) {
    std::string keyword = size.media;
    const bool borderless =
        keyword.size() > kBorderlessSuffix.size() && keyword.ends_with(kBorderlessSuffix);
    if (borderless) {
        keyword.resize(keyword.size() - kBorderlessSuffix.size());
    }
    std::string label;
    if (pwg_media_t* pwg = pwgMediaForPWG(keyword.c_str()); pwg && pwg->ppd) {
        label = pwg->ppd;
    } else if (const char* localized =
                   cupsLocalizeDestMedia(d.http, d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        return localized;
    } else {
        label = keyword;
    }
    return borderless ? label + " (Borderless)" : label;
}

}  // namespace

std::vector<MediaSize> readMediaList(const DestinationInfo& d) {
    std::vector<MediaSize> media;
    const int count = cupsGetDestMediaCount(d.http, d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(d.http, d.dest, d.info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
            continue;
        }
        media.push_back({size.media, mediaLabel(d, size), size.width, size.length, size.left,
                         size.bottom, size.right, size.top});
    }
    return media;
}

std::string defaultMediaKeyword(const DestinationInfo& d) {
    cups_size_t size{};
    if (!cupsGetDestMediaDefault(d.http, d.dest, d.info, CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        return {};
    }
    return size.media;
}

JobOptions supportedOptions(const DestinationInfo& d, const JobOptions& options) {
    JobOptions kept;
    for (const auto& [name, value] : options) {
        const bool published = cupsFindDestSupported(d.http, d.dest, d.info, name.c_str());
        if (!published ||
            cupsCheckDestSupported(d.http, d.dest, d.info, name.c_str(), value.c_str())) {
            kept.emplace(name, value);
        }
    }
    return kept;
}

}  // namespace quillet
