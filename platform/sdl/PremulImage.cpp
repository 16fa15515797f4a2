#include "platform/sdl/PremulImage.h"

#include <algorithm>

namespace engine {

void PremulImage::Resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    spanBegin.assign(static_cast<std::size_t>(height), 0);
    spanEnd.assign(static_cast<std::size_t>(height), 0);
}

void PremulImage::ComputeSpans() {
    spanBegin.assign(static_cast<std::size_t>(height), 0);
    spanEnd.assign(static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        int a = 0;
        while (a < width && row[a] == 0) {
            ++a;
        }
        int b = width;
        while (b > a && row[b - 1] == 0) {
            --b;
        }
        spanBegin[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(a);
        spanEnd[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(b);
    }
}

}  // namespace engine
