/*
 * Allocates, reads and fills a pixel image that is never smaller than 1 x 1 and starts opaque
 * black.
 */
#include "platform/sdl/PixelBuffer.h"

#include <algorithm>
#include <bit>

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "pixels are packed as little-endian words holding bytes R, G, B, A");

PixelBuffer::PixelBuffer(int width, int height)
    : m_Width(std::max(width, 1)),
      m_Height(std::max(height, 1)),
      m_Pixels(static_cast<std::size_t>(m_Width) * m_Height, Pack(0, 0, 0)) {}

// The 0 returned outside has zero alpha, so it differs from the opaque black of a new buffer.
std::uint32_t PixelBuffer::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
        return 0;
    }
    return Row(y)[x];
}

void PixelBuffer::Fill(std::uint32_t packed) {
    std::fill(m_Pixels.begin(), m_Pixels.end(), packed);
}

}  // namespace engine
