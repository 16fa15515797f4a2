/*
 * Draws all random values from one shared 64-bit state. Each draw advances it, so adding, removing
 * or reordering draws changes every later result.
 */
#include "platform/math/Random.h"

#include <cmath>

namespace engine {
namespace {

// PCG32: small, fast and identical on every platform, unlike std:: distributions.
std::uint64_t g_State = 0x853c49e6748fea9bULL;
// Must stay odd for the generator to reach its full period.
constexpr std::uint64_t kIncrement = 0xda3e39cb94b95bdbULL;

}  // namespace

void Random::InitState(std::uint64_t seed) {
    g_State = 0;
    // Steps once before and once after adding the seed, so that the seed is mixed into the state
    // before the first draw.
    NextU32();
    g_State += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = g_State;
    g_State = old * 6364136223846793005ULL + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift by 32, which is undefined, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened to 64 bits because the span of two ints can exceed an int.
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextU32() % span));
}

float Random::Value() {
    // Dividing by the largest draw makes exactly 1 possible.
    return static_cast<float>(NextU32() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z; points outside the sphere are redrawn, so the
        // number of draws varies.
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

}  // namespace engine
