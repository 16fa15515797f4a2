/*
 * Checks the slash effect that is drawn from a pool: its tint, its sprite and how long it stays
 * out. The effect does its work when the object becomes active, so the tests set the player's
 * charge first, activate the slash, and then look at the renderer. The same object is activated
 * again to show that neither the tint nor the timer is carried over from its last use.
 */
#include "run/Slash.h"

#include "platform/effects/Color.h"
#include "platform/effects/SpriteRenderer.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

class SlashTest : public AbilityTestScene {};

// The tint depends on the player's charge and not on the tag: "SlashBlue" is white without a
// charge and "Slash" is cyan with one. With no player at all the slash is white.
TEST_F(SlashTest, IsTintedByThePlayersChargeWhenItAppears) {
    struct Case {
        const char* tag;
        bool player;
        bool charged;
        engine::Color tint;
    };
    const std::vector<Case> cases = {
        {"Slash", true, false, engine::Color::White()},
        {"Slash", true, true, engine::Color::Cyan()},
        {"SlashBlue", true, true, engine::Color::Cyan()},
        {"SlashBlue", true, false, engine::Color::White()},
        {"Slash", false, false, engine::Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tag << " charged " << c.charged);
        // Forgets the player of the previous case; the last row relies on finding none.
        Player::instance = nullptr;
        if (c.player) {
            AddStillPlayer().SetIsChargeReady(c.charged);
        }
        // A new object per case, so the tint seen cannot be one left from the row before.
        engine::GameObject& slash = Make(MakeSlashPrefab(c.tag, data.slash));
        slash.SetActive(true);
        const Slash& component = *slash.GetComponent<Slash>();
        ASSERT_NE(component.m_Render, nullptr);
        EXPECT_EQ(component.m_Render->color, c.tint);
        EXPECT_EQ(component.m_Render->sprite, c.tag);
    }
}

// The charge is read once, at activation. Losing it while the slash is visible changes nothing;
// the next activation reads it afresh.
TEST_F(SlashTest, TheTintIsDecidedAtEachAppearance) {
    Player& player = AddStillPlayer();
    engine::GameObject& slash = Make(MakeSlashPrefab("Slash", data.slash));
    // Refers to the live renderer, so later checks through it see the current colour.
    const engine::SpriteRenderer& render = *slash.GetComponent<Slash>()->m_Render;

    player.SetIsChargeReady(true);
    slash.SetActive(true);
    EXPECT_EQ(render.color, engine::Color::Cyan());
    player.SetIsChargeReady(false);
    Tick();
    EXPECT_EQ(render.color, engine::Color::Cyan()) << "a slash on screen keeps its tint";

    TickSeconds(0.5);
    ASSERT_FALSE(slash.ActiveSelf()) << "gone after its lifetime";
    slash.SetActive(true);
    EXPECT_EQ(render.color, engine::Color::White());
}

TEST_F(SlashTest, ASlashGoesBackToThePoolAfterItsLifetime) {
    // Set before the prefab is made from these settings. 0.25 s is 15 frames, and the range of 15
    // to 17 allows for the frames in which the wait starts and ends.
    data.slash.lifetime = 0.25f;
    engine::GameObject& slash = Make(MakeSlashPrefab("Slash", data.slash));
    // The second pass shows that the wait starts again in full when a pooled slash is reused.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        slash.SetActive(true);
        const int frames = FramesUntilInactive(slash);
        EXPECT_GE(frames, 15);
        EXPECT_LE(frames, 17);
    }
}

}  // namespace
}  // namespace dashfall::testing
