#pragma once

#include "platform/services/Clock.h"

#include <cstdint>

namespace engine {

/// The machine's UTC time, moved by a fixed number of days (`--clock-offset-days`)
/// so that expiries and reminders can be tried without waiting.
class SystemClock : public Clock {
public:
    explicit SystemClock(double offsetDays = 0.0);

    std::int64_t UtcNowTicks() const override;
    std::int64_t OffsetTicks() const { return m_OffsetTicks; }

    /// The machine's UTC time without any offset.
    static std::int64_t MachineUtcNowTicks();

private:
    std::int64_t m_OffsetTicks;
};

}  // namespace engine
