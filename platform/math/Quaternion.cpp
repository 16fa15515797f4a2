/*
 * Builds, applies, blends and compares rotations held as unit quaternions. The formulas rely on
 * unit length, and since q and -q are the same rotation, blending and comparing ignore the overall
 * sign.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace engine {

// The axis may have any length except nearly zero, where Normalized returns zero and the result is
// no longer a unit quaternion.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::UpTowards(Vector2 dir) {
    if (dir.SqrMagnitude() < 1e-12f) {
        return Identity();
    }
    // Half-way between up and dir, without trigonometry: q = (1 + cos, 0, 0, sin) normalised,
    // with cos = dot(up, d) and sin = cross(up, d).
    // Near half a turn 1 + cos loses its digits; (sin, 1 - cos) is the same rotation there.
    const Vector2 d = dir.Normalized();
    // For dir (1, 0), w = 1 and z = -1, which normalise to a turn of -90 degrees.
    const float w = d.y >= 0.0f ? 1.0f + d.y : -d.x;
    const float z = d.y >= 0.0f ? -d.x : 1.0f - d.y;
    const float m = std::sqrt(w * w + z * z);
    return {0.0f, 0.0f, z / m, w / m};
}

float Quaternion::ZAngle() const {
    const float siny = 2.0f * (w * z + x * y);
    const float cosy = 1.0f - 2.0f * (y * y + z * z);
    return std::atan2(siny, cosy) * kRad2Deg;
}

Vector3 operator*(const Quaternion& q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    // Gives the same result as q * v * inverse(q) with two cross products; q must be a unit
    // quaternion.
    const Vector3 t = 2.0f * Cross(u, v);
    return v + q.w * t + Cross(u, t);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    const float c = Clamp01(t);
    // Flipping b when the dot is negative takes the shorter arc.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion{a.x + (sign * b.x - a.x) * c, a.y + (sign * b.y - a.y) * c,
                      a.z + (sign * b.z - a.z) * c, a.w + (sign * b.w - a.w) * c}
        .Normalized();
}

// The threshold treats rotations less than about 0.16 degrees apart as equal.
bool operator==(const Quaternion& a, const Quaternion& b) {
    return std::fabs(Dot(a, b)) > 1.0f - 0.000001f;
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // Rounding can push the dot above 1, where acos would return NaN.
    const float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 0.000001f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

}  // namespace engine
