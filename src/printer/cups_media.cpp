#include "printer/cups_media.h"

#include "printer/option_labels.h"

namespace quillet {

std::vector<MediaSize> readMediaList(const QueueCapabilities& queue) {
    std::vector<MediaSize> media;
    for (const DestinationMedium& m : queue.media()) {
        // The server's name for the medium when it has a real one; the name the PWG
        // keyword carries reads better than dimensions.
        std::string label = m.localizedName.empty() ? mediaName(m.keyword) : m.localizedName;
        media.push_back(
            {m.keyword, std::move(label), m.width, m.length, m.left, m.bottom, m.right, m.top});
    }
    return media;
}

JobOptions supportedOptions(const QueueCapabilities& queue, const JobOptions& options) {
    JobOptions kept;
    for (const auto& [name, value] : options) {
        if (!queue.publishes(name) || queue.supports(name, value))
            kept.emplace(name, value);
    }
    return kept;
}

}  // namespace quillet
