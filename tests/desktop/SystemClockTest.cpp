/*
 * Compares the desktop clock with the C library's time and checks that an offset given in days
 * shifts it, held within the range of valid dates.
 */
#include "platform/desktop/SystemClock.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace engine;

namespace {

TEST(SystemClockTest, CountsUtcTicksFromYearOneAndAppliesTheOffset) {
    const std::int64_t unixSeconds = std::time(nullptr);
    const std::int64_t now = SystemClock().UtcNowTicks();
    // Same second as the C library's clock, give or take the moment between the calls.
    EXPECT_NEAR(static_cast<double>((now - kUnixEpochTicks) / kTicksPerSecond),
                static_cast<double>(unixSeconds), 2.0);

    // Two and a half days written in whole numbers, so the expected value has no rounding.
    EXPECT_EQ(SystemClock(2.5).OffsetTicks(), 5 * kTicksPerDay / 2);
    const std::int64_t later = SystemClock(3).UtcNowTicks();
    // The two clocks are read at different moments; 0.001 of a day allows about 86 seconds between
    // them.
    EXPECT_NEAR(static_cast<double>(later - now) / kTicksPerDay, 3.0, 0.001);
}

TEST(SystemClockTest, AWildOffsetIsHeldWithinTheDateRange) {
    EXPECT_EQ(SystemClock(-1e9).UtcNowTicks(), 0);
    EXPECT_EQ(SystemClock(1e9).UtcNowTicks(), 3'155'378'975'999'999'999);
}

}  // namespace
