#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

#include <cmath>

namespace engine {

/// A unit quaternion rotation. The game turns objects only about z, but the maths is general.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    /// Rotation about an axis by degrees.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    /// Rotation about z by degrees (counter-clockwise). The same bits as AngleAxis about
    /// Vector3::Forward(), whose normalised axis is exactly (0, 0, 1), without normalising
    /// it: objects spin every frame.
    static Quaternion FromZ(float degrees) {
        const float half = degrees * kDeg2Rad * 0.5f;
        const float s = std::sin(half);
        return {0.0f * s, 0.0f * s, s, std::cos(half)};
    }
    /// The rotation about z that turns the local y axis to point along dir.
    static Quaternion UpTowards(Vector2 dir);

    Quaternion Normalized() const {
        const float m = std::sqrt(x * x + y * y + z * z + w * w);
        if (m < 1e-12f) {
            return Identity();
        }
        return {x / m, y / m, z / m, w / m};
    }
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    /// The angle about z in degrees, in (-180, 180].
    float ZAngle() const;
};

inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
Vector3 operator*(const Quaternion& q, Vector3 v);
inline float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/// Normalised linear interpolation (factor clamped to [0, 1]), along the shorter arc.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
/// Rotations count as equal when |dot| is above 1 - 0.000001.
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
    return !(a == b);
}
/// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);

}  // namespace engine
