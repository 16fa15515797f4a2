/*
 * Fits the logical screen into a window and converts points between the two. Fit produces the box
 * whose offsets and sizes the other methods read, and both conversions flip y.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Sizes are raised to at least 1, so a fitted box never makes ToLogical or ToWindow divide by
// zero. A 1600 x 900 screen in a 1000 x 1000 window gets scale 0.625, a 1000 x 563 box and y =
// 218.
Letterbox Letterbox::Fit(int windowW, int windowH, int logicalW, int logicalH) {
    Letterbox box;
    box.logicalWidth = std::max(1, logicalW);
    box.logicalHeight = std::max(1, logicalH);
    const float ww = static_cast<float>(std::max(1, windowW));
    const float wh = static_cast<float>(std::max(1, windowH));
    const float scale = std::min(ww / static_cast<float>(box.logicalWidth),
                                 wh / static_cast<float>(box.logicalHeight));
    // Whole window pixels, so the picture is not smeared across a half pixel.
    box.width = std::max(1.0f, std::floor(static_cast<float>(box.logicalWidth) * scale + 0.5f));
    box.height = std::max(1.0f, std::floor(static_cast<float>(box.logicalHeight) * scale + 0.5f));
    box.x = std::floor((ww - box.width) * 0.5f);
    box.y = std::floor((wh - box.height) * 0.5f);
    return box;
}

Vector2 Letterbox::ToLogical(Vector2 window) const {
    const float u = (window.x - x) / width;
    const float v = (window.y - y) / height;
    // The pixel row under the point, counted from the bottom.
    const float lx = std::floor(u * static_cast<float>(logicalWidth));
    const float ly =
        static_cast<float>(logicalHeight - 1) - std::floor(v * static_cast<float>(logicalHeight));
    return {std::clamp(lx, 0.0f, static_cast<float>(logicalWidth - 1)),
            std::clamp(ly, 0.0f, static_cast<float>(logicalHeight - 1))};
}

// Not an exact inverse of ToLogical: a whole logical pixel maps to its lower left corner, so y = 0
// lands on the bottom edge, which Contains excludes.
Vector2 Letterbox::ToWindow(Vector2 logical) const {
    return {x + logical.x / static_cast<float>(logicalWidth) * width,
            y + (1.0f - logical.y / static_cast<float>(logicalHeight)) * height};
}

bool Letterbox::Contains(Vector2 w) const {
    return w.x >= x && w.y >= y && w.x < x + width && w.y < y + height;
}

}  // namespace engine
