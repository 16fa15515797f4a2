/*
 * Prepares a premultiplied picture for drawing: sizes it, packs it from four bytes a pixel down to
 * two, trims its empty margins and finds the drawn part of each row. The steps share one set of
 * vectors, so their order matters: pixels are filled in after Resize, MakeGrey comes before
 * MakeBordered, and Crop drops a border made earlier, so MakeBordered goes last. ComputeSpans
 * reads through Texel and works on either storage.
 */
#include "platform/sdl/PremulImage.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace engine {

void PremulImage::Resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    grey = false;
    greyPixels.clear();
    greyBordered.clear();
    pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    spanBegin.assign(static_cast<std::size_t>(height), 0);
    spanEnd.assign(static_cast<std::size_t>(height), 0);
}

// A grey texel is zero exactly when its RGBA pixel was, so row spans found earlier stay valid. A
// pixel 0x80402010 becomes light 0x40 and cover 0x80. A second call does nothing.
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
        // An empty row ends with a and b both at width, which readers see as a begin not below its
        // end. Both ends are kept in 16 bits, so the width has to fit in them.
        spanBegin[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(a);
        spanEnd[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(b);
    }
}

void PremulImage::MakeBordered() {
    greyBordered.clear();
    if (!grey || Empty()) {
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(width) + 2;
    // The zeroes form the border; each row is then copied one row down and one texel in. For width
    // 3 the stride is 5, so texel (0, 0) lands at index 6, byte 12.
    greyBordered.assign(stride * (static_cast<std::size_t>(height) + 2) * 2, 0);
    for (int y = 0; y < height; ++y) {
        const auto from = greyPixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 2;
        std::copy(
            from, from + static_cast<std::ptrdiff_t>(width) * 2,
            greyBordered.begin() +
                static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) + 1) * stride + 1) * 2);
    }
}

void PremulImage::Crop() {
    greyBordered.clear();
    ComputeSpans();
    int top = height;
    int bottom = 0;
    int left = width;
    int right = 0;
    for (int y = 0; y < height; ++y) {
        const auto r = static_cast<std::size_t>(y);
        if (spanBegin[r] < spanEnd[r]) {
            top = std::min(top, y);
            bottom = y + 1;
            left = std::min<int>(left, spanBegin[r]);
            right = std::max<int>(right, spanEnd[r]);
        }
    }
    if (top >= bottom) {
        // Nothing to draw: keep the size and pivot, hold no pixels.
        Resize(0, 0);
        return;
    }
    if (top == 0 && left == 0 && bottom == height && right == width) {
        return;
    }
    const int w = right - left;
    const int h = bottom - top;
    auto copyRows = [&](auto& data, int channels) {
        using Data = std::remove_reference_t<decltype(data)>;
        Data cropped(static_cast<std::size_t>(w) * h * channels);
        for (int y = 0; y < h; ++y) {
            const auto from =
                data.begin() + (static_cast<std::ptrdiff_t>(y + top) * width + left) * channels;
            std::copy(from, from + static_cast<std::ptrdiff_t>(w) * channels,
                      cropped.begin() + static_cast<std::ptrdiff_t>(y) * w * channels);
        }
        data = std::move(cropped);
    };
    if (grey) {
        copyRows(greyPixels, 2);
    } else {
        copyRows(pixels, 1);
    }
    width = w;
    height = h;
    // The cut moves the origin: a pivot at 10 with 4 columns gone becomes 6, and the picture still
    // lands on the same screen pixels. The spans counted from the old left edge, so they are
    // computed afresh.
    pivotX -= static_cast<float>(left);
    pivotY -= static_cast<float>(top);
    ComputeSpans();
}

}  // namespace engine
