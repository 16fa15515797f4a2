#include "platform/sdl/PremulImage.h"

#include <algorithm>

namespace engine {

void PremulImage::Resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    grey = false;
    greyPixels.clear();
    pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    spanBegin.assign(static_cast<std::size_t>(height), 0);
    spanEnd.assign(static_cast<std::size_t>(height), 0);
}

void PremulImage::MakeGrey() {
    if (grey) {
        return;
    }
    greyPixels.resize(pixels.size() * 2);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        greyPixels[2 * i] =
            static_cast<std::uint8_t>(std::max({p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu}));
        greyPixels[2 * i + 1] = static_cast<std::uint8_t>(p >> 24);
    }
    pixels.clear();
    pixels.shrink_to_fit();
    grey = true;
}

void PremulImage::ComputeSpans() {
    spanBegin.assign(static_cast<std::size_t>(height), 0);
    spanEnd.assign(static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * width;
        auto empty = [&](int x) { return Texel(rowStart + static_cast<std::size_t>(x)) == 0; };
        int a = 0;
        while (a < width && empty(a)) {
            ++a;
        }
        int b = width;
        while (b > a && empty(b - 1)) {
            --b;
        }
        spanBegin[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(a);
        spanEnd[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(b);
    }
}

}  // namespace engine
