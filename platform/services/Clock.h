#pragma once

#include <cstdint>

namespace engine {

/// 100-nanosecond ticks since 0001-01-01 00:00, as the saved dates count them.
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
/// Ticks from 0001-01-01 to the Unix epoch 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

/// The current UTC time. A settable clock stands in for it in tests.
class Clock {
public:
    virtual ~Clock() = default;
    /// Current UTC instant as ticks since 0001-01-01 (kind bits clear).
    virtual std::int64_t UtcNowTicks() const = 0;
};

}  // namespace engine
