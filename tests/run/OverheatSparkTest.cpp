/*
 * Checks that the effect takes the player machine's position every frame and stays where it is
 * when the scene has no player.
 */
#include "run/OverheatSpark.h"

#include "platform/math/Vector3.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

namespace dashfall::testing {
namespace {

class OverheatSparkTest : public AbilityTestScene {
protected:
    engine::GameObject& AddEffect(engine::Vector3 at) {
        engine::GameObject* effect = nullptr;
        scene().Build([&] {
            effect = &scene().CreateObject("OverheatSpark");
            effect->SetPosition(at);
            effect->AddComponent<OverheatSpark>();
        });
        return *effect;
    }
};

TEST_F(OverheatSparkTest, KeepsToTheMachineEveryFrame) {
    Player& player = AddStillPlayer({1.0f, 2.0f});
    engine::GameObject& effect = AddEffect({-4.0f, 0.0f, 0.0f});
    // The effect starts at (-4, 0), so even the first position, where the machine already stands,
    // requires a move. Exact equality after a single Tick rules out any easing or a lag of one
    // frame.
    for (const engine::Vector3 at :
         {engine::Vector3{1.0f, 2.0f, 0.0f}, engine::Vector3{-3.0f, 5.5f, 0.0f},
          engine::Vector3{0.0f, -8.0f, 0.0f}}) {
        player.gameObject().SetPosition(at);
        Tick();
        EXPECT_EQ(effect.Position(), at);
    }
}

TEST_F(OverheatSparkTest, StaysPutWithoutAMachine) {
    engine::GameObject& effect = AddEffect({-4.0f, 1.0f, 0.0f});
    Tick(3);
    EXPECT_EQ(effect.Position(), (engine::Vector3{-4.0f, 1.0f, 0.0f}));
}

}  // namespace
}  // namespace dashfall::testing
