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
    /// Grey pictures (art that is tinted when drawn, text) keep two bytes a pixel instead:
    /// light then cover. Half the memory to read on every blit.
    bool grey = false;
    std::vector<std::uint8_t> greyPixels;
    /// A grey picture drawn turned may also keep its pixels inside a one-pixel empty border
    /// ((width + 2) x (height + 2)), so the turned blit reads any two neighbouring texels near
    /// the edge without checks. Empty unless made by MakeBordered, after any Crop.
    std::vector<std::uint8_t> greyBordered;
    /// Per row: first and one-past-last pixel that is not fully empty.
    std::vector<std::uint16_t> spanBegin;
    std::vector<std::uint16_t> spanEnd;

    void Resize(int w, int h);
    /// Turns an RGBA picture into a grey one (light = the brightest channel).
    void MakeGrey();
    void ComputeSpans();
    /// Drops the empty rows and columns around the picture (the pivot moves with it), so a
    /// small detail baked on a large canvas keeps only its own bytes.
    void Crop();
    /// Fills greyBordered from a grey picture.
    void MakeBordered();
    /// Pixel i as RGBA, whatever the storage.
    std::uint32_t Texel(std::size_t i) const {
        if (!grey) {
            return pixels[i];
        }
        const std::uint32_t l = greyPixels[2 * i];
        return l * 0x010101u | (static_cast<std::uint32_t>(greyPixels[2 * i + 1]) << 24);
    }
    std::size_t Bytes() const {
        return pixels.size() * 4 + greyPixels.size() + greyBordered.size() + spanBegin.size() * 4 +
               sizeof(*this);
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
