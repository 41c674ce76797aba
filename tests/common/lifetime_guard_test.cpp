// tests/common/lifetime_guard_test.cpp: which tokens a task may still trust after a suspension.
#include "common/lifetime_guard.h"

#include <gtest/gtest.h>

#include <optional>

namespace brevadine::common {
namespace {

TEST(LifetimeGuard, TokensExpireWithTheirOwner)
{
    std::optional<LifetimeGuard> owner(std::in_place);
    const LifetimeToken first = owner->token();
    const LifetimeToken second = owner->token();
    EXPECT_FALSE(first.expired());
    owner.reset();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
    EXPECT_TRUE(LifetimeToken().expired());   // a token from nobody trusts nothing
}

TEST(LifetimeGuard, RenewEndsOnlyEarlierTokensAndEndEndsEveryOne)
{
    LifetimeGuard guard;
    const LifetimeToken before = guard.token();
    guard.renew();
    const LifetimeToken after = guard.token();
    EXPECT_TRUE(before.expired());
    EXPECT_FALSE(after.expired());

    guard.end();
    EXPECT_TRUE(after.expired());
    EXPECT_TRUE(guard.token().expired());   // until it renews, the owner counts as gone
    guard.renew();
    EXPECT_FALSE(guard.token().expired());
}

} // namespace
} // namespace brevadine::common
