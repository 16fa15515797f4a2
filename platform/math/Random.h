#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {

/// The one seeded random source of the game. Every draw in a run comes from here,
/// so a run with the same seed and input is the same run on every machine.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max], both bounds included.
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float Value();
    /// A point uniform in the volume of the unit sphere.
    static Vector3 InsideUnitSphere();
    /// A point uniform in the unit disc.
    static Vector2 InsideUnitCircle();

    static std::uint32_t NextU32();
};

}  // namespace engine
