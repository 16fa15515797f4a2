/*
 * Drops explosions built from the game's prefab into a scene and checks when they hurt, how often,
 * and when they switch themselves off. Drop places the object, writes its damage and activates it,
 * which starts the charge; after that the tests only let time pass and read the enemy's recorded
 * hits or the state of the parts. The timing comes from the game data, so changing it there means
 * changing the times here.
 */
#include "run/CyberExplosion.h"

#include "enemies/Damage.h"
#include "platform/physics/CircleCollider2D.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace dashfall::testing {
namespace {

class CyberExplosionTest : public AbilityTestScene {
protected:
    /// An explosion from the game's template dropped at a point, as the player drops it.
    CyberExplosion& Drop(engine::Vector2 at, float damage = 2.0f) {
        engine::GameObject& object = Make(MakeCyberExplosionPrefab(data.cyberExplosion));
        return Drop(object, at, damage);
    }
    // Takes an existing object, so a test can use the same one twice. Position and damage are set
    // before activation, so the explosion never runs with the values of its last use.
    CyberExplosion& Drop(engine::GameObject& object, engine::Vector2 at, float damage) {
        object.SetPosition({at.x, at.y, 0.0f});
        // The true argument also finds a Damage on an inactive child, which matters because the
        // bursting part is off until the charge ends.
        object.GetComponentInChildren<Damage>(true)->m_Damage = damage;
        object.SetActive(true);
        return *object.GetComponent<CyberExplosion>();
    }
};

TEST_F(CyberExplosionTest, TwoExplosionsDroppedCloseTogetherHurtTwice) {
    CountingEnemy& enemy = AddEnemy({0.0f, 0.0f}, 10.0f);
    Tick();  // the enemy's first frame
    Drop({0.3f, 0.0f});
    Drop({-0.3f, 0.2f});
    TickSeconds(4.0);
    EXPECT_EQ(enemy.hits, (std::vector<float>{2.0f, 2.0f})) << "once per explosion";
    // Two hits of 2 take a life of 10 down to 6.
    EXPECT_FLOAT_EQ(enemy.Life(), 6.0f);
}

TEST_F(CyberExplosionTest, ChargesBurstsLingersAndGoesBackToThePool) {
    CyberExplosion& blast = Drop({0.0f, 0.0f});
    engine::GameObject& root = blast.gameObject();
    struct Step {
        double at;  // seconds after the drop
        bool charge;
        bool explosion;
        bool colliderOn;
        bool active;
    };
    // Charge 1.5 s, hurting window 0.3 s, 2 s on screen, then off.
    const std::vector<Step> steps = {
        {0.05, true, false, false, true},   {1.45, true, false, false, true},
        {1.55, true, true, true, true},     {1.75, true, true, true, true},
        {1.85, true, true, false, true},    {3.75, true, true, false, true},
        {3.85, false, false, false, false},
    };
    double now = 0.0;
    for (const Step& s : steps) {
        // The times count from the drop while TickSeconds takes a span, so each step ticks only
        // the difference, such as 0.1 s from 1.45 to 1.55. The samples lie 0.05 s either side of
        // the changes at 1.5, 1.8 and 3.8 s.
        TickSeconds(s.at - now);
        now = s.at;
        SCOPED_TRACE(::testing::Message() << "at " << s.at << " s");
        EXPECT_EQ(blast.m_Charge->ActiveSelf(), s.charge);
        EXPECT_EQ(blast.m_Explosion->ActiveSelf(), s.explosion);
        EXPECT_EQ(blast.m_Collider->IsEnabled(), s.colliderOn);
        EXPECT_EQ(root.ActiveSelf(), s.active);
    }
}

TEST_F(CyberExplosionTest, HurtsWhatIsInsideWhenItBurstsOrEntersWithinTheWindow) {
    struct Case {
        const char* name;
        double arrives;  // seconds after the drop the enemy comes into the circle
        std::size_t hits;
    };
    const std::vector<Case> cases = {
        {"waiting inside from the start", 0.0, 1},
        {"arriving during the charge", 1.0, 1},
        {"arriving within the window", 1.65, 1},
        {"arriving after the window", 1.9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemy begins 30 units away, well outside the circle, until its row moves it in.
        CountingEnemy& enemy = AddEnemy({30.0f, 0.0f}, 100.0f);
        Tick();
        Drop({0.0f, 0.0f});
        TickSeconds(c.arrives);
        MoveTo(enemy, {0.5f, 0.0f});
        // Each row runs 4 s in all, past the switch-off at 3.8 s, so no explosion is still active
        // when the next row starts.
        TickSeconds(4.0 - c.arrives);
        EXPECT_EQ(enemy.hits.size(), c.hits);
        // Without this, the enemy would stay in the circle during the following rows.
        enemy.gameObject().SetActive(false);
    }
}

TEST_F(CyberExplosionTest, APooledExplosionHurtsAgainAtItsNextUse) {
    CountingEnemy& enemy = AddEnemy({0.0f, 0.0f}, 100.0f);
    engine::GameObject& object = Make(MakeCyberExplosionPrefab(data.cyberExplosion));
    Drop(object, {0.0f, 0.0f}, 3.0f);
    TickSeconds(4.0);
    ASSERT_FALSE(object.ActiveSelf());
    // A different damage tells the two uses apart: a stale value would record 3 twice.
    Drop(object, {0.2f, 0.0f}, 5.0f);  // the player writes the damage at every spawn
    TickSeconds(4.0);
    EXPECT_EQ(enemy.hits, (std::vector<float>{3.0f, 5.0f}));
}

}  // namespace
}  // namespace dashfall::testing
