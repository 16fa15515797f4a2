#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

/// A colour with straight (not premultiplied) alpha; channels in [0, 1].
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// 0xRRGGBB.
    static constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Brightness times k (alpha kept).
    constexpr Rgba Scaled(float k) const { return {r * k, g * k, b * k, a}; }
    /// Towards white by t.
    constexpr Rgba Lighter(float t) const {
        return {r + (1.0f - r) * t, g + (1.0f - g) * t, b + (1.0f - b) * t, a};
    }
};

constexpr Rgba operator*(Rgba x, Rgba y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

constexpr Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

/// Nearest whole number, halves up, for v >= 0 (anything else, NaN included, gives 0).
/// Adding 0.5 and truncating is off by one just below a half (0.49999997f + 0.5f is 1.0f);
/// comparing the fraction is exact.
constexpr int RoundHalfUp(float v) {
    if (!(v > 0.0f)) {
        return 0;
    }
    const int whole = static_cast<int>(v);
    return v - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}

/// A channel in [0, 1] to a byte, clamped.
constexpr std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(RoundHalfUp(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace engine
