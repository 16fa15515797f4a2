/*
 * A small value type for colours as four floats, with named constants, conversion from bytes,
 * blending, tinting and comparison. Construction and products do not clamp, so keeping channels
 * within 0 to 1 is up to the caller.
 */
#pragma once

#include "platform/math/Mathf.h"

namespace engine {

/// A colour with straight (not premultiplied) alpha; every channel 0 to 1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    // The default is opaque white, which as a tint leaves the other colour unchanged.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    // Not the pure 1, 1, 0, so it does not equal FromBytes(255, 255, 0).
    static constexpr Color Yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    /// From 0-255 channels, as art tools give them.
    static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
        // Dividing by a float keeps the fraction: 51 gives 0.2, where integer division would give
        // 0.
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

/// Channel-wise interpolation with the factor clamped to [0, 1].
constexpr Color Lerp(Color from, Color to, float t) {
    const float c = Clamp01(t);
    return {from.r + (to.r - from.r) * c, from.g + (to.g - from.g) * c,
            from.b + (to.b - from.b) * c, from.a + (to.a - from.a) * c};
}

/// Channel-wise product (tints).
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// Exact comparison without a tolerance: colours that should match after arithmetic may differ by
// rounding, and a NaN channel makes a colour unequal even to itself.
constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

}  // namespace engine
