/*
 * Launches pooled homing missiles in the GunTestScene arena and compares their turn, hits and end
 * with values worked out from the same data the templates were built from. Frames are counted as
 * sixtieths of a second. Tests with several cases rebuild the arena for each one: SetUp puts the
 * round data back, the case changes it, and only then does BuildArena make the templates.
 */
#include "enemies/HomingMissile.h"

#include "GunTestScene.h"
#include "enemies/Barrier.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <optional>
#include <vector>

namespace dashfall {
namespace {

using testing::GunTestScene;

class HomingMissileTest : public GunTestScene {
protected:
    /// Degrees between two directions in the plane.
    static float AngleBetween(engine::Vector2 a, engine::Vector2 b) {
        // atan2 keeps small angles exact where acos near 1 cannot.
        return std::atan2(std::fabs(engine::Cross(a, b)), engine::Dot(a, b)) * engine::kRad2Deg;
    }

    // Called after BuildArena, so the barrier joins a scene that is already running. The radius of
    // 0.5 is used again in the barrier test's touching distance, so the two must change together.
    Barrier& BuildBarrier(engine::Vector3 at, float life) {
        Barrier* barrier = nullptr;
        scene().Build([&] {
            engine::GameObject& b = scene().CreateObject("barrier");
            b.tag = "Barrier";
            b.SetPosition(at);
            b.AddComponent<engine::CircleCollider2D>().radius = 0.5f;
            barrier = &b.AddComponent<Barrier>();
            barrier->m_InitialLife = life;
        });
        return *barrier;
    }
};

TEST_F(HomingMissileTest, ASteeringFactorOfOneOrMorePointsStraightAtThePlayer) {
    struct Case {
        float angularVelocity;  // per second; the frame's factor is this over 60
        engine::Vector3 playerAt;
    };
    // Over one frame these rates give factors of about 0.017, 0.5, 1 and 10, and the last is
    // clamped to 1. The rows therefore cover both sides of the limit and the limit itself.
    const std::vector<Case> cases = {
        {1.0f, {3.0f, 0.0f, 0.0f}},   {30.0f, {3.0f, 0.0f, 0.0f}}, {60.0f, {3.0f, 0.0f, 0.0f}},
        {600.0f, {3.0f, 0.0f, 0.0f}}, {1.0f, {8.0f, 0.0f, 0.0f}},  {600.0f, {-2.0f, -5.0f, 0.0f}},
    };
    std::optional<float> nearTurn;
    std::optional<float> farTurn;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angularVelocity << " at " << c.playerAt.x);
        // The framework has already run SetUp once, so each pass closes the previous arena first.
        // The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // Must come after SetUp, which resets data, and before BuildArena, which builds the
        // missile template from it.
        data.homingMissile.angularVelocity = c.angularVelocity;
        BuildArena({{"HomingMissile", 1}, {"Explosion", 2}}, c.playerAt);
        engine::GameObject& missile = Take("HomingMissile", {0.0f, 0.0f, 0.0f});
        Tick();

        // It moves first, then turns from its heading towards the unnormalised offset.
        const engine::Vector2 moved{0.0f, data.homingMissile.moveSpeed / 60.0f};
        EXPECT_NEAR(missile.Position().y, moved.y, 1e-5f);
        // Measured from where the missile stands after its move, since the turn comes second in
        // the frame.
        const engine::Vector2 offset = c.playerAt.xy() - moved;
        const float factor = engine::Clamp01(c.angularVelocity / 60.0f);
        // With a rate of 30 and the player at (3, 0) the factor is 0.5, so the heading is about
        // (1.5, 0.5), roughly 72 degrees from straight up.
        const engine::Vector2 heading = engine::Lerp(engine::Vector2::Up(), offset, factor);
        EXPECT_LT(AngleBetween(missile.Up().xy(), heading), 0.01f);
        if (factor >= 1.0f) {
            EXPECT_LT(AngleBetween(missile.Up().xy(), offset), 0.01f) << "straight at the player";
        } else {
            EXPECT_GT(AngleBetween(missile.Up().xy(), offset), 1.0f) << "only part of the way";
        }
        // Keeps the turn of the two slow rows for the comparison after the loop. As the offset is
        // not normalised, its length counts: the player at x = 3 turns the missile by about 3
        // degrees, the one at x = 8 by nearly 8.
        if (c.angularVelocity == 1.0f) {
            (c.playerAt.x > 5.0f ? farTurn : nearTurn) = AngleBetween(missile.Up().xy(), {0, 1});
        }
    }
    // Stops the test before the optionals are read if the table no longer holds both slow rows.
    ASSERT_TRUE(nearTurn && farTurn);
    EXPECT_GT(*farTurn, *nearTurn) << "a far player pulls the nose round faster";
}

TEST_F(HomingMissileTest, AMissileTouchingThePlayerAtLaunchStillHurtsAndExplodes) {
    BuildArena({{"HomingMissile", 1}, {"Explosion", 2}});
    // The missile starts on the player's own position, so the contact exists from its first frame
    // and no flight leads up to it.
    const engine::Vector3 at = player->gameObject().Position();
    engine::GameObject& missile = Take("HomingMissile", at);
    Tick();
    EXPECT_EQ(player->Life(), 10.0f - data.homingMissile.damage);
    EXPECT_FALSE(missile.ActiveSelf());
    const auto explosions = Active("Explosion");
    ASSERT_EQ(explosions.size(), 1u);
    // The missile is inactive by now but keeps its position, so it still tells where the explosion
    // belongs.
    EXPECT_LT(engine::Distance(explosions[0]->Position(), missile.Position()), 1e-5f);
}

TEST_F(HomingMissileTest, ABarrierIsHitOnlyOnceTheMissileIsHitable) {
    struct Case {
        float arrival;  // seconds from launch to touching the barrier
        bool hits;
    };
    // Hitable after 0.5 s.
    const std::vector<Case> cases = {{0.2f, false}, {0.8f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrival);
        TearDown();
        SetUp();
        data.homingMissile.angularVelocity = 0.0f;  // straight on, whatever the player does
        BuildArena({{"HomingMissile", 1}, {"Explosion", 2}}, engine::Vector3{5.0f, -9.0f, 0.0f});
        Barrier& barrier = BuildBarrier({0.0f, 2.0f, 0.0f}, 5.0f);
        // Distance between the two centres at which the circles first meet.
        const float touching = 0.5f + data.homingMissile.look.colliderRadius;
        // Starts below the barrier by the touching distance plus the flight of c.arrival seconds,
        // so the first contact falls at that time whatever speed the data gives.
        engine::GameObject& missile =
            Take("HomingMissile",
                 {0.0f, 2.0f - touching - data.homingMissile.moveSpeed * c.arrival, 0.0f});
        // Longer than both arrival times but shorter than the template's 2 s lifetime, so a
        // missile that has gone can't simply have expired.
        TickSeconds(1.0);

        if (c.hits) {
            EXPECT_EQ(barrier.Life(), 5.0f - data.homingMissile.damage);
            EXPECT_FALSE(missile.ActiveSelf());
            EXPECT_EQ(ActiveCount("Explosion"), 1);
        } else {
            EXPECT_EQ(barrier.Life(), 5.0f);
            EXPECT_TRUE(missile.ActiveSelf()) << "it passes through";
            // Above this height the circles no longer overlap, so the missile has left on the far
            // side. It has 0.8 s after first contact to cover twice the touching distance; a much
            // slower missile or a larger radius would break this check.
            EXPECT_GT(missile.Position().y, 2.0f + touching);
            EXPECT_EQ(ActiveCount("Explosion"), 0);
        }
        EXPECT_EQ(player->Life(), 10.0f);
    }
}

TEST_F(HomingMissileTest, AMissileLeftAloneExplodesWhereItIsWhenItsLifetimeEnds) {
    struct Case {
        std::optional<float> lifeTime;  // set by the shooter; none keeps the template's 2 s
        int frames;
    };
    // At 60 frames a second, 2 s are 120 frames and 0.5 s are 30.
    const std::vector<Case> cases = {{std::nullopt, 120}, {0.5f, 30}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        data.homingMissile.angularVelocity = 0.0f;
        BuildArena({{"HomingMissile", 1}, {"Explosion", 2}}, engine::Vector3{5.0f, -9.0f, 0.0f});
        // Taken from the pool by hand because Take activates at once, and the shooter's lifetime
        // has to be set while the missile is still inactive.
        engine::GameObject* missile = pool->GetPooledObject("HomingMissile");
        ASSERT_NE(missile, nullptr);
        if (c.lifeTime) {
            missile->GetComponent<HomingMissile>()->SetLifeTime(*c.lifeTime);
        }
        missile->SetPosition({-3.0f, -6.0f, 0.0f});
        missile->SetActive(true);

        // Gives -1 if the missile is still active after 600 frames, which matches neither expected
        // count.
        const int frames = TickUntil([&] { return !missile->ActiveSelf(); });
        EXPECT_EQ(frames, c.frames);
        const auto explosions = Active("Explosion");
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_LT(engine::Distance(explosions[0]->Position(), missile->Position()), 1e-5f);
        // The missile moves in every frame up to its end. The tolerance is wider than elsewhere
        // because up to 120 small steps add up their rounding.
        EXPECT_NEAR(missile->Position().y,
                    -6.0f + data.homingMissile.moveSpeed * static_cast<float>(c.frames) / 60.0f,
                    1e-3f)
            << "it flew until then";
    }
}

}  // namespace
}  // namespace dashfall
