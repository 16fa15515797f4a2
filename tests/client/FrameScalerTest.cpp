#include "platform/sdl/FrameScaler.h"

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PixelBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace client_test {
namespace {

using engine::FrameScaler;
using engine::Letterbox;
using engine::PixelBuffer;
using engine::Vector2;

constexpr int kBlock = 12;

// Each 12 x 12 block of the frame has its own colour, from its column and row.
std::uint32_t BlockColour(int bx, int by) {
    return PixelBuffer::Pack(static_cast<std::uint8_t>(bx * 2), static_cast<std::uint8_t>(by),
                             static_cast<std::uint8_t>(200 - bx));
}

PixelBuffer BlockFrame() {
    PixelBuffer frame(1080, 1920);
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            frame.Row(y)[x] = BlockColour(x / kBlock, y / kBlock);
        }
    }
    return frame;
}

// The frame's colour as the X server's layout shows it (red at 16, green 8, blue 0).
std::uint32_t Shown(std::uint32_t rgba) {
    return (static_cast<std::uint32_t>(PixelBuffer::R(rgba)) << 16) |
           (static_cast<std::uint32_t>(PixelBuffer::G(rgba)) << 8) | PixelBuffer::B(rgba);
}

TEST(FrameScalerTest, EveryWindowPixelShowsThePixelTheInputMappingNamesForIt) {
    const PixelBuffer frame = BlockFrame();
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{540, 960},   {720, 1280}, {1280, 1024}, {1080, 1920},
                          {2160, 3840}, {333, 1000}, {1000, 333},  {1081, 1921}};
    FrameScaler scaler;
    for (const Size& size : sizes) {
        // A wider row than the window, guarded, as surfaces have.
        const int pitch = size.w + 7;
        std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * size.h + pitch,
                                          0xDEADBEEF);
        FrameScaler::Target target;
        target.pixels = window.data();
        target.width = size.w;
        target.height = size.h;
        target.pitch = pitch;
        scaler.Draw(frame, target);
        const Letterbox box = Letterbox::Fit(size.w, size.h, 1080, 1920);
        int checked = 0;
        for (int py = 0; py < size.h; py += 7) {
            for (int px = 0; px < size.w; px += 5) {
                const std::uint32_t got = window[static_cast<std::size_t>(py) * pitch + px];
                const Vector2 centre{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f};
                if (!box.Contains(centre)) {
                    ASSERT_EQ(got, 0u) << size.w << "x" << size.h << " bar at " << px << "," << py;
                    continue;
                }
                // Logical y counts from the bottom; frame rows from the top.
                const Vector2 logical = box.ToLogical(centre);
                const int fx = static_cast<int>(logical.x);
                const int fy = 1919 - static_cast<int>(logical.y);
                // Next to a block's edge a shrunk pixel is a mean of two blocks.
                if (fx % kBlock == 0 || fx % kBlock == kBlock - 1 || fy % kBlock == 0 ||
                    fy % kBlock == kBlock - 1) {
                    continue;
                }
                ASSERT_EQ(got, Shown(frame.At(fx, fy)))
                    << size.w << "x" << size.h << " at " << px << "," << py;
                ++checked;
            }
        }
        EXPECT_GT(checked, 1000) << size.w << "x" << size.h;
        // The corners of the picture are the frame's corner blocks.
        const auto at = [&](float x, float y) {
            return window[static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x)];
        };
        const float right = box.x + box.width - 1;
        const float bottom = box.y + box.height - 1;
        EXPECT_EQ(at(box.x, box.y), Shown(BlockColour(0, 0)));
        EXPECT_EQ(at(right, box.y), Shown(BlockColour(89, 0)));
        EXPECT_EQ(at(box.x, bottom), Shown(BlockColour(0, 159)));
        EXPECT_EQ(at(right, bottom), Shown(BlockColour(89, 159)));
        // Nothing is written past each row's width.
        for (int y = 0; y < size.h; ++y) {
            for (int x = size.w; x < pitch; ++x) {
                ASSERT_EQ(window[static_cast<std::size_t>(y) * pitch + x], 0xDEADBEEF);
            }
        }
    }
}

TEST(FrameScalerTest, HalfSizeIsTheMeanOfEachTwoByTwoAndAlphaBitsAreSet) {
    PixelBuffer frame(4, 4);
    frame.Fill(PixelBuffer::Pack(0, 0, 0));
    frame.Row(0)[0] = PixelBuffer::Pack(255, 0, 0);
    frame.Row(0)[1] = PixelBuffer::Pack(255, 0, 0);
    frame.Row(1)[0] = PixelBuffer::Pack(0, 0, 255);
    frame.Row(1)[1] = PixelBuffer::Pack(0, 0, 254);
    frame.Row(3)[3] = PixelBuffer::Pack(0, 100, 0);
    std::vector<std::uint32_t> window(4, 0);
    FrameScaler::Target target;
    target.pixels = window.data();
    target.width = 2;
    target.height = 2;
    target.pitch = 2;
    // A layout with red in the low byte and alpha in the top one.
    target.redShift = 0;
    target.greenShift = 8;
    target.blueShift = 16;
    target.opaque = 0xFF000000u;
    FrameScaler scaler;
    scaler.Draw(frame, target);
    EXPECT_EQ(window[0], 0xFF000000u | (127u << 16) | 128u);  // 510/4 and 509/4, rounded
    EXPECT_EQ(window[1], 0xFF000000u);
    EXPECT_EQ(window[2], 0xFF000000u);
    EXPECT_EQ(window[3], 0xFF000000u | (25u << 8));
}

// The usual layout has a path of its own: noise shrunk into it must give, pixel for pixel,
// the means any other layout gets, at sizes that leave odd pixels at the end of a row.
TEST(FrameScalerTest, ShrinkingIntoTheUsualLayoutGivesTheSameMeansAsAnotherLayout) {
    PixelBuffer frame(1080, 1920);
    std::uint32_t state = 12345u;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            state = state * 1664525u + 1013904223u;
            frame.Row(y)[x] = state;
        }
    }
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{540, 960}, {506, 901}, {333, 1000}, {1000, 333}, {1079, 1919}, {7, 13}};
    for (const Size& size : sizes) {
        std::vector<std::uint32_t> usual(static_cast<std::size_t>(size.w) * size.h, 0);
        std::vector<std::uint32_t> other(usual.size(), 0);
        FrameScaler::Target target;
        target.width = size.w;
        target.height = size.h;
        target.pitch = size.w;
        target.opaque = 0xFF000000u;
        target.pixels = usual.data();
        FrameScaler first;
        first.Draw(frame, target);
        target.redShift = 0;
        target.blueShift = 16;
        target.pixels = other.data();
        FrameScaler second;
        second.Draw(frame, target);
        for (std::size_t i = 0; i < usual.size(); ++i) {
            const std::uint32_t o = other[i];
            const std::uint32_t swapped =
                (o & 0xFF00FF00u) | ((o & 0xFFu) << 16) | ((o >> 16) & 0xFFu);
            ASSERT_EQ(usual[i], swapped)
                << size.w << "x" << size.h << " pixel " << i % size.w << "," << i / size.w;
        }
    }
}

}  // namespace
}  // namespace client_test
