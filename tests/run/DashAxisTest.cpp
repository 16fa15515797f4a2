#include "run/DashAxis.h"

#include "PlayerTestScene.h"

#include <gtest/gtest.h>

using namespace dashfall;
using dashfall::testing::PlayerTestScene;
using engine::Vector2;

namespace {

class DashAxisTest : public PlayerTestScene {};

}  // namespace

TEST_F(DashAxisTest, StandsOnThePlayerEveryFrame) {
    BuildPlayer();
    Tick();
    const Vector2 spots[] = {{2.0f, 3.0f}, {-4.5f, 0.25f}, {0.0f, -7.0f}};
    for (const Vector2 spot : spots) {
        player->gameObject().SetPosition(spot);
        Tick();
        EXPECT_EQ(player->m_DashAxis->Position().xy(), spot);
    }
}

TEST_F(DashAxisTest, StaysPutWithoutAPlayer) {
    engine::GameObject* axis = nullptr;
    scene().Build([&] {
        axis = &scene().CreateObject("DashAxis");
        axis->SetPosition({1.0f, 1.0f, 0.0f});
        axis->AddComponent<DashAxis>();
    });
    Tick(2);
    EXPECT_EQ(axis->Position().xy(), (Vector2{1.0f, 1.0f}));
}

TEST_F(DashAxisTest, AimingPutsTheDashTargetTheRangeAwayTowardsTheTap) {
    BuildPlayer();
    Tick();
    player->SetCanMove(true);
    struct Case {
        Vector2 tap;
        Vector2 offset;  // where the dash target hangs from the pivot after the aim
    };
    // The pivot stands on the machine at (0, 0); range 4.
    const Case cases[] = {
        {{6.0f, 0.0f}, {4.0f, 0.0f}},
        {{0.0f, 1.0f}, {0.0f, 4.0f}},
        {{-3.0f, -4.0f}, {-2.4f, -3.2f}},
    };
    for (const Case& c : cases) {
        player->gameObject().SetPosition({0.0f, 0.0f, 0.0f});
        Tick(40);
        Tap(c.tap);
        Tick();
        // The pivot has followed the machine's first step since; the target hangs from it.
        const Vector2 offset =
            player->m_DashTarget->Position().xy() - player->m_DashAxis->Position().xy();
        EXPECT_NEAR(offset.x, c.offset.x, 1e-4f) << "tap " << c.tap.x << ", " << c.tap.y;
        EXPECT_NEAR(offset.y, c.offset.y, 1e-4f) << "tap " << c.tap.x << ", " << c.tap.y;
        // The pivot's up axis points away from the tap.
        const Vector2 up = player->m_DashAxis->Up().xy();
        EXPECT_LT(engine::Dot(up, c.tap), 0.0f);
        Tick(60);  // let the dash arrive before the next case
    }
}
