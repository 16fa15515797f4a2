#include "run/CameraShake.h"

#include "ControllerTestScene.h"
#include "platform/camera/Camera.h"

#include <algorithm>
#include <vector>

namespace dashfall {
namespace {

using engine::Time;
using engine::Vector3;
using testing::ControllerTestScene;

const Vector3 kRest{0.0f, 0.0f, -10.0f};

class CameraShakeTest : public ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        scene().Build([&] {
            engine::GameObject& cam = scene().CreateObject("Main Camera");
            cam.SetPosition(kRest);
            cam.AddComponent<engine::Camera>();
            shake = &cam.AddComponent<CameraShake>();
        });
        Tick();  // first frame: camera found, duration remembered, routine made
    }
    Vector3 Where() const { return shake->gameObject().Position(); }
    /// Shakes until the shake ends; gives the positions of the shaking frames.
    std::vector<Vector3> ShakeOnce() {
        shake->ShakeScreen();
        std::vector<Vector3> seen;
        while (shake->m_shouldShake && seen.size() < 1000) {
            Tick();
            seen.push_back(Where());
        }
        return seen;
    }

    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, OffsetsAddUpFromFrameToFrame) {
    EXPECT_EQ(CameraShake::instance, shake);
    EXPECT_EQ(shake->camera, &shake->gameObject());
    std::vector<Vector3> seen = ShakeOnce();
    ASSERT_GE(seen.size(), 30u);
    Vector3 previous = kRest;
    float farthest = 0.0f;
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        // Each offset is taken from where the last frame left the camera.
        EXPECT_LE(engine::Distance(seen[i], previous), shake->power + 1e-5f) << i;
        EXPECT_NE(seen[i], previous) << i;
        farthest = std::max(farthest, engine::Distance(seen[i], kRest));
        previous = seen[i];
    }
    EXPECT_GT(farthest, shake->power) << "the shake drifts beyond one offset from rest";
    EXPECT_EQ(seen.back(), kRest) << "the ending frame puts the camera back at rest";
}

TEST_F(CameraShakeTest, AShakeLastsItsInitialDurationAndRestoresIt) {
    const std::vector<Vector3> seen = ShakeOnce();
    // 0.5 s at 1/60 s per frame: 30 shaking frames (one more if the countdown rounds
    // just above 0), then the frame that ends the shake.
    EXPECT_GE(seen.size(), 31u);
    EXPECT_LE(seen.size(), 32u);
    EXPECT_FALSE(shake->m_shouldShake);
    EXPECT_FLOAT_EQ(shake->Duration(), 0.5f);
}

TEST_F(CameraShakeTest, ANewRequestDuringAShakeOnlyKeepsItGoing) {
    shake->ShakeScreen();
    Tick(20);
    shake->ShakeScreen();
    int more = 0;
    while (shake->m_shouldShake && more < 100) {
        Tick();
        ++more;
    }
    EXPECT_LE(more, 12) << "the countdown was not restored by the second request";
}

TEST_F(CameraShakeTest, EveryShakeEndsWithTheCameraAtRest) {
    // Left where the last offset put it, a long run of shakes walked the view off the
    // arena (x = -8.5 was seen).
    float farthestBetween = 0.0f;
    for (int i = 0; i < 200; ++i) {
        ShakeOnce();
        farthestBetween = std::max(farthestBetween, engine::Distance(Where(), kRest));
        Tick(1 + i % 7);
    }
    EXPECT_EQ(farthestBetween, 0.0f);
    EXPECT_EQ(shake->RestPosition(), kRest);
    EXPECT_EQ(shake->Offset(), Vector3{});
}

TEST_F(CameraShakeTest, TheResetRoutineEasesACameraMovedOffRestBackOnce) {
    ShakeOnce();
    // Nothing but a shake moves the camera today; the routine still brings back one that
    // something else moved.
    const Vector3 left{0.6f, -0.4f, -10.0f};
    shake->gameObject().SetPosition(left);
    TickSeconds(1.9);
    EXPECT_EQ(Where(), left) << "it waits 2 s of game time first";
    TickSeconds(0.2);
    EXPECT_LT(engine::Distance(Where(), kRest), engine::Distance(left, kRest));
    // Each frame it closes 1/60 of the gap: a geometric approach down to the engine's
    // vector equality.
    const Vector3 before = Where();
    Tick();
    EXPECT_NEAR(engine::Distance(Where(), kRest), engine::Distance(before, kRest) * (59.0f / 60.0f),
                1e-5f);
    TickSeconds(15.0);
    EXPECT_EQ(Where(), kRest);
    EXPECT_TRUE(shake->resetPositionRoutine.HasEnded());

    ShakeOnce();
    EXPECT_EQ(Where(), kRest) << "later shakes still end at rest";
}

TEST_F(CameraShakeTest, AShakeDuringTheWaitCutsTheWaitShort) {
    ShakeOnce();
    TickSeconds(1.0);  // the reset routine is half-way through its 2 s wait
    EXPECT_FALSE(shake->resetPositionRoutine.HasEnded());
    ShakeOnce();  // stops it; the end of this shake resumes it past the wait
    // The interrupted wait is not waited again: it finds the camera at rest and ends.
    EXPECT_TRUE(shake->resetPositionRoutine.HasEnded());
    EXPECT_EQ(Where(), kRest);
}

TEST_F(CameraShakeTest, PausingEndsAShakeAtRestAndFreezesTheReset) {
    shake->ShakeScreen();
    Tick(10);
    ASSERT_NE(Where(), kRest);
    Time::SetTimeScale(0.0f);
    shake->SetDuration(0.0f);
    Tick();
    EXPECT_FALSE(shake->m_shouldShake);
    EXPECT_EQ(Where(), kRest);
    const Vector3 left{0.3f, 0.2f, -10.0f};
    shake->gameObject().SetPosition(left);
    Tick(600);
    EXPECT_EQ(Where(), left) << "no game time passes: the reset routine does not advance";
    Time::SetTimeScale(1.0f);
    TickSeconds(2.2);
    EXPECT_LT(engine::Distance(Where(), kRest), engine::Distance(left, kRest));
}

}  // namespace
}  // namespace dashfall
