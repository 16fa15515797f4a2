/*
 * Checks a spawner that waits a random time, then places a pooled rock at a random screen point. A
 * probe on the pooled rocks logs the frame and position at the moment a rock is enabled, and the
 * tests compare that log with the expected waits, margins and counts. One test seeds the random
 * generator, runs the spawner, then seeds it again and repeats the draws, which works only while
 * both sides draw in the same order.
 */
#include "enemies/PropsSpawn.h"

#include "HazardTestScene.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::HazardTestScene;
using testing::HookProbe;

class PropsSpawnTest : public HazardTestScene {
protected:
    /// A rock as it was placed, before the physics moved it.
    struct Drop {
        std::int64_t frame;
        engine::Vector3 at;
    };

    /// The pool with `rocks` rocks that log their placing, and the spawner.
    void Build(int rocks, float minSpawn, float maxSpawn) {
        BuildHazardPool({{"aerolito", rocks}});
        for (engine::GameObject* o : pool->m_PooledObjects) {
            if (o->tag == "aerolito") {
                // Runs while the rock is being enabled, so the position has to be set before that.
                // The probes are attached before the spawner exists, and no drop goes unlogged.
                o->AddComponent<HookProbe>().onEnable = [this, o] {
                    drops.push_back(Drop{engine::Time::FrameCount(), o->Position()});
                };
            }
        }
        data.propsSpawn.minSpawnRange = minSpawn;
        data.propsSpawn.maxSpawnRange = maxSpawn;
        scene().Build([&] { spawner = &BuildPropsSpawn(scene(), data.propsSpawn); });
    }

    std::vector<Drop> drops;
    PropsSpawn* spawner = nullptr;
};

TEST_F(PropsSpawnTest, RocksComeAfterEachDrawnWaitAtTheDrawnScreenPoint) {
    data.aerolito.lifetime = 100.0f;
    engine::Random::InitState(2024);
    Build(20, 1.0f, 3.0f);
    // The wait starts with the next frame stepped, not with the current one.
    const std::int64_t firstFrame = engine::Time::FrameCount() + 1;  // the spawner's first
    Tick(60 * 40);
    ASSERT_GE(drops.size(), 12u);

    // The same draws: the wait, the screen point, then the rock's own five.
    engine::Random::InitState(2024);
    std::int64_t since = firstFrame;
    for (std::size_t i = 0; i < drops.size(); ++i) {
        const float wait = engine::Random::Range(1.0f, 3.0f);
        const int x = engine::Random::Range(200, engine::Screen::Width() - 100);
        const int y = engine::Random::Range(200, engine::Screen::Height() - 400);
        // These results are dropped on purpose. The rock takes four forces and one more value from
        // the same generator, and skipping them here would shift the draws for the following
        // rocks.
        for (int k = 0; k < 4; ++k) {
            engine::Random::Range(data.aerolito.minStartForce, data.aerolito.maxStartForce);
        }
        engine::Random::Range(0.1f, 0.5f);
        const double frames = static_cast<double>(drops[i].frame - since);
        // A wait ends on the first frame at or after its time: 1.5 s gives 90 frames, or 91 if
        // rounding makes it just miss. The 0.01 covers float error.
        EXPECT_GE(frames, wait * 60.0 - 0.01) << "rock " << i;
        EXPECT_LT(frames, wait * 60.0 + 1.01) << "rock " << i;
        const engine::Vector3 expected = engine::Camera::ScreenToWorld(
            engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
        EXPECT_EQ(drops[i].at, (engine::Vector3{expected.x, expected.y, 0.0f})) << "rock " << i;
        since = drops[i].frame;
    }
}

TEST_F(PropsSpawnTest, RocksKeepTheirMarginsFromTheScreenEdges) {
    // Rocks return after 0.1 s while drops come every 0.05 s, so a few are out at a time and the 8
    // do not run out.
    data.aerolito.lifetime = 0.1f;
    engine::Random::InitState(5);
    Build(8, 0.05f, 0.05f);
    Tick(3000);
    ASSERT_GT(drops.size(), 800u);
    float left = 1e9f;
    float right = -1e9f;
    float bottom = 1e9f;
    float top = -1e9f;
    for (const Drop& d : drops) {
        const engine::Vector3 px = engine::Camera::WorldToScreen(d.at);
        EXPECT_GE(px.x, 200.0f - 1e-2f);
        // The largest pixel is one below the bound, so half a pixel separates it from a wrong
        // value.
        EXPECT_LT(px.x, engine::Screen::Width() - 100.0f - 0.5f);
        EXPECT_GE(px.y, 200.0f - 1e-2f);
        EXPECT_LT(px.y, engine::Screen::Height() - 400.0f - 0.5f);
        EXPECT_NEAR(px.x, std::round(px.x), 1e-2f) << "whole pixels";
        left = std::min(left, px.x);
        right = std::max(right, px.x);
        bottom = std::min(bottom, px.y);
        top = std::max(top, px.y);
    }
    // The whole allowed area is used.
    EXPECT_LT(left, 210.0f);
    EXPECT_GT(right, 970.0f);
    EXPECT_LT(bottom, 210.0f);
    EXPECT_GT(top, 1510.0f);
}

TEST_F(PropsSpawnTest, ASpawnWithNoFreeRockIsSkippedAndTheNextOneComes) {
    data.aerolito.lifetime = 1.2f;
    Build(1, 0.5f, 0.5f);
    // Drops fall due at 0.5 s, 1 s, 1.5 s, 2 s and 2.5 s; the one rock is back at 1.7 s.
    Tick(155);
    // The rock dropped at 0.5 s is next free for the drop at 2 s, a gap of 1.5 s or 90 frames. The
    // drop due at 2.5 s finds it out again.
    ASSERT_EQ(drops.size(), 2u);
    const std::int64_t gap = drops[1].frame - drops[0].frame;
    EXPECT_GE(gap, 89) << "the drops at 1 s and 1.5 s found the rock still out";
    EXPECT_LE(gap, 92);
    EXPECT_EQ(pool->m_PooledObjects.size(), 1u + 60u + 5u * 8u) << "the pool did not grow";
}

TEST_F(PropsSpawnTest, ItStopsWhenItsObjectLeavesTheScene) {
    data.aerolito.lifetime = 0.1f;
    Build(4, 0.2f, 0.2f);
    Tick(60);
    const std::size_t before = drops.size();
    // 60 frames at 12 a drop make about 5; 4 allows for waits ending a frame late.
    EXPECT_GE(before, 4u);
    spawner->gameObject().SetActive(false);
    Tick(120);
    EXPECT_EQ(drops.size(), before);
}

}  // namespace
}  // namespace dashfall
