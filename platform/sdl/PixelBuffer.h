#pragma once

#include "platform/sdl/Rgba.h"

#include <cstdint>
#include <vector>

namespace engine {

/// An RGBA pixel image in memory, rows top to bottom, bytes R, G, B, A in each pixel.
class PixelBuffer {
public:
    PixelBuffer(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    std::uint32_t* Row(int y) { return m_Pixels.data() + static_cast<std::size_t>(y) * m_Width; }
    const std::uint32_t* Row(int y) const {
        return m_Pixels.data() + static_cast<std::size_t>(y) * m_Width;
    }
    std::uint32_t* Data() { return m_Pixels.data(); }
    const std::uint32_t* Data() const { return m_Pixels.data(); }
    /// The pixels as bytes R, G, B, A, row after row.
    const std::uint8_t* Bytes() const {
        return reinterpret_cast<const std::uint8_t*>(m_Pixels.data());
    }
    /// Bytes from one row to the next.
    int Pitch() const { return m_Width * 4; }

    /// The pixel at x, y (top-left origin); 0 outside.
    std::uint32_t At(int x, int y) const;
    void Fill(std::uint32_t packed);

    static constexpr std::uint32_t Pack(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                        std::uint8_t a = 255) {
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
               (static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) << 24);
    }
    static constexpr std::uint32_t Pack(Rgba c) {
        return Pack(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    }
    static constexpr std::uint8_t R(std::uint32_t p) { return p & 0xFF; }
    static constexpr std::uint8_t G(std::uint32_t p) { return (p >> 8) & 0xFF; }
    static constexpr std::uint8_t B(std::uint32_t p) { return (p >> 16) & 0xFF; }
    static constexpr std::uint8_t A(std::uint32_t p) { return p >> 24; }

private:
    int m_Width;
    int m_Height;
    std::vector<std::uint32_t> m_Pixels;
};

}  // namespace engine
