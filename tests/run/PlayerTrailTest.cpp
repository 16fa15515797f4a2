/*
 * Checks a player's trail through the distance emission rate of the particle system beside it. A
 * trail is either the combo kind or the ordinary kind, and its rate should be above zero when the
 * player's combo flag matches that kind. The tests set the flag or move the player, tick a frame,
 * then read back the rate, the position or the number of particles emitted.
 */
#include "run/PlayerTrail.h"

#include "platform/effects/ParticleSystem.h"
#include "platform/math/Vector3.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace dashfall::testing {
namespace {

class PlayerTrailTest : public AbilityTestScene {
protected:
    PlayerTrail& AddTrail(bool combo) {
        PlayerTrail* trail = nullptr;
        scene().Build([&] {
            engine::GameObject& object = scene().CreateObject("Trail");
            trail = &object.AddComponent<PlayerTrail>();
            trail->m_ComboTrail = combo;
            auto& particles = object.AddComponent<engine::ParticleSystem>();
            // With the time rate at zero, particles come from movement alone, which the emission
            // count in the path test relies on.
            particles.emission.rateOverTime = 0.0f;
            particles.emission.rateOverDistance = 5.0f;  // neither of the trail's rates
        });
        return *trail;
    }
    static float Rate(const PlayerTrail& trail) {
        return trail.gameObject().GetComponent<engine::ParticleSystem>()->emission.rateOverDistance;
    }
};

TEST_F(PlayerTrailTest, EachTrailShowsItsOwnStateOfTheCombo) {
    struct Case {
        bool comboTrail;
        bool onCombo;
        float rate;
    };
    const std::vector<Case> cases = {
        {true, true, 10.0f},
        {true, false, 0.0f},
        {false, true, 0.0f},
        {false, false, 30.0f},
    };
    Player& player = AddStillPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "combo trail " << c.comboTrail << ", combo on " << c.onCombo);
        PlayerTrail& trail = AddTrail(c.comboTrail);
        player.m_IsOnCombo = c.onCombo;
        Tick();
        EXPECT_FLOAT_EQ(Rate(trail), c.rate);
        // The combo lapses or starts: the trails swap at the next frame.
        player.m_IsOnCombo = !c.onCombo;
        Tick();
        // Worked out from the flag before the flip: a combo trail that began with the combo on
        // must now read 0, and one that began with it off must read 10.
        EXPECT_FLOAT_EQ(Rate(trail),
                        c.comboTrail ? (c.onCombo ? 0.0f : 10.0f) : (c.onCombo ? 30.0f : 0.0f));
        // The cases share one player, so the finished trail is switched off before the next one is
        // added.
        trail.gameObject().SetActive(false);
    }
}

TEST_F(PlayerTrailTest, FollowsTheMachineAndEmitsAlongItsPath) {
    Player& player = AddStillPlayer({0.0f, -5.0f});
    PlayerTrail& trail = AddTrail(false);
    Tick();
    EXPECT_EQ(trail.gameObject().Position(), (engine::Vector3{0.0f, -5.0f, 0.0f}));

    const auto& particles = *trail.gameObject().GetComponent<engine::ParticleSystem>();
    // Read after the first tick, so the trail's jump to the machine stays out of the total.
    const std::uint64_t before = particles.TotalEmitted();
    // Two world units in a few frames at 30 per unit: about 60 particles.
    for (int i = 1; i <= 4; ++i) {
        player.gameObject().SetPosition({0.5f * static_cast<float>(i), -5.0f, 0.0f});
        Tick();
    }
    EXPECT_EQ(trail.gameObject().Position(), (engine::Vector3{2.0f, -5.0f, 0.0f}));
    // The margin accepts 29 to 91 particles, so the test doesn't depend on how the emission is
    // split over the frames.
    EXPECT_NEAR(static_cast<double>(particles.TotalEmitted() - before), 60.0, 31.0);
}

}  // namespace
}  // namespace dashfall::testing
