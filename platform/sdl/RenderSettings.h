#pragma once

namespace engine {

/// What the game can tell the renderer beyond its scene: plain values, set by the app.
struct RenderSettings {
    /// Which stage backdrop to draw (any value; it picks a tint and pattern cyclically).
    int backgroundIndex = 0;
    /// Draws the backdrop's scrolling grid and stars; off gives a still backdrop.
    bool animateBackground = true;
};

}  // namespace engine
