#include <gtest/gtest.h>

#include <algorithm>

#include "profile/profile_key_order.h"
#include "profile/profile_keys.h"
#include "records/listing_descriptors.h"

namespace quillet {
namespace {

// The listing options' keys come after the nineteen and never take one of their names, so a
// file without them loads as before; the file writer knows their place.
TEST(ListingKeys, OurOwnAfterTheNineteen) {
    const auto order = profileKeyOrder();
    std::size_t previous = kProfileKeyOrder.size();
    for (const ListingDescriptor& option : listingDescriptors()) {
        if (option.key.empty())
            continue;
        SCOPED_TRACE(std::string(option.key));
        EXPECT_EQ(std::find(kProfileKeyOrder.begin(), kProfileKeyOrder.end(), option.key),
                  kProfileKeyOrder.end());
        EXPECT_NE(option.key, profile_key::bigJobSheets);
        const auto at = std::find(order.begin(), order.end(), option.key);
        ASSERT_NE(at, order.end());
        const auto index = static_cast<std::size_t>(at - order.begin());
        EXPECT_GT(index, previous) << "in the table's order, after the nineteen";
        previous = index;
    }
}

}  // namespace
}  // namespace quillet
