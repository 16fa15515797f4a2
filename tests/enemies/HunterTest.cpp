/*
 * Checks how a hunter flies between random screen points and fires a salvo from two guns at its
 * stops. A test writes its tuning into the shared data, spawns the hunter, then steps the game at
 * 60 frames a second and reads positions and active bullets after a step. Shots show up as growth
 * in the number of active bullets, so bullets have to outlive the watched stretch. Where a test
 * runs several seeds or cases, it rebuilds the fixture between them and writes the tuning again
 * before spawning.
 */
#include "enemies/Hunter.h"

#include "GunTestScene.h"
#include "enemies/BulletBase.h"
#include "enemies/HunterGun.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;

class HunterTest : public GunTestScene {
protected:
    void SetUp() override {
        GunTestScene::SetUp();
        data.bullet.lifeTime = 10.0f;  // every bullet of a test stays countable
    }
    // Builds the arena without a player. The 24 bullets cover the longest salvo here, five shots
    // from two guns, with room to spare. Tuning has to be in place before this call.
    Hunter& SpawnHunter() {
        BuildArena({{"Hunter", 1}, {"Bullet", 24}, {"ShotParticle", 24}}, std::nullopt);
        return TakeComponent<Hunter>("Hunter", {0.0f, 0.0f, 0.0f});
    }
};

TEST_F(HunterTest, EveryStopLiesInsideTheScreenMargins) {
    // Arrives in one frame (the factor clamps to 1), so each stop is exactly its point.
    data.hunter.asset.moveSpeed = 1000.0f;
    // No pause and no salvo: the hunter leaves a stop at once, so 600 frames hold many stops.
    data.hunter.asset.timeToMove = 0.0f;
    data.hunter.asset.fireLoops = 0.0f;
    const float left = Hunter::kLeftMargin;
    const float right = static_cast<float>(engine::Screen::kWidth - Hunter::kRightMargin);
    const float bottom = Hunter::kBottomMargin;
    const float top = static_cast<float>(engine::Screen::kHeight - Hunter::kTopMargin);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int stops = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        data.hunter.asset.moveSpeed = 1000.0f;
        data.hunter.asset.timeToMove = 0.0f;
        data.hunter.asset.fireLoops = 0.0f;
        engine::Random::InitState(seed);
        Hunter& hunter = SpawnHunter();
        // Starts far outside the arena so that the first position read already counts as a stop.
        engine::Vector3 last{1e9f, 1e9f, 0.0f};
        for (int f = 0; f < 600; ++f) {
            const engine::Vector3 at = hunter.m_Parent->Position();
            if (engine::Distance(at, last) > 1e-4f) {
                ++stops;
                last = at;
                const engine::Vector3 px = engine::Camera::WorldToScreen(at);
                EXPECT_GE(px.x, left - 1e-2f);
                // The draw is an integer below the bound, so the largest pixel is right - 1. The
                // 0.01 absorbs the float error of going to world units and back.
                EXPECT_LT(px.x, right - 1.0f + 1e-2f) << "integer range, upper bound excluded";
                EXPECT_GE(px.y, bottom - 1e-2f);
                EXPECT_LT(px.y, top - 1.0f + 1e-2f);
                EXPECT_NEAR(px.x, std::round(px.x), 1e-2f) << "whole pixels";
                EXPECT_NEAR(px.y, std::round(px.y), 1e-2f);
                minX = std::min(minX, px.x);
                maxX = std::max(maxX, px.x);
                minY = std::min(minY, px.y);
                maxY = std::max(maxY, px.y);
            }
            Tick();
        }
    }
    EXPECT_GT(stops, 300);
    // The whole allowed area is used, right up to the margins.
    EXPECT_LT(minX, left + 20.0f);
    // Random draws need not hit the outermost pixel, hence 20 pixels of slack.
    EXPECT_GT(maxX, right - 20.0f);
    EXPECT_LT(minY, bottom + 20.0f);
    EXPECT_GT(maxY, top - 20.0f);
}

TEST_F(HunterTest, EachStopFiresTwoGunsInStepFireLoopsTimesEach) {
    struct Case {
        float fireLoops;
        // A counter from 0 runs while it is below fireLoops: for 2.5 the values 0, 1 and 2 pass,
        // which makes 3 shots, the same as for 3.0.
        int shotsPerGun;  // a whole count compared with the float
    };
    const std::vector<Case> cases = {{0.0f, 0}, {1.0f, 1}, {2.5f, 3}, {3.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fireLoops);
        TearDown();
        SetUp();
        data.hunter.asset.moveSpeed = 1000.0f;
        data.hunter.asset.timeToMove = 2.0f;  // one stop in the window below
        data.hunter.asset.fireLoops = c.fireLoops;
        Hunter& hunter = SpawnHunter();
        const engine::GameObject& gun01 = hunter.m_Gun_01->gameObject();
        const engine::GameObject& gun02 = hunter.m_Gun_02->gameObject();

        std::vector<int> shotFrames;
        int bullets = 0;
        // 90 frames are 1.5 s, shorter than the 2 s pause, so a second stop cannot add shots.
        for (int f = 1; f <= 90; ++f) {
            Tick();
            const auto active = Active("Bullet");
            const int fired = static_cast<int>(active.size()) - bullets;
            if (fired > 0) {
                EXPECT_EQ(fired, 2) << "both guns at once, frame " << f;
                shotFrames.push_back(f);
                // Relies on new bullets coming last in the list, gun 01's before gun 02's. They
                // are compared in the frame they appear, before they have flown off.
                const auto& a = *active[active.size() - 2];
                const auto& b = *active[active.size() - 1];
                EXPECT_LT(engine::Distance(a.Position(), gun01.Position()), 1e-4f);
                EXPECT_LT(engine::Distance(b.Position(), gun02.Position()), 1e-4f);
                EXPECT_TRUE(a.Rotation() == gun01.Rotation());
                EXPECT_TRUE(b.Rotation() == gun02.Rotation());
                EXPECT_EQ(a.GetComponent<BulletBase>()->Damage(), data.hunter.asset.damage);
            }
            bullets = static_cast<int>(active.size());
        }
        EXPECT_EQ(bullets, 2 * c.shotsPerGun);
        ASSERT_EQ(static_cast<int>(shotFrames.size()), c.shotsPerGun);
        for (std::size_t i = 1; i < shotFrames.size(); ++i) {
            EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 6) << "0.1 s apart";
        }
    }
}

// Five shots 0.2 s apart span 0.8 s while the pause lasts 0.2 s, so the later shots have to leave
// during the flight to the next stop.
TEST_F(HunterTest, ASalvoLongerThanThePauseGoesOnWhileTheHunterTravels) {
    data.hunter.asset.fireLoops = 5.0f;
    data.hunter.asset.fireRate = 0.2f;
    data.hunter.asset.timeToMove = 0.2f;
    data.hunter.asset.moveSpeed = 1.5f;
    Hunter& hunter = SpawnHunter();
    // Walk to the first stop.
    ASSERT_GT(TickUntil([&] { return ActiveCount("Bullet") > 0; }, 60 * 10), 0);
    int shotsOnTheMove = 0;
    engine::Vector3 before = hunter.m_Parent->Position();
    // The first pair is already counted here; the loop below sees the shots after it.
    int bullets = ActiveCount("Bullet");
    for (int f = 0; f < 60; ++f) {
        Tick();
        const engine::Vector3 now = hunter.m_Parent->Position();
        if (ActiveCount("Bullet") > bullets && engine::Distance(now, before) > 1e-4f) {
            ++shotsOnTheMove;
        }
        bullets = ActiveCount("Bullet");
        before = now;
    }
    EXPECT_GT(shotsOnTheMove, 0);
    // Two guns times five shots. The total also shows that no second salvo began within this
    // second.
    EXPECT_EQ(bullets, 10) << "the whole salvo, five shots from each gun";
}

}  // namespace
}  // namespace dashfall
