/*
 * Turns the browser's millisecond clock into ticks by dropping the fraction, scaling and adding
 * kUnixEpochTicks with saturation; a negative result becomes zero.
 */
#include "platform/web/WebClock.h"

#include "platform/services/UtcTime.h"
#include "platform/web/WebBridge.h"

#include <cmath>

namespace engine {

std::int64_t WebClock::UtcNowTicks() const {
    const double ms = WebBridge::NowMilliseconds();
    const auto ticks = static_cast<std::int64_t>(std::floor(ms)) * kTicksPerMillisecond;
    const std::int64_t now = UtcTime::AddSaturated(kUnixEpochTicks, ticks);
    return now < 0 ? 0 : now;
}

}  // namespace engine
