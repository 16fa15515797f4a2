/*
 * Pins down the saved date type: a tick count with a date kind packed into one 64-bit number,
 * stored as decimal text. The tests go from calendar dates to ticks, from ticks and kind to the
 * binary form and its text, and back again through the parser. Parsing reports a fault with a
 * message instead of a date when the text is bad. Comparison looks at ticks alone, and arithmetic
 * is held inside the calendar's range.
 */
#include "run/SavedDate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace dashfall {
namespace {

// The kind sits in bits 62 and 63, above any valid tick count; UTC is kind 1, hence bit 62 alone.
constexpr std::int64_t kUtcBit = std::int64_t{1} << 62;

// Ticks count from the start of year 1, with 10,000,000 to a second. From 1970 to 2025 there are
// 20,089 days of 864,000,000,000 ticks, which is the difference between those two rows. The last
// row is the final whole second of year 9999, so 9,999,999 ticks remain up to the maximum.
TEST(SavedDateTest, CalendarInstantsHaveTheirTickCounts) {
    struct Row {
        SavedDate date;
        std::int64_t ticks;
    };
    const std::vector<Row> table = {
        {SavedDate::FromCivil(1, 1, 1), 0},
        {SavedDate::FromCivil(1970, 1, 1), 621'355'968'000'000'000},
        {SavedDate::EpochStart(), 621'355'968'000'000'000},
        {SavedDate::FromCivil(2000, 2, 29, 12, 30, 15),
         630'874'242'150'000'000},  // a leap day, half past noon
        {SavedDate::FromCivil(2025, 1, 1), 638'712'864'000'000'000},
        {SavedDate::FromCivil(9999, 12, 31, 23, 59, 59), SavedDate::kMaxTicks - 9'999'999},
    };
    for (const Row& r : table) {
        EXPECT_EQ(r.date.Ticks(), r.ticks);
    }
}

// Unspecified is 0, UTC 1 and Local 2 in the top two bits. These values are part of the saved
// format, so changing them would misread existing saves.
TEST(SavedDateTest, TheTopTwoBitsCarryTheKind) {
    const SavedDate epoch = SavedDate::EpochStart();
    struct Row {
        DateKind kind;
        std::int64_t binary;
    };
    // Local needs 2 shifted by 62, which does not fit a signed 64-bit value, so the bits are
    // combined unsigned and then cast.
    const std::vector<Row> table = {
        {DateKind::Unspecified, epoch.Ticks()},
        {DateKind::Utc, epoch.Ticks() | kUtcBit},
        {DateKind::Local, static_cast<std::int64_t>(static_cast<std::uint64_t>(epoch.Ticks()) |
                                                    (std::uint64_t{2} << 62))},
    };
    for (const Row& r : table) {
        const SavedDate d = epoch.WithKind(r.kind);
        EXPECT_EQ(d.ToBinary(), r.binary);
        const ParsedDate back = SavedDate::FromBinary(r.binary);
        ASSERT_TRUE(back.Ok()) << back.message;
        EXPECT_EQ(back.date.Kind(), r.kind);
        EXPECT_EQ(back.date.Ticks(), epoch.Ticks());
    }
    // The stored form of the epoch in UTC, the default text of an absent expiry.
    EXPECT_EQ(epoch.ToText(), "5233041986427387904");
    // Local sets the sign bit, so such dates are saved as negative numbers.
    EXPECT_LT(epoch.WithKind(DateKind::Local).ToBinary(), 0);
}

// Covers both ends of the range and all three kinds. The Local date is written with a minus sign,
// so the parser has to accept negative text, and the largest tick count must survive next to the
// UTC bit.
TEST(SavedDateTest, TextRoundTripsForEveryKind) {
    const std::vector<SavedDate> dates = {
        SavedDate{},
        SavedDate::EpochStart(),
        SavedDate::FromCivil(2031, 7, 4, 8, 9, 10, DateKind::Unspecified),
        SavedDate::FromTicks(SavedDate::kMaxTicks, DateKind::Utc),
        SavedDate::FromTicks(123, DateKind::Local),
    };
    for (const SavedDate& d : dates) {
        const ParsedDate back = SavedDate::Parse(d.ToText());
        ASSERT_TRUE(back.Ok()) << d.ToText() << ": " << back.message;
        EXPECT_EQ(back.date.Ticks(), d.Ticks());
        EXPECT_EQ(back.date.Kind(), d.Kind());
        EXPECT_EQ(back.date.ToText(), d.ToText());
    }
}

// Surrounding white space and a leading plus are accepted. The last row also carries the UTC bit,
// which must be taken off before the ticks are compared.
TEST(SavedDateTest, ParsingTakesWhatTheNumberReaderTakes) {
    struct Row {
        std::string text;
        std::int64_t ticks;
    };
    const std::vector<Row> table = {
        {"0", 0},
        {"  621355968000000000 ", 621'355'968'000'000'000},
        {"+621355968000000000", 621'355'968'000'000'000},
        {"\t5233041986427387904\n", 621'355'968'000'000'000},
    };
    for (const Row& r : table) {
        const ParsedDate p = SavedDate::Parse(r.text);
        ASSERT_TRUE(p.Ok()) << r.text << ": " << p.message;
        EXPECT_EQ(p.date.Ticks(), r.ticks) << r.text;
    }
}

// Each way of failing has its own fault, and a message comes with it.
TEST(SavedDateTest, BadTextIsAFaultThatQuotesIt) {
    struct Row {
        std::string text;
        DateFault fault;
    };
    // The rows also fix the order of the checks. "9223372036854775808" is one past the 64-bit
    // maximum and is out of range as a number, before any bits are looked at. "-1" has invalid
    // kind bits and too many ticks as well, and reports the kind. With a valid kind, kMaxTicks + 1
    // reports the ticks, with or without the UTC bit.
    const std::vector<Row> table = {
        {"", DateFault::Empty},
        {"   ", DateFault::Empty},
        {"abc", DateFault::NotDecimal},
        {"12 34", DateFault::NotDecimal},
        {"1.5", DateFault::NotDecimal},
        {"0x10", DateFault::NotDecimal},
        {"+", DateFault::NotDecimal},
        {"+-5", DateFault::NotDecimal},
        {"9223372036854775808", DateFault::OutOfRange},
        {"-9223372036854775809", DateFault::OutOfRange},
        {"-1", DateFault::BadKind},  // every bit set: kind 3
        {std::to_string(SavedDate::kMaxTicks + 1), DateFault::TicksOutOfRange},
        {std::to_string((SavedDate::kMaxTicks + 1) | kUtcBit), DateFault::TicksOutOfRange},
    };
    for (const Row& r : table) {
        const ParsedDate p = SavedDate::Parse(r.text);
        EXPECT_FALSE(p.Ok()) << r.text;
        EXPECT_EQ(p.fault, r.fault) << r.text;
        EXPECT_FALSE(p.message.empty());
    }
    EXPECT_NE(SavedDate::Parse("soon").message.find("'soon'"), std::string::npos);
}

// The second check would fail on the raw binary form: the UTC bit makes the earlier date the
// larger number, although it is one tick before the other.
TEST(SavedDateTest, ComparisonsIgnoreTheKind) {
    const SavedDate a = SavedDate::FromCivil(2030, 1, 1, 0, 0, 0, DateKind::Utc);
    EXPECT_EQ(a, a.WithKind(DateKind::Unspecified));
    EXPECT_LT(a.WithKind(DateKind::Utc), a.AddTicks(1).WithKind(DateKind::Unspecified));
}

// Results past either end stop at 0 or kMaxTicks, and the kind is kept. A billion days is about
// 8.6e20 ticks, beyond 64 bits, so the limit has to be applied before the product becomes an
// integer. The same goes for adding the largest 64-bit value to the epoch.
TEST(SavedDateTest, ArithmeticStaysInsideTheCalendar) {
    const SavedDate epoch = SavedDate::EpochStart();
    EXPECT_EQ(epoch.AddDays(3).Ticks(), epoch.Ticks() + 3 * SavedDate::kTicksPerDay);
    EXPECT_EQ(epoch.AddDays(0.5).Ticks(), epoch.Ticks() + SavedDate::kTicksPerDay / 2);
    EXPECT_EQ(epoch.AddSeconds(-1.0).Ticks(), epoch.Ticks() - SavedDate::kTicksPerSecond);
    EXPECT_EQ(epoch.AddDays(1e9).Ticks(), SavedDate::kMaxTicks);
    EXPECT_EQ(epoch.AddDays(-1e9).Ticks(), 0);
    EXPECT_EQ(epoch.AddTicks(std::numeric_limits<std::int64_t>::max()).Ticks(),
              SavedDate::kMaxTicks);
    EXPECT_EQ(epoch.AddTicks(std::numeric_limits<std::int64_t>::min()).Ticks(), 0);
    EXPECT_EQ(epoch.AddDays(2).Kind(), DateKind::Utc);
    // A negative count given directly is raised to 0 too, so it cannot spill into the kind bits.
    EXPECT_EQ(SavedDate::FromTicks(-5, DateKind::Utc).Ticks(), 0);
}

}  // namespace
}  // namespace dashfall
