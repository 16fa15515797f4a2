/*
 * Converts dates between calendar fields, ticks, the packed 64-bit integer and its decimal text.
 * Reading runs from Parse, which trims and checks the number, to FromBinary, which splits it into
 * kind and ticks. Failures come back as a fault in ParsedDate, not as exceptions. Adding days or
 * seconds goes through RoundTicks and then AddTicks, so results stay inside the calendar.
 */
#include "run/SavedDate.h"

#include "platform/services/Services.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace dashfall {

namespace {

// The date keeps its default, 0001-01-01, so callers must check Ok() before using it.
ParsedDate Fault(DateFault fault, std::string message) {
    ParsedDate p;
    p.fault = fault;
    p.message = std::move(message);
    return p;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Days from 0001-01-01 to the given proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last: January 2024 belongs to year
    // 2023.
    y -= m <= 2 ? 1 : 0;
    // Subtracting 399 makes the division round down for negative years too.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March = 0 to February = 11. For 1 May the index is 2, and (153 * 2 + 2) / 5
    // = 61, the days of March and April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days. 1970-01-01 gives 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t daysSince1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    // Moves the origin from 1970 back to year 1, so 1970-01-01 becomes day 719162.
    return daysSince1970 + SavedDate::kUnixEpochTicks / SavedDate::kTicksPerDay;
}

std::int64_t RoundTicks(double ticks) {
    // Beyond the calendar either way; AddTicks saturates what is left.
    if (!(ticks == ticks)) {
        // Only NaN differs from itself; it counts as no change.
        return 0;
    }
    // The limits are tested before llround, whose result is unspecified when the value does not
    // fit.
    if (ticks >= static_cast<double>(SavedDate::kMaxTicks)) {
        return SavedDate::kMaxTicks;
    }
    if (ticks <= -static_cast<double>(SavedDate::kMaxTicks)) {
        return -SavedDate::kMaxTicks;
    }
    // Halves round away from zero: 2.5 ticks become 3, and -2.5 become -3.
    return static_cast<std::int64_t>(std::llround(ticks));
}

}  // namespace

SavedDate SavedDate::FromCivil(int year, int month, int day, int hour, int minute, int second,
                               DateKind kind) {
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The fields are simply added up, so hour 24 gives midnight of the next day. FromTicks clamps
    // the total.
    const std::int64_t ticks =
        days * kTicksPerDay +
        (static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second) *
            kTicksPerSecond;
    return FromTicks(ticks, kind);
}

SavedDate SavedDate::UtcNow() {
    return FromTicks(engine::Services::Time().UtcNowTicks(), DateKind::Utc);
}

ParsedDate SavedDate::FromBinary(std::int64_t raw) {
    // Unsigned, so the shift below brings in zeros. Kind 2 sets the sign bit, which is why Local
    // dates are stored as negative numbers.
    const auto bits = static_cast<std::uint64_t>(raw);
    const auto kind = static_cast<unsigned>(bits >> 62);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (kind > 2) {
        return Fault(DateFault::BadKind,
                     "saved date " + std::to_string(raw) + " has kind bits 3, which is no kind");
    }
    // 62 bits can hold more than kMaxTicks, so the mask alone does not keep the date in range.
    if (ticks > kMaxTicks) {
        return Fault(DateFault::TicksOutOfRange,
                     "saved date " + std::to_string(raw) + " lies beyond 9999-12-31");
    }
    ParsedDate p;
    p.date = SavedDate(ticks, static_cast<DateKind>(kind));
    return p;
}

ParsedDate SavedDate::Parse(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    const std::string quoted = "'" + std::string(text) + "'";
    if (begin == end) {
        return Fault(DateFault::Empty, "saved date " + quoted + " is empty");
    }
    std::string_view digits = text.substr(begin, end - begin);
    // from_chars takes '-' but not '+'; the writer's own number parser took both.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        // Without the test for '-', "+-5" would be read as -5.
        if (digits.empty() || digits.front() == '-') {
            return Fault(DateFault::NotDecimal,
                         "saved date " + quoted + " is not a decimal integer");
        }
    }
    std::int64_t raw = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), raw);
    if (ec == std::errc::result_out_of_range) {
        return Fault(DateFault::OutOfRange, "saved date " + quoted + " does not fit in 64 bits");
    }
    // from_chars stops at the first character it cannot use, so the end pointer is checked to
    // refuse text such as "12x".
    if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        return Fault(DateFault::NotDecimal, "saved date " + quoted + " is not a decimal integer");
    }
    return FromBinary(raw);
}

std::string SavedDate::ToText() const {
    return std::to_string(ToBinary());
}

SavedDate SavedDate::AddDays(double days) const {
    return AddTicks(RoundTicks(days * static_cast<double>(kTicksPerDay)));
}

SavedDate SavedDate::AddSeconds(double seconds) const {
    return AddTicks(RoundTicks(seconds * static_cast<double>(kTicksPerSecond)));
}

}  // namespace dashfall
