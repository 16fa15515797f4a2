#pragma once

#include <cstdint>
#include <limits>

namespace dashfall {

/// A signed 32-bit count whose additions and subtractions stop at the 32-bit limits
/// instead of wrapping: a balance near the top that earns more stays at the top, and a
/// huge price never turns a balance positive.
class SaturatingInt32 {
public:
    static constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

    constexpr SaturatingInt32() = default;
    constexpr SaturatingInt32(std::int32_t value) : m_Value(value) {}  // NOLINT: a plain int

    constexpr operator std::int32_t() const { return m_Value; }  // NOLINT: reads as a plain int
    constexpr std::int32_t Value() const { return m_Value; }

    /// a + b, clamped to the 32-bit range.
    static constexpr std::int32_t Add(std::int32_t a, std::int64_t b) {
        const std::int64_t wide = static_cast<std::int64_t>(a) + Clamp64(b);
        return wide > kMax ? kMax : (wide < kMin ? kMin : static_cast<std::int32_t>(wide));
    }

    constexpr SaturatingInt32& operator+=(std::int64_t v) {
        m_Value = Add(m_Value, v);
        return *this;
    }
    constexpr SaturatingInt32& operator-=(std::int64_t v) {
        m_Value = Add(m_Value, -Clamp64(v));
        return *this;
    }
    constexpr SaturatingInt32& operator++() { return *this += 1; }
    constexpr SaturatingInt32& operator--() { return *this -= 1; }

private:
    // Keeps the sum inside 64 bits: nothing beyond these bounds changes the clamped result.
    static constexpr std::int64_t Clamp64(std::int64_t v) {
        constexpr std::int64_t kSpan = std::int64_t{1} << 33;
        return v > kSpan ? kSpan : (v < -kSpan ? -kSpan : v);
    }

    std::int32_t m_Value = 0;
};

}  // namespace dashfall
