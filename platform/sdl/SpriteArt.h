#pragma once

#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/Rgba.h"

#include <string_view>

namespace engine {

/// One painted layer of a sprite. Art is painted in greys and tinted when drawn; a layer
/// that keeps its white (eyes, hot cores) only takes the tint's alpha.
struct SpriteArtLayer {
    void (*paint)(ArtCanvas&) = nullptr;
    /// Turns per full circle that look the same (3 for three blades); 0 = round.
    int symmetry = 1;
    /// Extra turning of its own, degrees per second of game time (spinning blades).
    float spinDegreesPerSecond = 0.0f;
    bool keepWhite = false;
};

/// The look of one sprite name: its layers, its colour when the game leaves the tint
/// white, and its halo.
struct SpriteArtKind {
    std::string_view key;  ///< the normalised name
    Rgba colour;
    SpriteArtLayer layers[3];
    int layerCount = 1;
    float extent = 1.1f;    ///< farthest reach of the art, in art units (1 = half size)
    float glowGain = 1.0f;  ///< halo brightness
    float glowSize = 0.2f;  ///< halo radius as a fraction of the sprite's size
};

/// The catalogue of shapes the renderer knows, looked up by sprite name. Names are matched
/// loosely ("enemy_banner", "Banner" and "banner" are one shape); unknown names get a
/// glowing hexagon in the renderer's colour.
class SpriteArt {
public:
    /// The kind for a sprite name (the generic kind when unknown).
    static int Find(std::string_view spriteName);
    static const SpriteArtKind& Kind(int id);
    static int Count();
    static int Generic();
    /// The soft light dot particles use.
    static int Dot();
};

}  // namespace engine
