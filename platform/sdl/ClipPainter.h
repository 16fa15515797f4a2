#pragma once

#include "platform/sdl/Raster.h"
#include "platform/video/VideoClip.h"

#include <functional>
#include <string_view>

namespace engine {

/// Draws frame `t` of a procedural clip into a buffer rectangle (origin top left).
/// Text goes through `label` (the renderer's own text drawing, in buffer pixels:
/// centre, font size, colour).
class ClipPainter {
public:
    using Label = std::function<void(std::string_view text, Vector2 centre, int fontSize, Rgba c)>;

    static void Paint(Raster& raster, const VideoClip& clip, float x0, float y0, float width,
                      float height, float t, float alpha, const Label& label);
};

}  // namespace engine
