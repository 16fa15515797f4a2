/*
 * Checks that the blades turn at a set speed relative to the machine they are attached to,
 * clockwise for a positive speed. The fixture makes the blades a child object of a machine, so a
 * test can read their local turn or the combined turn in the world.
 */
#include "run/PlayerBlade.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "tests/run/AbilityTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace dashfall::testing {
namespace {

class PlayerBladeTest : public AbilityTestScene {
protected:
    PlayerBlade& AddBlades(std::optional<float> speed) {
        PlayerBlade* blade = nullptr;
        scene().Build([&] {
            engine::GameObject& machine = scene().CreateObject("Machine");
            engine::GameObject& blades = scene().CreateObject("Blades", &machine);
            blade = &blades.AddComponent<PlayerBlade>();
            // Without a speed the setter is not called, which leaves the component's default in
            // force.
            if (speed) {
                blade->SetRotateSpeed(*speed);
            }
        });
        return *blade;
    }
};

TEST_F(PlayerBladeTest, TurnsClockwiseByItsSpeedEachSecond) {
    struct Case {
        const char* name;
        std::optional<float> speed;  // none: the component's own default
        int frames;
        float degrees;  // expected turn, counter-clockwise positive
    };
    const std::vector<Case> cases = {
        {"default 400 per second, a quarter second", std::nullopt, 15, -100.0f},
        {"90 per second, one second", 90.0f, 60, -90.0f},
        {"a negative speed turns the other way", -180.0f, 30, 90.0f},
        {"stopped", 0.0f, 30, 0.0f},
    };
    // Each case adds another machine to the same scene. The earlier blades go on turning, but only
    // the new ones are measured.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerBlade& blade = AddBlades(c.speed);
        Tick(c.frames);
        // Comparing directions instead of angles avoids wrap-around: -100 and 260 degrees give the
        // same vector. The default speed turns 400 * 15 / 60 = 100 degrees in its case.
        const engine::Vector3 up = blade.gameObject().LocalRotation() * engine::Vector3::Up();
        const engine::Vector3 expected =
            engine::Quaternion::FromZ(c.degrees) * engine::Vector3::Up();
        EXPECT_NEAR(up.x, expected.x, 1e-3f);
        EXPECT_NEAR(up.y, expected.y, 1e-3f);
    }
}

TEST_F(PlayerBladeTest, TurnsAgainstTheMachinesOwnSpin) {
    PlayerBlade& blade = AddBlades(400.0f);
    engine::GameObject& machine = *blade.gameObject().Parent();
    // The machine spins 2000 degrees a second one way; the blades take 400 of it back.
    for (int i = 0; i < 9; ++i) {
        machine.RotateZ(2000.0f / 60.0f);
        Tick();
    }
    // This is the direction in the world, with the parent's turn included: (2000 - 400) * 9 / 60 =
    // 240 degrees.
    const engine::Vector3 up = blade.gameObject().Up();
    const engine::Vector3 expected =
        engine::Quaternion::FromZ((2000.0f - 400.0f) * 9.0f / 60.0f) * engine::Vector3::Up();
    EXPECT_NEAR(up.x, expected.x, 1e-3f);
    EXPECT_NEAR(up.y, expected.y, 1e-3f);
}

TEST_F(PlayerBladeTest, TheSpeedCanBeChangedInPlay) {
    PlayerBlade& blade = AddBlades(std::nullopt);
    EXPECT_FLOAT_EQ(blade.RotateSpeed(), 400.0f);
    Tick(15);  // -100
    blade.SetRotateSpeed(-400.0f);
    Tick(15);  // +100
    // The two quarter seconds cancel out, -100 + 100, which shows that the new speed replaces the
    // old one without resetting the turn.
    EXPECT_NEAR(blade.gameObject().LocalRotation().ZAngle(), 0.0f, 1e-2f);
}

}  // namespace
}  // namespace dashfall::testing
