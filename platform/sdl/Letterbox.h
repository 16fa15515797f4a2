#pragma once

#include "platform/math/Vector2.h"

namespace engine {

/// Where the logical screen sits in a window of another shape: as large as fits, centred,
/// with bars on the two other sides. Window coordinates have their origin top left;
/// logical ones are screen pixels with the origin bottom left.
struct Letterbox {
    float x = 0.0f;  ///< left edge in the window
    float y = 0.0f;  ///< top edge in the window
    float width = 0.0f;
    float height = 0.0f;
    int logicalWidth = 1;
    int logicalHeight = 1;

    /// The fitted box for a window of windowW x windowH.
    static Letterbox Fit(int windowW, int windowH, int logicalW, int logicalH);

    /// A window point to whole logical pixels (origin bottom left); points over the bars
    /// are pulled to the nearest edge, so a drag that leaves the picture keeps going.
    Vector2 ToLogical(Vector2 window) const;
    /// A logical point to the window (tests, overlays).
    Vector2 ToWindow(Vector2 logical) const;
    bool Contains(Vector2 window) const;
};

}  // namespace engine
