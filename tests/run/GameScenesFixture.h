#pragma once

// The game's own scenes built from the data folder of the source tree, with a memory
// store, a settable clock and an analytics recorder, and clean statics around each test.

#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "enemies/Warning.h"
#include "menu/LoadingScreen.h"
#include "menu/MainMenu.h"
#include "menu/UpgradeSlot.h"
#include "menu/UpgradesController.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/services/ManualClock.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "run/BackgroundChanger.h"
#include "run/CameraShake.h"
#include "run/CheckpointConfirmationPopUp.h"
#include "run/GameController.h"
#include "run/GameData.h"
#include "run/Player.h"
#include "run/SceneList.h"
#include "run/SessionController.h"
#include "run/SlowMotionDeath.h"
#include "run/SpawnController.h"
#include "screens/BackgroundAudio.h"
#include "screens/ShieldButton.h"
#include "screens/SuccessMessage.h"
#include "screens/UIController.h"
#include "tests/support/EditedDataFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace dashfall::testing {

/// Reads a data file of the source tree's data folder.
inline std::optional<std::string> ReadDataFile(const std::string& relativePath) {
    return testsupport::ReadSourceDataFile(relativePath);
}

inline void ResetGameStatics() {
    GameController::ResetStatics();
    SpawnController::ResetStatics();
    SessionController::ResetStatics();
    CameraShake::ResetStatics();
    SlowMotionDeath::ResetStatics();
    BackgroundAudio::ResetStatics();
    GenericObjectPooling::ResetStatics();
    EnemyBase::ResetStatics();
    Player::ResetStatics();
    ShieldButton::ResetStatics();
    UIController::ResetStatics();
    MainMenu::ResetStatics();
    UpgradeSlot::ResetStatics();
    UpgradesController::ResetStatics();
    CheckpointConfirmationPopUp::ResetStatics();
    LoadingScreen::ResetStatics();
    SuccessMessage::ResetStatics();
    BackgroundChanger::ResetStatics();
    Warning::ResetStatics();
    engine::Mixer::Main().SetMuted(false);
    engine::Time::SetTimeScale(1.0f);
}

class GameScenesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataLoadResult loaded = GameData::Load(ReadDataFile);
        ASSERT_TRUE(loaded.data) << loaded.error;
        data = std::move(*loaded.data);
        store.Clear();
        events.Clear();
        engine::Services::Reset();
        engine::Services::InstallStore(&store);
        engine::Services::InstallClock(&clock);
        engine::Services::InstallAnalytics(&events);
        engine::Services::InstallDefaults();
        ResetGameStatics();
        // The scenes draw from the game's generator (rock drops, enemy aims): the same
        // start for every test, whatever ran before it.
        engine::Random::InitState(kSeed);
        InstallSceneList(data);
    }

    void TearDown() override {
        m_Engine.reset();
        ResetGameStatics();
        engine::Services::Reset();
    }

    /// A fresh engine with the scene at that position of the list loaded.
    void Open(int buildIndex) {
        m_Engine.reset();
        m_Engine = std::make_unique<engine::Engine>();
        m_Engine->LoadFirstScene(buildIndex);
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_Engine->Tick(1.0 / 60.0);
        }
    }

    engine::Engine& Engine() { return *m_Engine; }
    engine::Scene& ActiveScene() { return *m_Engine->ActiveScene(); }

    /// The text of the label object with that name in the active scene.
    std::string LabelText(const std::string& name) {
        for (const auto& object : ActiveScene().Objects()) {
            if (object->name == name) {
                if (auto* text = object->GetComponent<engine::Text>()) {
                    return text->text;
                }
            }
        }
        ADD_FAILURE() << "no label named " << name;
        return {};
    }

    engine::GameObject* ObjectNamed(const std::string& name) {
        for (const auto& object : ActiveScene().Objects()) {
            if (object->name == name && !object->IsDestroyed()) {
                return object.get();
            }
        }
        return nullptr;
    }

    static constexpr std::uint64_t kSeed = 20240611;

    GameData data;
    engine::MemoryStore store;
    engine::ManualClock clock;
    engine::RecordingAnalytics events;

private:
    std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace dashfall::testing
