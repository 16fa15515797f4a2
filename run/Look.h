#pragma once

#include <array>
#include <string>

namespace dashfall {

/// What a scene object looks like: the renderer's sprite name, its tint and size.
struct Look {
    std::string sprite;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    /// Uniform scale of the object (1 = the sprite's natural size).
    float scale = 1.0f;
};

}  // namespace dashfall
