/*
 * Builds the key order once and hands it to the profile contents, which sort the application's
 * keys by it.
 */
#include "profile/profile_key_order.h"

#include <vector>

#include "profile/file_history.h"
#include "profile/profile_keys.h"
#include "records/listing_descriptors.h"

namespace quillet {

std::span<const std::string> profileKeyOrder() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for callers.
    static const std::vector<std::string> order = [] {
        std::vector<std::string> keys(kProfileKeyOrder.begin(), kProfileKeyOrder.end());
        keys.emplace_back(profile_key::bigJobSheets);
        for (const ListingDescriptor& option : listingDescriptors()) {
            // A listing option without a key is not stored, so it has no place here.
            if (!option.key.empty())
                keys.emplace_back(option.key);
        }
        keys.emplace_back(profile_key::lastFolder);
        for (std::size_t i = 1; i <= kRecentFileCount; ++i)
            keys.push_back(std::string(profile_key::recentFilePrefix) + std::to_string(i));
        return keys;
    }();
    return order;
}

void putProfileKeysInOrder(ProfileContents& contents) {
    contents.orderKeys(kProfileApp, profileKeyOrder());
}

}  // namespace quillet
