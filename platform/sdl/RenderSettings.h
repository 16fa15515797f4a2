#pragma once

namespace engine {

/// What the game can tell the renderer beyond its scene: plain values, set by the app.
struct RenderSettings {
    /// Which stage backdrop to draw (any value; it picks a tint and pattern cyclically).
    int backgroundIndex = 0;
    /// Draws the backdrop's scrolling grid and stars; off gives a still backdrop.
    bool animateBackground = true;
    /// Off while the scene covers the whole screen with an opaque picture of its own (the
    /// splash): the backdrop would be made and drawn only to be painted over.
    bool drawBackdrop = true;
};

}  // namespace engine
