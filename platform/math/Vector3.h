/*
 * Extends the 2D vector with z and mirrors its operations, tolerances and edge cases. A Vector2
 * converts implicitly with z = 0, so flat positions can be passed wherever a Vector3 is expected;
 * going back takes an explicit xy(), which drops z. Quaternion code uses the cross product and the
 * unit axes given here.
 */
#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// A 3D vector; the game plays on the plane z = 0.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // z may be left out for points on the play plane.
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Deliberately not explicit, so that mixed expressions such as Vector3 + Vector2 compile.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y) {}  // NOLINT(google-explicit-constructor)

    static constexpr Vector3 Zero() { return {}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    // The axis for turns within the play plane.
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        const float m = Magnitude();
        // Nearly zero vectors give zero rather than a division by a tiny length, so the result is
        // not always a unit vector.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator*(float s, Vector3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator/(Vector3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}

constexpr float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters, since swapping a and b flips the sign. Cross(Right, Up) is (0, 0, 1), which is
// Forward.
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Includes z, so objects at different depths are farther apart than they look on the plane; use
// xy() for the flat distance.
inline float Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}
// Blends z as well, with the factor clamped to [0, 1].
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    const float c = Clamp01(t);
    return {a.x + (b.x - a.x) * c, a.y + (b.y - a.y) * c, a.z + (b.z - a.z) * c};
}
inline Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 d = target - current;
    const float m = d.Magnitude();
    // Returns the target itself when it is within reach, so repeated calls settle exactly on it;
    // the zero test guards the division below when maxDistance is negative.
    if (m <= maxDistance || m == 0.0f) {
        return target;
    }
    return current + d / m * maxDistance;
}
// Uses the same 0.00001 tolerance as Vector2, with a difference in z counting too.
inline bool operator==(Vector3 a, Vector3 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}
inline bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}

}  // namespace engine
