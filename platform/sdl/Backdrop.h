#pragma once

#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/Raster.h"
#include "platform/sdl/Rgba.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// The stage backdrop: a dark gradient with faint nebulae and the grid's columns (baked for
/// the stage on screen), and over it the grid's rows scrolling slowly down and twinkling stars.
/// Stage indices pick a tint cyclically. Its random layout comes from its own generator, never
/// the game's. The baked picture changes slowly from top to bottom, so it keeps one row in
/// kRowStep and the rows between are blended from their neighbours while drawing: a quarter
/// of the memory of the whole picture, and less to read every frame.
class Backdrop {
public:
    /// Draws the backdrop over the whole buffer.
    void Draw(Raster& raster, int stageIndex, double seconds, bool animate);
    /// Only its still part over the whole buffer: the gradient, nebulae and grid columns.
    void DrawStill(Raster& raster, int stageIndex);

    /// The tint of a stage's grid and glow.
    static Rgba StageTint(int stageIndex);

    static constexpr int kRowStep = 4;
    /// Bytes held by the baked picture.
    std::size_t Bytes() const { return m_Base.size() * sizeof(std::uint32_t); }

private:
    struct Star {
        float x, y, radius, phase, rate, brightness;
    };
    void Bake(int palette, int width, int height);

    /// Every kRowStep-th row of the picture, and one row past the bottom.
    std::vector<std::uint32_t> m_Base;
    std::vector<Star> m_Stars;
    int m_BasePalette = -1;
    int m_BaseWidth = 0;
    int m_BaseHeight = 0;
};

}  // namespace engine
