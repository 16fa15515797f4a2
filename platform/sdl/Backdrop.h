#pragma once

#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/Raster.h"
#include "platform/sdl/Rgba.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

/// The stage backdrop: a dark gradient with faint nebulae and the grid's columns (baked once
/// per stage), and over it the grid's rows scrolling slowly down and twinkling stars. Stage indices
/// pick a tint cyclically. Its random layout comes from its own generator, never the game's.
class Backdrop {
public:
    /// Draws the backdrop over the whole buffer.
    void Draw(Raster& raster, int stageIndex, double seconds, bool animate);

    /// The tint of a stage's grid and glow.
    static Rgba StageTint(int stageIndex);

private:
    struct Star {
        float x, y, radius, phase, rate, brightness;
    };
    const std::vector<std::uint32_t>& Base(int palette, int width, int height);

    std::map<int, std::vector<std::uint32_t>> m_Bases;
    std::vector<Star> m_Stars;
    int m_BaseWidth = 0;
    int m_BaseHeight = 0;
};

}  // namespace engine
