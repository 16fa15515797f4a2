/*
 * Steps a small scene and compares how a 2D body moves with numbers worked out by hand. Body()
 * supplies a known disc, a test pushes it, and Frames() then runs steps of kDt seconds. Plain
 * forces are read back after a step and impulses at once, so the place of the Frames() call
 * matters. Angular velocity is in degrees per second, hence kRad2Deg.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/math/Mathf.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Rigidbody2DTest : public PhysicsFixture {
protected:
    // Mass 2 and a unit circle: a disc with inertia 2 * 1^2 / 2 = 1.
    Rigidbody2D& Body(Vector2 at = {}) {
        GameObject& go = Object("Rock", at);
        AddCircle(go, 1.0f);
        auto& rb = go.AddComponent<Rigidbody2D>();
        rb.mass = 2.0f;
        return rb;
    }
    static float Angle(const GameObject& go) { return go.Rotation().ZAngle(); }
};

TEST_F(Rigidbody2DTest, ForceAtAPointActsForOneStepThenTheBodyDrifts) {
    Rigidbody2D& rb = Body();
    EXPECT_FLOAT_EQ(rb.Inertia(), 1.0f);
    // Up at the body's right edge: pushes up and turns counter-clockwise (torque 6).
    rb.AddForceAtPosition({0.0f, 6.0f}, {1.0f, 0.0f});
    Frames(1);
    // Force 6 on mass 2 for 1/60 s gives 0.05 units per second; torque 6 on inertia 1 gives 0.1
    // rad/s, about 5.73 degrees per second.
    const Vector2 v{0.0f, 6.0f / 2.0f * kDt};
    const float spin = 6.0f / 1.0f * kDt * kRad2Deg;
    EXPECT_NEAR(rb.velocity.y, v.y, 1e-6f);
    EXPECT_NEAR(rb.velocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb.angularVelocity, spin, 1e-4f);
    Frames(59);
    // No gravity, no drag: the velocity stays and the body drifts on at it.
    EXPECT_NEAR(rb.velocity.y, v.y, 1e-6f);
    EXPECT_NEAR(rb.angularVelocity, spin, 1e-4f);
    // The first step must already move the body at its new velocity: 60 steps make 0.05, while 59
    // would make about 0.0492 and fail.
    EXPECT_NEAR(rb.gameObject().Position().y, 60 * v.y * kDt, 1e-5f);
    EXPECT_NEAR(Angle(rb.gameObject()), 60 * spin * kDt, 1e-3f);
}

TEST_F(Rigidbody2DTest, ForceThroughTheCentreDoesNotTurn) {
    Rigidbody2D& rb = Body({3.0f, 1.0f});
    // The lever arm (2, 0) is parallel to the force, so the torque is 0.
    rb.AddForceAtPosition({4.0f, 0.0f}, {5.0f, 1.0f});
    Frames(1);
    EXPECT_NEAR(rb.velocity.x, 2.0f * kDt, 1e-6f);
    EXPECT_FLOAT_EQ(rb.angularVelocity, 0.0f);
}

TEST_F(Rigidbody2DTest, ImpulseTorqueSpinsAtOnce) {
    Rigidbody2D& rb = Body();
    rb.AddTorque(0.5f, ForceMode2D::Impulse);
    EXPECT_NEAR(rb.angularVelocity, 0.5f * kRad2Deg, 1e-4f);
    Frames(60);
    EXPECT_NEAR(Angle(rb.gameObject()), 0.5f * kRad2Deg, 1e-2f);
    EXPECT_NEAR(rb.gameObject().Position().xy().Magnitude(), 0.0f, 1e-6f);
}

TEST_F(Rigidbody2DTest, InertiaIsADiscOfTheCollidersReachOrGiven) {
    GameObject& go = Object("Rock", {});
    go.SetLocalScale({2.0f, 2.0f, 1.0f});
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.mass = 3.0f;
    // The fallback radius ignores the object's scale of 2.
    EXPECT_FLOAT_EQ(rb.Inertia(), 0.5f * 3.0f * 0.25f);  // no collider: radius 0.5
    AddCircle(go, 0.5f);
    EXPECT_FLOAT_EQ(rb.Inertia(), 0.5f * 3.0f * 1.0f);  // scaled to radius 1
    rb.inertia = 7.0f;
    EXPECT_FLOAT_EQ(rb.Inertia(), 7.0f);
}

TEST_F(Rigidbody2DTest, DragSlowsTheDrift) {
    Rigidbody2D& rb = Body();
    rb.drag = 1.0f;
    rb.AddForce({2.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb.velocity.x, 1.0f);
    Frames(1);
    // Drag divides: 1 / (1 + 1/60) is about 0.98361, while 1 - 1/60 would give 0.98333 and fail.
    EXPECT_NEAR(rb.velocity.x, 1.0f / (1.0f + kDt), 1e-6f);
}

TEST_F(Rigidbody2DTest, ZeroMassDoesNotBlowUp) {
    Rigidbody2D& rb = Body();
    rb.mass = 0.0f;
    // The inertia derived from mass 0 is 0 too, so a plain division would give infinity or NaN.
    rb.AddForceAtPosition({1.0f, 1.0f}, {1.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(std::isfinite(rb.velocity.x));
    EXPECT_TRUE(std::isfinite(rb.angularVelocity));
    EXPECT_TRUE(std::isfinite(rb.gameObject().Position().x));
}

TEST_F(Rigidbody2DTest, ComesToRestWhenItsObjectLeavesTheScene) {
    Rigidbody2D& rb = Body();
    rb.AddForce({2.0f, 0.0f}, ForceMode2D::Impulse);
    rb.AddTorque(1.0f, ForceMode2D::Impulse);
    // No step runs after the pushes, so switching the object off and on must itself clear the
    // motion.
    rb.gameObject().SetActive(false);
    rb.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(rb.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(rb.angularVelocity, 0.0f);
}

// Pushes its body when enabled, before the body itself has joined the world (as a pooled
// rock launches itself from its own enable hook).
struct Launcher : Component {
    Rigidbody2D* body = nullptr;
    void OnEnable() override {
        body->AddForceAtPosition({60.0f, 0.0f}, body->WorldCenterOfMass() + Vector2{0.0f, 1.0f});
    }
};

TEST_F(Rigidbody2DTest, ForceFromAnEarlierEnableHookActsAtTheNextStep) {
    GameObject& go = Object("Rock", {});
    Rigidbody2D* rb = nullptr;
    scene().Build([&] {
        // Added first so that its hook comes before the body's. Its pointer is filled in later in
        // this callback, so hooks must wait until Build has run it.
        auto& launcher = go.AddComponent<Launcher>();
        rb = &go.AddComponent<Rigidbody2D>();
        launcher.body = rb;
    });
    Frames(1);
    EXPECT_NEAR(rb->velocity.x, 1.0f, 1e-5f);
    EXPECT_LT(rb->angularVelocity, 0.0f);  // pushed right above the centre: clockwise
}

TEST_F(Rigidbody2DTest, BodiesMoveBeforeContactsAreFound) {
    GameObject& wall = Object("Wall", {0.0f, 0.0f});
    AddBox(wall, {0.2f, 2.0f});
    ContactLog& lw = AddLog(wall);
    // The right edge starts at -0.15, 0.05 short of the wall's side at -0.1, and one step takes it
    // to -0.05. Were contacts found first, the log would still read 0.
    Rigidbody2D& rb = Body({-1.15f, 0.0f});
    rb.velocity = {6.0f, 0.0f};  // 0.1 per step: touches the wall within the first step
    Frames(1);
    EXPECT_EQ(lw.count, 1);
}

}  // namespace
}  // namespace physics_test
