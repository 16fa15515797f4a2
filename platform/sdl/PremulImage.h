#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A small premultiplied RGBA picture (a cached sprite, glyph run or glow), with the span of
/// non-empty pixels of each row so blits skip the empty margins. A pixel whose alpha is
/// below its colour adds light: that is how halos glow over what lies beneath.
struct PremulImage {
    int width = 0;
    int height = 0;
    /// The point drawn at the sprite's position, in pixels from the top-left corner.
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    std::vector<std::uint32_t> pixels;
    /// Per row: first and one-past-last pixel that is not fully empty.
    std::vector<std::uint16_t> spanBegin;
    std::vector<std::uint16_t> spanEnd;

    void Resize(int w, int h);
    void ComputeSpans();
    std::size_t Bytes() const { return pixels.size() * 4 + spanBegin.size() * 4 + sizeof(*this); }
    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
