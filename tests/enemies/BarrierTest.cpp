/*
 * Builds a barrier on a plain boss object and checks how it takes hits, breaks, comes back,
 * follows its master and blocks the player. TakeDamage lowers the life at once, while the alive
 * flag, the animator state and the sound are read only after further frames. Sound and break
 * settings must be in store and data before BuildBarrier, which also runs the first frame.
 */
#include "enemies/Barrier.h"

#include "HazardTestScene.h"
#include "platform/animation/Animator.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::HazardTestScene;

class BarrierTest : public HazardTestScene {
protected:
    /// A boss stand-in with its barrier, as the Twin Eagle's template carries it; the boss
    /// writes the barrier's full life before the barrier's first frame.
    Barrier& BuildBarrier(float initialLife) {
        Barrier* made = nullptr;
        scene().Build([&] {
            boss = &scene().CreateObject("Boss");
            boss->SetPosition({1.0f, 2.0f, 0.0f});
            made = &AddBarrier(*boss, boss, data.barrier);
            made->SetInitialLife(initialLife);
        });
        Tick();
        return *made;
    }
    // Gives a name only while the clip is playing, so an empty result covers both no clip and a
    // clip that was stopped or has ended.
    std::string Clip(const Barrier& b) const {
        return b.m_Audio->Clip() && b.m_Audio->IsPlaying() ? b.m_Audio->Clip()->Name() : "";
    }

    engine::GameObject* boss = nullptr;
};

TEST_F(BarrierTest, MissilesOfTenBreakALifeOfTwentyFiveOnTheThirdHit) {
    Barrier& barrier = BuildBarrier(25.0f);
    EXPECT_EQ(barrier.Life(), 25.0f);
    EXPECT_EQ(barrier.gameObject().tag, "Barrier");
    engine::Animator& animator = *barrier.m_Animator;

    struct Hit {
        float lifeAfter;
        bool alive;
        const char* state;  // after the frame that follows the hit
        const char* clip;
    };
    // Life is not clamped at zero: 25 falls to 15, 5, -5 and -15, and a hit on the broken barrier
    // still subtracts its ten.
    const std::vector<Hit> hits = {
        {15.0f, true, "Damage", ""},
        {5.0f, true, "Damage", ""},
        {-5.0f, false, "Destroy", engine::ClipNames::kBarrierBreak.data()},
        {-15.0f, false, "Destroy", ""}};
    std::uint64_t destroyEntry = 0;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const Hit& h = hits[i];
        // Silences what the previous hit started, so that the clip read below belongs to this hit.
        // Otherwise the break sound could still be playing at the fourth hit.
        barrier.m_Audio->Stop();
        barrier.TakeDamage(10.0f);
        EXPECT_TRUE(animator.IsTriggerSet("Damage")) << "hit " << i;
        EXPECT_EQ(barrier.Life(), h.lifeAfter) << "hit " << i;
        Tick();
        EXPECT_EQ(barrier.IsAlive(), h.alive) << "hit " << i;
        Tick();
        EXPECT_EQ(animator.CurrentStateName(), h.state) << "hit " << i;
        EXPECT_EQ(Clip(barrier), h.clip) << "hit " << i;
        if (i == 2) {
            // The state name alone could not show a second entry into "Destroy", so the serial is
            // kept from the third hit and compared after the fourth.
            destroyEntry = animator.StateSerial();
        }
    }
    EXPECT_EQ(animator.StateSerial(), destroyEntry) << "\"Destroy\" once; later hits leave it be";

    // The break ends by taking the barrier away; the boss brings it back whole.
    Tick(static_cast<int>(data.barrier.destroySeconds * 60.0f) + 2);
    EXPECT_FALSE(barrier.gameObject().ActiveSelf());
    barrier.EnableBarrier();
    EXPECT_TRUE(barrier.gameObject().ActiveInHierarchy());
    EXPECT_TRUE(barrier.IsAlive());
    // The life returns to the initial 25 and does not resume from the -15 left by the last hit.
    EXPECT_EQ(barrier.Life(), 25.0f);
    Tick(2);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(BarrierTest, ItFollowsItsMasterEvenWhileBroken) {
    Barrier& barrier = BuildBarrier(5.0f);
    const std::vector<engine::Vector3> path = {{3.0f, -1.0f, 0.0f}, {-2.5f, 4.0f, 2.0f}};
    for (const engine::Vector3& at : path) {
        boss->SetPosition(at);
        Tick();
        // Only x and y come from the master. Depth stays at -5, even for the second point, where
        // the boss stands at z = 2.
        EXPECT_EQ(barrier.gameObject().Position(), (engine::Vector3{at.x, at.y, -5.0f}));
    }
    // Exactly zero life already counts as broken: 5 - 5 = 0.
    barrier.TakeDamage(5.0f);
    Tick();
    ASSERT_FALSE(barrier.IsAlive());
    ASSERT_TRUE(barrier.gameObject().ActiveInHierarchy()) << "still showing its break";
    boss->SetPosition({0.5f, 0.5f, 0.0f});
    Tick();
    EXPECT_EQ(barrier.gameObject().Position(), (engine::Vector3{0.5f, 0.5f, -5.0f}));
}

TEST_F(BarrierTest, ThePlayerBumpingIntoItIsBlockedOnlyWhileItStands) {
    struct Case {
        bool broken;
        bool sound;
        bool blocks;
        const char* clip;
    };
    const std::vector<Case> cases = {
        {false, true, true, engine::ClipNames::kBarrierBlock.data()},
        {false, false, true, ""},
        {true, true, false, ""},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        store.SetInt("Sound", c.sound ? 1 : 0);
        data.barrier.destroySeconds = 5.0f;  // still there, broken, when the player comes
        Barrier& barrier = BuildBarrier(20.0f);
        engine::GameObject* machine = nullptr;
        scene().Build([&] {
            machine = &scene().CreateObject("Player");
            machine->tag = "Player";
            // The player starts far from the barrier at (1, 2), so the later jump to (1.5, 2)
            // makes a fresh contact, after any break has begun.
            machine->SetPosition({8.0f, 8.0f, 0.0f});
            machine->AddComponent<engine::CircleCollider2D>().radius = 0.45f;
        });
        if (c.broken) {
            barrier.TakeDamage(20.0f);
        }
        Tick(3);
        // Stops a break sound still playing, so the broken case can expect an empty clip and any
        // sound heard later comes from the bump.
        barrier.m_Audio->Stop();
        machine->SetPosition({1.5f, 2.0f, 0.0f});
        Tick(2);
        EXPECT_EQ(barrier.m_Animator->CurrentStateName(), c.blocks ? "Block" : "Destroy")
            << c.broken << c.sound;
        EXPECT_EQ(Clip(barrier), c.clip) << c.broken << c.sound;
        EXPECT_EQ(barrier.Life(), c.broken ? 0.0f : 20.0f) << "the bump costs it nothing";
    }
}

TEST_F(BarrierTest, ItBreaksSilentlyWithSoundOff) {
    store.SetInt("Sound", 0);
    Barrier& barrier = BuildBarrier(1.0f);
    // A single hit takes the whole life of 1, so the break runs as usual and only its sound is
    // missing.
    barrier.TakeDamage(1.0f);
    Tick(2);
    EXPECT_FALSE(barrier.IsAlive());
    EXPECT_EQ(barrier.m_Animator->CurrentStateName(), "Destroy");
    EXPECT_EQ(Clip(barrier), "");
}

}  // namespace
}  // namespace dashfall
