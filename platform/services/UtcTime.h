#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// A UTC calendar instant (proleptic Gregorian), to the second.
struct UtcDateTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// Tick arithmetic and calendar conversion of clock ticks (100 ns since 0001-01-01).
class UtcTime {
public:
    /// a + b, held at the int64 limits instead of overflowing.
    static std::int64_t AddSaturated(std::int64_t a, std::int64_t b);
    /// a * b, held at the int64 limits instead of overflowing.
    static std::int64_t MultiplySaturated(std::int64_t a, std::int64_t b);
    /// Seconds (or days) as ticks, rounded to the nearest tick and held at the int64
    /// limits; NaN gives 0.
    static std::int64_t TicksFromSeconds(double seconds);
    static std::int64_t TicksFromDays(double days);

    /// Ticks of a calendar instant; fields out of their usual range carry over.
    static std::int64_t ToTicks(const UtcDateTime& t);
    /// Calendar instant of a tick count (the sub-second part is dropped; negative
    /// ticks count as 0, the kind bits must be clear).
    static UtcDateTime FromTicks(std::int64_t ticks);

    /// "20261222T184400Z": safe in file names.
    static std::string FormatCompact(std::int64_t ticks);
    /// "2026-12-22 18:44:00 UTC": for people.
    static std::string FormatReadable(std::int64_t ticks);
};

}  // namespace engine
