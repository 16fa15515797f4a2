#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace client_test {
namespace {

using engine::Letterbox;
using engine::Vector2;

TEST(LetterboxTest, FitsThePortraitScreenIntoAnyWindow) {
    struct Case {
        int w, h;
        float x, y, bw, bh;
    };
    const Case cases[] = {
        {1080, 1920, 0, 0, 1080, 1920},    // exact
        {540, 960, 0, 0, 540, 960},        // half size
        {1920, 1080, 656, 0, 608, 1080},   // landscape: bars left and right
        {1000, 1000, 218, 0, 563, 1000},   // square
        {1080, 3000, 0, 540, 1080, 1920},  // tall: bars above and below
        {0, 0, 0, 0, 1, 1},                // a collapsed window still gives a box
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::Fit(c.w, c.h, 1080, 1920);
        EXPECT_FLOAT_EQ(box.x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.y, c.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.width, c.bw) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.height, c.bh) << c.w << "x" << c.h;
    }
}

TEST(LetterboxTest, WindowPointsBecomeLogicalPixelsFromTheBottomLeft) {
    // A landscape window: the picture is 608 x 1080 starting 656 px from the left.
    const Letterbox box = Letterbox::Fit(1920, 1080, 1080, 1920);
    struct Case {
        Vector2 window;
        Vector2 logical;
    };
    const Case cases[] = {
        {{656.0f, 0.0f}, {0.0f, 1919.0f}},        // top-left corner of the picture
        {{656.0f, 1079.99f}, {0.0f, 0.0f}},       // bottom-left
        {{960.0f, 540.0f}, {540.0f, 959.0f}},     // centre: the row just below it
        {{100.0f, 540.0f}, {0.0f, 959.0f}},       // over the left bar: pulled to the edge
        {{1900.0f, -50.0f}, {1079.0f, 1919.0f}},  // beyond a corner
    };
    for (const Case& c : cases) {
        const Vector2 p = box.ToLogical(c.window);
        EXPECT_FLOAT_EQ(p.x, c.logical.x) << c.window.x << "," << c.window.y;
        EXPECT_FLOAT_EQ(p.y, c.logical.y) << c.window.x << "," << c.window.y;
    }
    EXPECT_TRUE(box.Contains({960.0f, 540.0f}));
    EXPECT_FALSE(box.Contains({100.0f, 540.0f}));
}

TEST(LetterboxTest, LogicalToWindowAndBackIsTheSamePixel) {
    const Letterbox box = Letterbox::Fit(777, 1301, 1080, 1920);
    for (Vector2 p : {Vector2{0, 0}, Vector2{1079, 1919}, Vector2{123, 456}, Vector2{540, 960}}) {
        const Vector2 centre = box.ToWindow({p.x + 0.5f, p.y + 0.5f});
        const Vector2 back = box.ToLogical(centre);
        EXPECT_FLOAT_EQ(back.x, p.x);
        EXPECT_FLOAT_EQ(back.y, p.y);
    }
}

}  // namespace
}  // namespace client_test
