#include "platform/desktop/SystemClock.h"

#include "platform/services/UtcTime.h"

#include <chrono>

namespace engine {

SystemClock::SystemClock(double offsetDays) : m_OffsetTicks(UtcTime::TicksFromDays(offsetDays)) {}

std::int64_t SystemClock::MachineUtcNowTicks() {
    // system_clock counts Unix time, which is UTC without leap seconds, as the ticks do.
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto ticks = std::chrono::duration_cast<Ticks>(sinceEpoch).count();
    return UtcTime::AddSaturated(kUnixEpochTicks, ticks);
}

std::int64_t SystemClock::UtcNowTicks() const {
    // Held within 0001-01-01 .. 9999-12-31 so that a wild offset never sets the kind bits.
    constexpr std::int64_t kLastTick = 3'155'378'975'999'999'999;
    const std::int64_t ticks = UtcTime::AddSaturated(MachineUtcNowTicks(), m_OffsetTicks);
    return ticks < 0 ? 0 : (ticks > kLastTick ? kLastTick : ticks);
}

}  // namespace engine
