#pragma once

// A small run-scene fixture for the controller, enemy and audio tests: its own store
// (counting flushes), clock and analytics recorder, a fresh engine and clean statics.

#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "enemies/Warning.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/ManualClock.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/time/Time.h"
#include "run/CameraShake.h"
#include "run/GameController.h"
#include "run/Player.h"
#include "run/SessionController.h"
#include "run/SlowMotionDeath.h"
#include "run/SpawnController.h"
#include "screens/BackgroundAudio.h"

#include <gtest/gtest.h>

#include <memory>

namespace dashfall::testing {

/// A memory store that counts its flushes.
class CountingStore : public engine::MemoryStore {
public:
    void Flush() override { ++flushes; }
    int flushes = 0;
};

inline void ResetControllerStatics() {
    GameController::ResetStatics();
    SpawnController::ResetStatics();
    SessionController::ResetStatics();
    CameraShake::ResetStatics();
    SlowMotionDeath::ResetStatics();
    BackgroundAudio::ResetStatics();
    GenericObjectPooling::ResetStatics();
    EnemyBase::ResetStatics();
    Warning::ResetStatics();
    Player::instance = nullptr;
}

class ControllerTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        store.Clear();
        store.flushes = 0;
        events.Clear();
        clock.SetUtcNowTicks(engine::ManualClock::kDefaultStartTicks);
        engine::Services::Reset();
        engine::Services::InstallStore(&store);
        engine::Services::InstallClock(&clock);
        engine::Services::InstallAnalytics(&events);
        engine::Services::InstallDefaults();
        ResetControllerStatics();
        // The same generator state for every test, whatever ran before it.
        engine::Random::InitState(1);
        engine::SceneManager::SetSceneList({engine::SceneEntry{"test", nullptr}});
        m_Engine = std::make_unique<engine::Engine>();
        m_Engine->LoadFirstScene(0);
    }

    void TearDown() override {
        m_Engine.reset();
        ResetControllerStatics();
        engine::Services::Reset();
    }

    engine::Scene& scene() { return *m_Engine->ActiveScene(); }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_Engine->Tick(1.0 / 60.0);
        }
    }
    /// Frames until a real-time span has passed (frames of 1/60 s).
    void TickSeconds(double seconds) { Tick(static_cast<int>(seconds * 60.0 + 0.5)); }

    CountingStore store;
    engine::ManualClock clock;
    engine::RecordingAnalytics events;

private:
    std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace dashfall::testing
