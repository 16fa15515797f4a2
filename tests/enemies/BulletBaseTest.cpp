/*
 * Fires pooled bullets and checks whom they hurt, how long they live and when they return to the
 * pool. BuildArena makes the pool, Take launches a bullet, and TickUntil runs frames until a
 * condition holds, giving the frame count or -1 when its limit runs out. Changes to data must come
 * after SetUp and before BuildArena. Pools of one bullet force its reuse, so state left over from
 * an earlier flight would show.
 */
#include "enemies/BulletBase.h"

#include "GunTestScene.h"
#include "enemies/Barrier.h"
#include "enemies/EnemyBase.h"
#include "platform/camera/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;

/// An enemy that only stands there and keeps its life.
class StillEnemy : public EnemyBase {
protected:
    void CustomStart() override {}
};

class BulletBaseTest : public GunTestScene {
protected:
    /// Where a bullet flying up at speed must start to touch the player after seconds.
    engine::Vector3 BelowPlayer(float speed, float seconds) const {
        const engine::Vector3 p = player->gameObject().Position();
        // Contact begins when the centres are as far apart as the two radii together; the flight
        // distance is added below that. At a speed of 10, for example, 0.3 s means starting 3
        // units beneath the touching point.
        const float touching = kPlayerRadius + data.bullet.look.colliderRadius;
        return {p.x, p.y - touching - speed * seconds, 0.0f};
    }
};

TEST_F(BulletBaseTest, ABulletHurtsOnlyOnceItsHitableDelayHasPassed) {
    struct Case {
        float arrival;  // seconds from firing to touching the player
        bool hurts;
    };
    // The delay is 0.2 s: a touch at 0.1 s is flown through for good, even though the
    // bullet becomes hitable while it still overlaps the machine.
    const std::vector<Case> cases = {{0.1f, false}, {0.3f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrival);
        TearDown();
        SetUp();
        BuildArena({{"Bullet", 2}});
        // The arrival times are chosen around this delay: 0.1 s touches at about frame 6, before
        // hitability at frame 12, and 0.3 s at about frame 18. Another delay would make the cases
        // meaningless.
        ASSERT_EQ(data.bullet.timeToBecameHitable, 0.2f);
        engine::GameObject& bullet = Take("Bullet", BelowPlayer(data.bullet.speed, c.arrival));

        const int hurtFrame = TickUntil([&] { return player->Life() < 10.0f; }, 60);
        // For 0.3 s the expected frame is 18, so 18 to 20 pass.
        if (c.hurts) {
            // Contacts are found at the fixed step after the move: at most a frame late.
            const int expected = static_cast<int>(c.arrival * 60.0f);
            EXPECT_GE(hurtFrame, expected);
            EXPECT_LE(hurtFrame, expected + 2);
            EXPECT_EQ(player->Life(), 10.0f - data.bullet.damage);
            EXPECT_FALSE(bullet.ActiveSelf()) << "a hit removes the bullet";
        } else {
            EXPECT_EQ(hurtFrame, -1);
            EXPECT_EQ(player->Life(), 10.0f);
            EXPECT_TRUE(bullet.ActiveSelf());
            EXPECT_GT(bullet.Position().y, player->gameObject().Position().y + 1.0f)
                << "it flew on past the machine";
        }
    }
}

TEST_F(BulletBaseTest, ABulletNeverHurtsAnEnemyAndIsNotStoppedByABarrier) {
    // With no delay the bullet can hurt from the start, so an unharmed enemy cannot be explained
    // by a bullet that was not yet hitable.
    data.bullet.timeToBecameHitable = 0.0f;
    BuildArena({{"Bullet", 1}}, engine::Vector3{4.0f, -6.0f, 0.0f});
    auto asset = std::make_shared<EnemyScriptable>();
    asset->life = 5.0f;
    StillEnemy* enemy = nullptr;
    Barrier* barrier = nullptr;
    scene().Build([&] {
        engine::GameObject& e = scene().CreateObject("enemy");
        e.SetPosition({0.0f, 1.0f, 0.0f});
        e.AddComponent<engine::CircleCollider2D>().radius = 0.5f;
        enemy = &e.AddComponent<StillEnemy>();
        enemy->m_Parent = &e;
        enemy->m_BasicSettings = asset;
        engine::GameObject& b = scene().CreateObject("barrier");
        b.tag = "Barrier";
        b.SetPosition({0.0f, 3.0f, 0.0f});
        b.AddComponent<engine::CircleCollider2D>().radius = 0.8f;
        barrier = &b.AddComponent<Barrier>();
        barrier->m_InitialLife = 3.0f;
    });
    // The bullet climbs along x = 0 from below the enemy, which spans y 0.5 to 1.5, then through
    // the barrier from 2.2 to 3.8, and is checked once it is above 5.
    engine::GameObject& bullet = Take("Bullet", {0.0f, -1.0f, 0.0f});
    TickUntil([&] { return bullet.Position().y > 5.0f; });

    EXPECT_TRUE(bullet.ActiveSelf());
    EXPECT_EQ(enemy->Life(), 5.0f);
    EXPECT_TRUE(enemy->gameObject().ActiveSelf());
    EXPECT_EQ(barrier->Life(), 3.0f);
    EXPECT_EQ(player->Life(), 10.0f);
}

TEST_F(BulletBaseTest, ABulletFiredAgainAfterExpiringLivesItsWholeLifetimeAgain) {
    for (float lifeTime : {0.5f, 1.0f}) {
        SCOPED_TRACE(lifeTime);
        TearDown();
        SetUp();
        data.bullet.lifeTime = lifeTime;
        BuildArena({{"Bullet", 1}}, std::nullopt);
        // Adding 0.5 before the cast rounds to the nearest frame, so a product slightly under 30
        // does not become 29.
        const int frames = static_cast<int>(lifeTime * 60.0f + 0.5f);

        engine::GameObject& bullet = Take("Bullet", {0.0f, -8.0f, 0.0f});
        EXPECT_EQ(TickUntil([&] { return !bullet.ActiveSelf(); }), frames);

        // Straight back out, as a busy gun does with the first free bullet.
        engine::GameObject& again = Take("Bullet", {0.0f, -8.0f, 0.0f});
        ASSERT_EQ(&again, &bullet);
        // Hitability has to be cleared on reuse, or the second flight could hurt right at the
        // muzzle.
        EXPECT_FALSE(again.GetComponent<BulletBase>()->IsHitable());
        // The full count again shows that the lifetime restarts and nothing from the first flight
        // cuts it short.
        EXPECT_EQ(TickUntil([&] { return !again.ActiveSelf(); }), frames);
    }
}

TEST_F(BulletBaseTest, BulletsGoBackToThePoolAfterLeavingTheScreenOrHittingThePlayer) {
    const GunEnemiesData shipped = LoadGunEnemiesData(testing::ReadGunDataFile);
    // Dividing by 200 halves the pixel size and converts it at 100 pixels to a unit.
    const float halfWidth = engine::Screen::kWidth / 200.0f;
    const float halfHeight = engine::Screen::kHeight / 200.0f;
    for (const char* tag : {"Bullet", "BannerBullet", "OracleBullet"}) {
        SCOPED_TRACE(tag);
        TearDown();
        SetUp();
        // The loaded data goes back in after each SetUp, so the flight uses the speeds and
        // lifetimes from the data file, not test values.
        data = shipped;
        BuildArena({{tag, 1}}, std::nullopt);

        // The longest flight on screen: corner to corner.
        engine::GameObject& bullet = Take(tag, {-halfWidth, -halfHeight, 0.0f});
        bullet.SetUp({2.0f * halfWidth, 2.0f * halfHeight});
        engine::Vector3 last = bullet.Position();
        const int frames = TickUntil(
            [&] {
                if (bullet.ActiveSelf()) {
                    // Position is recorded only while the bullet is active, so last holds the
                    // final place it was seen in flight.
                    last = bullet.Position();
                }
                return !bullet.ActiveSelf();
            },
            60 * 30);
        ASSERT_GT(frames, 0) << "it leaves";
        const float margin = 0.5f;
        // Passing one edge is enough, since the flight may cross the side or the top first.
        EXPECT_TRUE(last.x > halfWidth + margin || last.y > halfHeight + margin)
            << "gone only once off screen, at " << last.x << ", " << last.y;
        // Asking the pool comes before counting: had the bullet not been free, a newly made one
        // would fail the comparison or raise the count.
        EXPECT_EQ(pool->GetPooledObject(tag), &bullet) << "free in the pool again";
        EXPECT_EQ(PooledCount(tag), 1) << "reused, the pool did not grow";
    }

    // A hit gives the bullet back at once.
    TearDown();
    SetUp();
    data.bullet.timeToBecameHitable = 0.0f;
    BuildArena({{"Bullet", 1}});
    // Contact is due after 0.05 s, about three frames, well within the limit of 30.
    engine::GameObject& bullet = Take("Bullet", BelowPlayer(data.bullet.speed, 0.05f));
    ASSERT_GT(TickUntil([&] { return player->Life() < 10.0f; }, 30), 0);
    EXPECT_FALSE(bullet.ActiveSelf());
    EXPECT_EQ(pool->GetPooledObject("Bullet"), &bullet);
    EXPECT_EQ(PooledCount("Bullet"), 1);
}

}  // namespace
}  // namespace dashfall
