/*
 * Moves the manual time by ticks, seconds or days, all through Advance so that each move saturates
 * instead of wrapping.
 */
#include "platform/services/ManualClock.h"

#include "platform/services/UtcTime.h"

namespace engine {

void ManualClock::Advance(std::int64_t ticks) {
    m_Ticks = UtcTime::AddSaturated(m_Ticks, ticks);
}

void ManualClock::AdvanceSeconds(double seconds) {
    Advance(UtcTime::TicksFromSeconds(seconds));
}

void ManualClock::AdvanceDays(double days) {
    Advance(UtcTime::TicksFromDays(days));
}

}  // namespace engine
