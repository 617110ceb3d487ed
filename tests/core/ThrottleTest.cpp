/*
 * Checks core::Throttle: allow lets a time through when at least the gap has passed since the last
 * allowed time, and reset lets the next time through at once.
 */
#include "core/Throttle.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(Throttle, AllowsOncePerGapAndAgainAfterAReset) {
    core::Throttle throttle(1000ms);
    // The zero time point is accepted as the first time, since nothing has been allowed yet.
    const core::Throttle::TimePoint start{};
    EXPECT_TRUE(throttle.allow(start));
    EXPECT_FALSE(throttle.allow(start + 999ms));
    EXPECT_TRUE(throttle.allow(start + 1000ms));
    EXPECT_FALSE(throttle.allow(start + 1500ms)); // the gap counts from the last allowed time
    throttle.reset();
    EXPECT_TRUE(throttle.allow(start + 1600ms));
}

} // namespace
