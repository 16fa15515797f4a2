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

}  // namespace
}  // namespace client_test
