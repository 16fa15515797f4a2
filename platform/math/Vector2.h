/*
 * Supplies the 2D value type and its arithmetic, on which the 3D vector, input and collider code
 * build. Everything works on copies except the compound assignments, which change the vector in
 * place. Equality is approximate, while lengths near zero are handled specially where a division
 * would follow.
 */
#pragma once

#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

/// A 2D vector in world units (or screen pixels where a name says so).
struct Vector2 {
    // Both start at zero, so Vector2{} is the zero vector.
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Avoids the square root, which is enough for comparing against a squared limit.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction; zero for (nearly) zero vectors.
    Vector2 Normalized() const {
        const float m = Magnitude();
        // The cutoff avoids dividing by a length near zero, which would give huge or NaN
        // components.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // There is no check for zero, so s must not be 0.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 a) {
    return {-a.x, -a.y};
}
constexpr Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}

// Positive when the vectors point less than 90 degrees apart, zero when they are perpendicular.
constexpr float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
/// z of the 3D cross product: positive when b is counter-clockwise from a.
constexpr float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}
// The factor is clamped, so the result never runs past either end: t = 1.5 gives b.
constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    const float c = Clamp01(t);
    return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c};
}
inline Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    const Vector2 d = target - current;
    const float m = d.Magnitude();
    // The zero test matters when maxDistance is negative: the first test then fails and d / m
    // would divide by zero.
    if (m <= maxDistance || m == 0.0f) {
        return target;
    }
    // From (0, 0) to (3, 4) with maxDistance 1, m is 5 and the result is (0.6, 0.8).
    return current + d / m * maxDistance;
}
/// Vectors count as equal when they are less than 0.00001 apart.
inline bool operator==(Vector2 a, Vector2 b) {
    // Compares squares, so the limit is 0.00001 squared. Equality is not transitive, which makes
    // it unsuitable for keys or hashing.
    return (a - b).SqrMagnitude() < 1e-10f;
}
inline bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

}  // namespace engine
