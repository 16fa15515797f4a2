#pragma once

#include "platform/sdl/Letterbox.h"

#include <cstdint>
#include <vector>

namespace engine {

class PixelBuffer;

/// Draws the logical frame into a window's own 32-bit pixels, letterboxed the way
/// Letterbox::Fit places it, with black bars. Enlarging takes the nearest pixel; shrinking
/// takes the mean of the 2 x 2 pixels around each window pixel's centre, which is exact at
/// half size and keeps thin lines from vanishing between half and full size. The window
/// pixel at (px, py) shows the frame pixel Letterbox::ToLogical names for its centre.
class FrameScaler {
public:
    /// Window pixels: `pitch` pixels from one row to the next; each channel of the frame
    /// goes to its byte at the given shift (the X server's usual layout is 16, 8, 0).
    struct Target {
        std::uint32_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;
        int redShift = 16;
        int greenShift = 8;
        int blueShift = 0;
        /// Set in every pixel written (the alpha bits of a layout that has them).
        std::uint32_t opaque = 0;
    };

    /// Where the frame lands in a target of this size.
    static Letterbox Place(const PixelBuffer& frame, int width, int height);

    void Draw(const PixelBuffer& frame, const Target& target);

private:
    void Plan(const PixelBuffer& frame, const Letterbox& box);

    // Per window column / row of the box: the first frame column / row it reads.
    std::vector<int> m_Columns;
    std::vector<int> m_Rows;
    int m_PlanWidth = -1;
    int m_PlanHeight = -1;
    int m_PlanFrameWidth = -1;
    int m_PlanFrameHeight = -1;
    bool m_Shrink = false;
};

}  // namespace engine
