#pragma once

#include "platform/math/Vector3.h"

namespace Talbrook::Utils {

/// Touch tests by touch index, for screens that only care whether a finger went down
/// (the splash lets a tap skip it). An index beyond the touches that are down counts
/// as no touch.
class UniversalInput {
public:
    /// A touch with that index is down and has just begun.
    static bool GetInputDown(int index);
    /// A touch with that index is down and has just ended.
    static bool GetInputUp(int index);
    /// A touch with that index is down and began, moved or stayed still.
    static bool GetInput(int index);
    /// That touch's screen position in pixels with z = 0; zero when no such touch is down.
    static engine::Vector3 GetInputPosition(int index);
};

}  // namespace Talbrook::Utils
