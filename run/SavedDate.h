#pragma once

#include "platform/services/Clock.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace dashfall {

/// The kind of time a saved date says it holds (its top two bits).
enum class DateKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

/// Why a saved date text could not be read.
enum class DateFault : std::uint8_t {
    None,
    Empty,
    NotDecimal,
    OutOfRange,
    TicksOutOfRange,
    BadKind
};

struct ParsedDate;

/// A saved date: a signed 64-bit integer whose low 62 bits count 100-nanosecond ticks
/// since 0001-01-01 00:00 and whose top two bits give the kind of time. The store keeps
/// it as the decimal text of that integer. Comparisons look at the ticks only: every date
/// the game writes holds a UTC instant, whatever kind it is marked with.
class SavedDate {
public:
    static constexpr std::int64_t kTicksPerSecond = engine::kTicksPerSecond;
    static constexpr std::int64_t kTicksPerDay = engine::kTicksPerDay;
    /// Ticks from 0001-01-01 to 1970-01-01.
    static constexpr std::int64_t kUnixEpochTicks = engine::kUnixEpochTicks;
    /// The last tick of 9999-12-31, the latest instant a date can hold.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

    /// 0001-01-01 00:00, kind unspecified.
    constexpr SavedDate() = default;
    /// Ticks are clamped to [0, kMaxTicks] so the kind bits stay clear.
    static constexpr SavedDate FromTicks(std::int64_t ticks, DateKind kind) {
        return SavedDate(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks), kind);
    }
    /// A UTC calendar instant (proleptic Gregorian), marked with the given kind.
    static SavedDate FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                               int second = 0, DateKind kind = DateKind::Utc);
    /// 1970-01-01 00:00 UTC: what an absent double-reward date stands for.
    static constexpr SavedDate EpochStart() { return SavedDate(kUnixEpochTicks, DateKind::Utc); }
    /// The current UTC time of the clock service, kind UTC.
    static SavedDate UtcNow();

    /// Decodes the stored 64-bit integer. Kind 3 and ticks past 9999-12-31 are faults.
    static ParsedDate FromBinary(std::int64_t raw);
    /// Reads the decimal text form (surrounding blanks and a sign allowed).
    static ParsedDate Parse(std::string_view text);

    constexpr std::int64_t Ticks() const { return m_Ticks; }
    constexpr DateKind Kind() const { return m_Kind; }
    /// The stored integer: ticks with the kind in the top two bits.
    constexpr std::int64_t ToBinary() const {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(m_Ticks) |
                                         (static_cast<std::uint64_t>(m_Kind) << 62));
    }
    /// The decimal text the store keeps.
    std::string ToText() const;

    constexpr SavedDate WithKind(DateKind kind) const { return SavedDate(m_Ticks, kind); }
    /// Adds ticks, saturating at the ends of the calendar.
    constexpr SavedDate AddTicks(std::int64_t ticks) const {
        if (ticks > 0 && m_Ticks > kMaxTicks - ticks) {
            return SavedDate(kMaxTicks, m_Kind);
        }
        if (ticks < 0 && ticks < -m_Ticks) {
            return SavedDate(0, m_Kind);
        }
        return SavedDate(m_Ticks + ticks, m_Kind);
    }
    SavedDate AddDays(double days) const;
    SavedDate AddSeconds(double seconds) const;

    friend constexpr bool operator==(SavedDate a, SavedDate b) { return a.m_Ticks == b.m_Ticks; }
    friend constexpr auto operator<=>(SavedDate a, SavedDate b) { return a.m_Ticks <=> b.m_Ticks; }

private:
    constexpr SavedDate(std::int64_t ticks, DateKind kind) : m_Ticks(ticks), m_Kind(kind) {}

    std::int64_t m_Ticks = 0;
    DateKind m_Kind = DateKind::Unspecified;
};

/// The outcome of reading a saved date: the date, or the fault with a message that
/// quotes the text.
struct ParsedDate {
    SavedDate date;
    DateFault fault = DateFault::None;
    std::string message;

    bool Ok() const { return fault == DateFault::None; }
};

}  // namespace dashfall
