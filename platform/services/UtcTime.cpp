/*
 * Converts between ticks, seconds and calendar dates without wrapping on overflow. Dates go
 * through a day count: ToTicks normalizes the month, counts days, adds the time of day and scales
 * to ticks, and FromTicks undoes this. Both formatters start from FromTicks, so they share its
 * clamping of negative ticks and its drop of the sub-second part.
 */
#include "platform/services/UtcTime.h"

#include "platform/services/Clock.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm,
// shifted from 1970 to year 1).
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, which puts the leap day at the end of the year; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (m + 9) % 12;
    // Day of the March-based year. For 2025-01-01, mp is 10 and doy is 306; with era 5 and yoe 24,
    // doe is 9072 and the result is 739251.
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysSince1970 = era * 146097 + doe - 719468;
    return daysSince1970 + 719162;
}

void CivilFromDays(std::int64_t daysSinceYear1, int& year, int& month, int& day) {
    const std::int64_t z = daysSinceYear1 - 719162 + 719468;
    // The subtraction makes the division round down for negative z, so doe stays within 0 to
    // 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year of the era: doe 9072 gives
    // 9066 / 365 = 24.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

}  // namespace

std::int64_t UtcTime::AddSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum overflows only when both operands have the same sign, so the sign of b tells which
        // limit was passed.
        return b > 0 ? kMax : kMin;
    }
    return sum;
}

std::int64_t UtcTime::MultiplySaturated(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? kMin : kMax;
    }
    return product;
}

std::int64_t UtcTime::TicksFromSeconds(double seconds) {
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    // 2^63 is exactly representable; anything at or beyond it is held at the limit.
    constexpr double kLimit = 9223372036854775808.0;
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(ticks)) {
        return 0;
    }
    if (ticks >= kLimit) {
        return kMax;
    }
    if (ticks <= -kLimit) {
        return kMin;
    }
    return static_cast<std::int64_t>(ticks);
}

std::int64_t UtcTime::TicksFromDays(double days) {
    return TicksFromSeconds(days * 86'400.0);
}

std::int64_t UtcTime::ToTicks(const UtcDateTime& t) {
    // Months carry into years first so that month 13 is January of the next year.
    std::int64_t year = t.year;
    std::int64_t month = t.month - 1;
    // Rounds down for negative months too: month 0 gives -1 here, so the year drops by one and the
    // month becomes 12.
    year += month >= 0 ? month / 12 : (month - 11) / 12;
    month = ((month % 12) + 12) % 12 + 1;
    // Days are added as a plain count, so day 0 is the last day of the previous month.
    const std::int64_t days = DaysFromCivil(year, month, 1) + (t.day - 1);
    const std::int64_t seconds =
        days * 86'400 + std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 + t.second;
    return MultiplySaturated(seconds, kTicksPerSecond);
}

UtcDateTime UtcTime::FromTicks(std::int64_t ticks) {
    if (ticks < 0) {
        ticks = 0;
    }
    const std::int64_t seconds = ticks / kTicksPerSecond;
    const std::int64_t days = seconds / 86'400;
    const std::int64_t rest = seconds % 86'400;
    UtcDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string UtcTime::FormatCompact(std::int64_t ticks) {
    const UtcDateTime t = FromTicks(ticks);
    char text[32];
    // The year width is a minimum: ticks near the int64 maximum give five digits, which still fit
    // the buffer.
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

std::string UtcTime::FormatReadable(std::int64_t ticks) {
    const UtcDateTime t = FromTicks(ticks);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace engine
