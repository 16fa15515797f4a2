/*
 * Checks a trail that records points behind a moving object and drops them again by age. Each test
 * shifts the object and ticks the engine frame by frame, then looks at the stored points, oldest
 * first. New points depend on distance moved, on the emitting flag and on a fixed capacity.
 */
#include "platform/effects/TrailRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
        object = &engine.ActiveScene()->CreateObject("machine");
        trail = &object->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // The shift comes before the tick, so the frame's update already sees the new position.
    void Move(float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            object->Translate(Vector3{dx, 0.0f, 0.0f});
            engine.Tick(kFrame);
        }
    }

    Engine engine;
    GameObject* object = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, RecordsAPointWhenTheObjectHasMovedFarEnough) {
    Move(0.0f, 10);
    EXPECT_EQ(trail->PointCount(), 1u);  // the first point, then nothing new
    Move(0.06f, 1);
    EXPECT_EQ(trail->PointCount(), 1u);
    // Distance is measured from the last recorded point, not from the last frame: 0.06 is under
    // the 0.1 minimum, but two such steps make 0.12 and earn a point.
    Move(0.06f, 1);
    EXPECT_EQ(trail->PointCount(), 2u);
    EXPECT_NEAR(trail->Point(1).position.x, 0.12f, 1e-5f);
}

TEST_F(TrailRendererTest, PointsExpireAfterTheirTime) {
    Move(0.2f, 10);
    ASSERT_EQ(trail->PointCount(), 10u);
    Move(0.0f, 25);  // the oldest points are now 0.5 s old or more
    EXPECT_LT(trail->PointCount(), 10u);
    for (std::size_t i = 0; i < trail->PointCount(); ++i) {
        EXPECT_LT(trail->PointAge(i), 0.5f);
    }
    // By now even the newest point is 40 frames, about 0.67 s, old. Standing still adds no
    // replacement, so the trail ends up empty.
    Move(0.0f, 15);
    EXPECT_EQ(trail->PointCount(), 0u);
}

TEST_F(TrailRendererTest, FullBufferKeepsTheNewestPointsInOrder) {
    // With such a long lifetime, age does not thin the points; the ten steps beyond capacity must
    // push out the oldest ones instead.
    trail->time = 100.0f;
    Move(1.0f, static_cast<int>(TrailRenderer::kCapacity) + 10);
    ASSERT_EQ(trail->PointCount(), TrailRenderer::kCapacity);
    for (std::size_t i = 1; i < trail->PointCount(); ++i) {
        EXPECT_LT(trail->Point(i - 1).position.x, trail->Point(i).position.x);
    }
    EXPECT_EQ(trail->Point(trail->PointCount() - 1).position, object->Position());
}

TEST_F(TrailRendererTest, NotEmittingRecordsNothingAndClearEmpties) {
    Move(0.2f, 5);
    trail->emitting = false;
    Move(0.2f, 5);
    // The five points remain because only ten frames, 0.17 s, have passed, well under their 0.5 s.
    // Switching emission off does not erase them.
    EXPECT_EQ(trail->PointCount(), 5u);
    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0u);
}

TEST_F(TrailRendererTest, ReappearingObjectStartsWithoutOldPoints) {
    Move(0.2f, 5);
    object->SetActive(false);
    // The object moves while inactive; keeping the old points would draw a line across the jump.
    object->SetPosition(Vector3{-4.0f, 2.0f, 0.0f});
    object->SetActive(true);
    EXPECT_EQ(trail->PointCount(), 0u);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromStartToEnd) {
    trail->startWidth = 0.7f;
    trail->endWidth = 0.1f;
    trail->startColor = Color::Cyan();
    trail->endColor = Color::Cyan().WithAlpha(0.0f);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 0.7f);
    EXPECT_FLOAT_EQ(trail->WidthAt(1.0f), 0.1f);
    // The argument is a fraction of the way from start to end, so halfway from alpha 1 to alpha 0
    // is 0.5.
    EXPECT_FLOAT_EQ(trail->ColorAt(0.5f).a, 0.5f);
    EXPECT_FLOAT_EQ(trail->WidthAt(2.0f), 0.1f);  // clamped
}

}  // namespace
