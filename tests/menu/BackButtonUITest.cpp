/*
 * Checks where the back button's rectangle lands for each corner setting, and which defaults an
 * untouched button has. The position is set on a new object before its rectangle is asked for.
 */
#include "menu/BackButtonUI.h"

#include <gtest/gtest.h>

#include <vector>

namespace dashfall {
namespace {

TEST(BackButtonUITest, TheButtonSitsInItsCornerMeasuredFromTheTopLeft) {
    struct Case {
        BackButtonUI::Position position;
        float x;
        float y;
    };
    // The far offsets are what remains of a 1080 by 1920 area after the 200 by 100 button: 1080 -
    // 200 = 880 and 1920 - 100 = 1820.
    const std::vector<Case> cases{{BackButtonUI::Position::TopLeft, 0.0f, 0.0f},
                                  {BackButtonUI::Position::TopRight, 880.0f, 0.0f},
                                  {BackButtonUI::Position::BottomLeft, 0.0f, 1820.0f},
                                  {BackButtonUI::Position::BottomRight, 880.0f, 1820.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.position));
        BackButtonUI back;
        back.m_ButtonPosition = c.position;
        const engine::Rect r = back.GetButtonRect(back.m_ButtonSize);
        EXPECT_FLOAT_EQ(r.x, c.x);
        EXPECT_FLOAT_EQ(r.y, c.y);
        EXPECT_FLOAT_EQ(r.width, 200.0f);
        EXPECT_FLOAT_EQ(r.height, 100.0f);
    }
    BackButtonUI back;
    EXPECT_EQ(back.m_FontSize, 45);
    EXPECT_EQ(back.m_ButtonPosition, BackButtonUI::Position::BottomLeft);
}

}  // namespace
}  // namespace dashfall
