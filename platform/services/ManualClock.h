#pragma once

#include "platform/services/Clock.h"

#include <cstdint>

namespace engine {

/// A clock that moves only when told: tests and headless runs set the date they need.
class ManualClock : public Clock {
public:
    /// 2025-01-01 00:00 UTC: a fixed start so that runs without a date are reproducible.
    static constexpr std::int64_t kDefaultStartTicks = 638'712'864'000'000'000;

    explicit ManualClock(std::int64_t utcTicks = kDefaultStartTicks) : m_Ticks(utcTicks) {}

    std::int64_t UtcNowTicks() const override { return m_Ticks; }

    void SetUtcNowTicks(std::int64_t ticks) { m_Ticks = ticks; }
    /// Moves the clock by a number of ticks (negative goes back); held at the int64 limits.
    void Advance(std::int64_t ticks);
    void AdvanceSeconds(double seconds);
    void AdvanceDays(double days);

private:
    std::int64_t m_Ticks;
};

}  // namespace engine
