/*
 * Checks the conversion between civil UTC dates and 64-bit tick counts, the arithmetic that clamps
 * tick counts at the integer limits, and a clock moved by explicit calls. The calendar test runs
 * one table through conversion in both directions and through the compact text form, so a slip in
 * either direction shows against a fixed number. The clock test is a single sequence: each reading
 * depends on the moves before it, so its steps cannot be reordered.
 */
#include "platform/services/Clock.h"
#include "platform/services/ManualClock.h"
#include "platform/services/UtcTime.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

TEST(ClockCalendarTest, CalendarInstantsAndTicksAgree) {
    const struct {
        UtcDateTime civil;
        std::int64_t ticks;
        const char* compact;
    } cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0, "00010101T000000Z"},
        {{1970, 1, 1, 0, 0, 0}, kUnixEpochTicks, "19700101T000000Z"},
        {{2025, 1, 1, 0, 0, 0}, ManualClock::kDefaultStartTicks, "20250101T000000Z"},
        {{2000, 2, 29, 12, 0, 0}, 630'874'224'000'000'000, "20000229T120000Z"},
        {{2026, 12, 22, 18, 44, 0}, 639'335'618'400'000'000, "20261222T184400Z"},
        {{9999, 12, 31, 23, 59, 59}, 3'155'378'975'990'000'000, "99991231T235959Z"},
    };
    for (const auto& c : cases) {
        // Names the failing row by its compact date, since the loop shares its expectations
        // between the rows.
        SCOPED_TRACE(c.compact);
        EXPECT_EQ(UtcTime::ToTicks(c.civil), c.ticks);
        EXPECT_EQ(UtcTime::FormatCompact(c.ticks), c.compact);
        const UtcDateTime back = UtcTime::FromTicks(c.ticks);
        EXPECT_EQ(back.year, c.civil.year);
        EXPECT_EQ(back.month, c.civil.month);
        EXPECT_EQ(back.day, c.civil.day);
        EXPECT_EQ(back.hour, c.civil.hour);
        EXPECT_EQ(back.second, c.civil.second);
    }
    EXPECT_EQ(UtcTime::FormatReadable(639'335'618'400'000'000), "2026-12-22 18:44:00 UTC");
    // Month 13 is January of the next year.
    EXPECT_EQ(UtcTime::ToTicks({2025, 13, 1}), UtcTime::ToTicks({2026, 1, 1}));
    // Day 0 is the day before the 1st; 2025 is not a leap year, so 0 March lands on 28 February.
    EXPECT_EQ(UtcTime::ToTicks({2025, 3, 0}), UtcTime::ToTicks({2025, 2, 28}));
}

TEST(ClockCalendarTest, TickArithmeticSaturatesInsteadOfOverflowing) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(UtcTime::AddSaturated(kMax - 1, 5), kMax);
    EXPECT_EQ(UtcTime::AddSaturated(kMin + 1, -5), kMin);
    EXPECT_EQ(UtcTime::AddSaturated(1, -2), -1);
    // Half the maximum times 3 is about one and a half times the maximum, so the product clamps;
    // the negative factor below clamps to the other end.
    EXPECT_EQ(UtcTime::MultiplySaturated(kMax / 2, 3), kMax);
    EXPECT_EQ(UtcTime::MultiplySaturated(kMax / 2, -3), kMin);
    EXPECT_EQ(UtcTime::TicksFromSeconds(1.5), 15'000'000);
    EXPECT_EQ(UtcTime::TicksFromDays(-1.0), -kTicksPerDay);
    EXPECT_EQ(UtcTime::TicksFromDays(1e300), kMax);
    EXPECT_EQ(UtcTime::TicksFromDays(-1e300), kMin);
    // NaN lies towards neither limit, so it gives 0 instead of a clamped value.
    EXPECT_EQ(UtcTime::TicksFromDays(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ManualClockTest, MovesOnlyWhenToldAndHoldsAtTheLimits) {
    ManualClock clock;
    EXPECT_EQ(clock.UtcNowTicks(), ManualClock::kDefaultStartTicks);
    clock.AdvanceDays(3);
    clock.AdvanceSeconds(-3600);
    EXPECT_EQ(clock.UtcNowTicks(),
              ManualClock::kDefaultStartTicks + 3 * kTicksPerDay - 3600 * kTicksPerSecond);
    // The clock already stands above zero, so adding the largest step would overflow; it must stop
    // at the maximum, not wrap to a negative time.
    clock.Advance(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(clock.UtcNowTicks(), std::numeric_limits<std::int64_t>::max());
    clock.SetUtcNowTicks(kUnixEpochTicks);
    EXPECT_EQ(clock.UtcNowTicks(), kUnixEpochTicks);
}

}  // namespace
