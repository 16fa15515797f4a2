/*
 * Launches pooled aerolitos and checks their drift, their spin and their return to the pool. The
 * random generator is seeded before a launch and seeded again afterwards, so a test can repeat the
 * rock's draws in the same order and work out the motion they must give. Tuning goes into data
 * before BuildHazardPool, then Launch activates a rock and Tick moves time on.
 */
#include "enemies/Aerolito.h"

#include "HazardTestScene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody2D.h"

#include <cmath>
#include <vector>

namespace dashfall {
namespace {

using testing::HazardTestScene;

constexpr float kStep = 1.0f / 60.0f;

class AerolitoTest : public HazardTestScene {
protected:
    void SetUp() override {
        HazardTestScene::SetUp();
        data.aerolito.minStartForce = -30.0f;
        data.aerolito.maxStartForce = 30.0f;
        // Mass 2 and inertia 10 come back as plain numbers in the expected values below, so change
        // them together. Zero drag keeps the spin constant over the checked frames.
        data.aerolito.mass = 2.0f;
        data.aerolito.inertia = 10.0f;
        data.aerolito.angularDrag = 0.0f;
        data.aerolito.lifetime = 2.0f;
    }
    engine::GameObject& Launch(engine::Vector3 at) {
        engine::GameObject* rock = pool->GetPooledObject("aerolito");
        EXPECT_NE(rock, nullptr);
        rock->SetPosition(at);
        rock->SetActive(true);
        return *rock;
    }
};

TEST_F(AerolitoTest, ItDriftsWithAOneStepPushAtAPointAndASpin) {
    struct Case {
        std::uint64_t seed;
        engine::Vector3 at;
    };
    const std::vector<Case> cases = {{1, {0.0f, 0.0f}}, {42, {3.0f, -4.0f}}, {977, {-2.5f, 6.0f}}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildHazardPool({{"aerolito", 1}});
        engine::Random::InitState(c.seed);
        engine::GameObject& rock = Launch(c.at);
        auto& body = *rock.GetComponent<engine::Rigidbody2D>();

        // The same draws, in the same order: force x and y, point x and y, torque.
        engine::Random::InitState(c.seed);
        const engine::Vector2 force{engine::Random::Range(-30.0f, 30.0f),
                                    engine::Random::Range(-30.0f, 30.0f)};
        const engine::Vector2 point{engine::Random::Range(-30.0f, 30.0f),
                                    engine::Random::Range(-30.0f, 30.0f)};
        const float impulse = engine::Random::Range(0.1f, 0.5f);
        // The lever arm runs from the rock's position to the drawn point, so the launch position
        // changes the spin but not the velocity.
        const float torque = engine::Cross(point - c.at.xy(), force);
        // Force times time over mass: a draw of 30 gives 30 / 60 / 2 = 0.25 units per second.
        const engine::Vector2 velocity = force * (kStep / 2.0f);
        // The impulse counts whole and the torque for one step only; dividing by inertia gives
        // radians per second, while the body reports degrees.
        const float spin = (impulse + torque * kStep) / 10.0f * engine::kRad2Deg;

        for (int frame = 1; frame <= 30; ++frame) {
            Tick();
            ASSERT_NEAR(body.velocity.x, velocity.x, 1e-4f) << "the push lasts one step";
            ASSERT_NEAR(body.velocity.y, velocity.y, 1e-4f);
            ASSERT_NEAR(body.angularVelocity, spin, std::fabs(spin) * 1e-4f + 1e-4f);
        }
        const engine::Vector3 drifted = c.at + engine::Vector3(velocity * (30.0f * kStep));
        EXPECT_NEAR(rock.Position().x, drifted.x, 1e-3f) << c.seed;
        EXPECT_NEAR(rock.Position().y, drifted.y, 1e-3f) << c.seed;
    }
}

TEST_F(AerolitoTest, ItsSpinImpulseStaysWithinItsRange) {
    data.aerolito.minStartForce = 0.0f;
    data.aerolito.maxStartForce = 0.0f;
    // 0.05 s is three frames, so the five ticks in the loop outlast it and free the only rock for
    // the next launch.
    data.aerolito.lifetime = 0.05f;
    BuildHazardPool({{"aerolito", 1}});
    engine::Random::InitState(3);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& rock = Launch({0.0f, 0.0f});
        // Without a push only the impulse turns it: angular momentum over inertia.
        const float impulse =
            rock.GetComponent<engine::Rigidbody2D>()->angularVelocity * 10.0f / engine::kRad2Deg;
        EXPECT_GE(impulse, 0.1f - 1e-5f);
        EXPECT_LE(impulse, 0.5f + 1e-5f);
        low = std::min(low, impulse);
        high = std::max(high, impulse);
        Tick(5);
        ASSERT_FALSE(rock.ActiveSelf()) << "it returns itself to the pool";
    }
    // 200 draws have to come close to both ends, which a narrower range would not.
    EXPECT_LT(low, 0.12f);
    EXPECT_GT(high, 0.48f);
}

TEST_F(AerolitoTest, ItReturnsItselfAfterItsLifetimeAndComesBackStillThenPushedAfresh) {
    BuildHazardPool({{"aerolito", 1}});
    engine::GameObject& rock = Launch({1.0f, 1.0f});
    auto& body = *rock.GetComponent<engine::Rigidbody2D>();
    // 118 frames are 1.97 s and 122 are 2.03 s, which leaves two frames of slack on either side of
    // the 2 s lifetime.
    Tick(118);
    EXPECT_TRUE(rock.ActiveSelf());
    Tick(4);
    EXPECT_FALSE(rock.ActiveSelf()) << "2 s after launch";
    EXPECT_EQ(body.velocity, engine::Vector2::Zero());
    EXPECT_EQ(body.angularVelocity, 0.0f);

    engine::Random::InitState(8);
    Launch({0.0f, 0.0f});
    Tick();
    // The same seed replays the launch; the force is drawn first, so the later draws are not
    // needed.
    engine::Random::InitState(8);
    const engine::Vector2 force{engine::Random::Range(-30.0f, 30.0f),
                                engine::Random::Range(-30.0f, 30.0f)};
    EXPECT_NEAR(body.velocity.x, force.x * kStep / 2.0f, 1e-4f);
    EXPECT_NEAR(body.velocity.y, force.y * kStep / 2.0f, 1e-4f);
}

}  // namespace
}  // namespace dashfall
