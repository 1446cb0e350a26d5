/*
 * Checks the two result types: Status, which is success or a reason, and Expected, which holds a
 * value or a reason. An Expected is filled from a plain value or from a Failure, and its status()
 * carries the same outcome without the value.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quillet {
namespace {

// A result nobody filled in must not read as a success.
TEST(Result, DefaultsAreFailures) {
    const Status status;
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(static_cast<bool>(status));
    const Expected<int> value;
    EXPECT_FALSE(value.ok());
    EXPECT_FALSE(value.status().ok());
}

TEST(Result, StatusCarriesItsReason) {
    struct Case {
        Status status;
        bool ok;
        std::string error;
    };
    // Success is kept apart from the text: a failure with an empty reason has the same error() as
    // a success, but is still a failure.
    const Case cases[] = {
        {Status::success(), true, ""},
        {Status::failure("disk full"), false, "disk full"},
        {Status::failure(""), false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.status.ok(), c.ok) << c.error;
        EXPECT_EQ(static_cast<bool>(c.status), c.ok) << c.error;
        EXPECT_EQ(c.status.error(), c.error);
    }
}

TEST(Result, ExpectedHoldsAValueOrAReason) {
    const Expected<int> seven = 7;
    ASSERT_TRUE(seven.ok());
    EXPECT_EQ(*seven, 7);
    EXPECT_TRUE(seven.error().empty());
    EXPECT_TRUE(seven.status().ok());

    const Expected<int> refused = Failure{"no room"};
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "no room");
    EXPECT_EQ(refused.status().error(), "no room");
}

// A text value and a failure's text must not be confused.
TEST(Result, ExpectedTextTellsValueFromFailure) {
    // Both hold the same characters. Only the Failure wrapper makes the second one a reason, so
    // ok() has to be asked before the content is used.
    const Expected<std::string> value = std::string("page.pdf");
    const Expected<std::string> failed = Failure{"page.pdf"};
    EXPECT_TRUE(value.ok());
    EXPECT_EQ(*value, "page.pdf");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "page.pdf");
}

TEST(Result, ExpectedMovesOwnersOut) {
    Expected<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    ASSERT_TRUE(owned.ok());
    // A unique_ptr cannot be copied, so the value is taken from an rvalue Expected, which hands
    // the ownership over.
    std::unique_ptr<int> taken = std::move(owned).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 3);
}

}  // namespace
}  // namespace quillet
