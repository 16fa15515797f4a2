#include "platform/sdl/Backdrop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace client_test {
namespace {

using namespace engine;

int Distance(std::uint32_t a, std::uint32_t b) {
    return std::abs(PixelBuffer::R(a) - PixelBuffer::R(b)) +
           std::abs(PixelBuffer::G(a) - PixelBuffer::G(b)) +
           std::abs(PixelBuffer::B(a) - PixelBuffer::B(b));
}

TEST(BackdropTest, KeepsOnlyTheStageOnScreenAndItsBlendedRowsRunSmoothly) {
    PixelBuffer buf(1080, 1920);
    Raster raster(buf);
    Backdrop backdrop;
    const std::size_t oneStage = std::size_t{1080} * (1920 / Backdrop::kRowStep + 1) * 4;
    std::uint32_t previous = 0;
    for (int stage = 0; stage < 8; ++stage) {
        backdrop.Draw(raster, stage, 0.0, false);
        EXPECT_LE(backdrop.Bytes(), oneStage) << stage;
        // Each stage has its own colours.
        EXPECT_NE(buf.At(540, 300), previous) << stage;
        previous = buf.At(540, 300);
    }
    // Away from the grid, stars and rows, neighbouring rows differ by a step at most.
    backdrop.Draw(raster, 2, 0.0, false);
    for (int y = 130; y < 230; ++y) {
        EXPECT_LE(Distance(buf.At(100, y), buf.At(100, y + 1)), 3) << y;
    }
}

TEST(BackdropTest, RowsBetweenBakedRowsAreTheirQuarterByteAverages) {
    // Widths that end on every kind of tail (wide steps, narrower ones, single bytes) and
    // heights that end inside a group of rows.
    const int sizes[][2] = {{1080, 1920}, {37, 11}, {5, 6}, {8, 4}};
    const auto average = [](int a, int b) { return (a + b + 1) >> 1; };
    for (const auto& size : sizes) {
        const int w = size[0];
        const int h = size[1];
        PixelBuffer buf(w, h);
        Raster raster(buf);
        Backdrop backdrop;
        backdrop.DrawStill(raster, 3);
        const std::uint8_t* bytes = buf.Bytes();
        const auto at = [&](int y, int i) {
            return bytes[static_cast<std::size_t>(y) * w * 4 + i];
        };
        for (int y = 0; y + Backdrop::kRowStep < h; ++y) {
            const int top = y - y % Backdrop::kRowStep;
            const int step = y % Backdrop::kRowStep;
            for (int i = 0; i < w * 4; ++i) {
                const int a = at(top, i);
                const int b = at(top + Backdrop::kRowStep, i);
                const int mid = average(a, b);
                const int want = step == 0 ? a : step == 2 ? mid : average(step == 1 ? a : b, mid);
                ASSERT_EQ(at(y, i), want) << w << "x" << h << " row " << y << " byte " << i;
            }
        }
    }
}

}  // namespace
}  // namespace client_test
