/*
 * Checks how the saved "Sound" and "Music" settings travel between the store and the mute flags of
 * the audio sources. The controller is built with its source lists filled, its first frame applies
 * the stored settings and writes them back, and the toggles then change sources and store
 * together. The static mute tests need no controller and read the store directly. Flush counts are
 * compared as well, since a setting has to be flushed as soon as it is written.
 */
#include "screens/AudioController.h"

#include "../run/ControllerTestScene.h"
#include "platform/audio/AudioSource.h"

#include <vector>

namespace dashfall {
namespace {

using testing::ControllerTestScene;

class AudioControllerTest : public ControllerTestScene {
protected:
    /// Builds the controller with two effect sources, one music source and a gap in each
    /// list; its first frame runs on the next tick.
    void Build() {
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("audio");
            controller = &o.AddComponent<AudioController>();
            for (auto*& s : effects) {
                s = &scene().CreateObject("sfx").AddComponent<engine::AudioSource>();
            }
            music = &scene().CreateObject("music").AddComponent<engine::AudioSource>();
            // The null entries sit first in one list and in the middle of the other, so a loop
            // that stopped at a gap would leave a later source unmuted and fail the checks.
            controller->m_SoundEmmiterObjects = {effects[0], nullptr, effects[1]};
            controller->m_MusicEmmiterObjects = {nullptr, music};
        });
    }

    AudioController* controller = nullptr;
    engine::AudioSource* effects[2] = {nullptr, nullptr};
    engine::AudioSource* music = nullptr;
};

TEST_F(AudioControllerTest, TheMuteTestsReadTheSavedSettings) {
    struct Row {
        int stored;  // -1: no key
        bool muted;
    };
    // Only a stored 0 means muted. A missing key, a 2 and a negative number all count as on.
    const std::vector<Row> table = {{-1, false}, {1, false}, {0, true}, {2, false}, {-3, false}};
    for (const Row& r : table) {
        // Of the negative rows, -1 stands for a missing key and -3 is a real value to be stored,
        // so -3 has to go to the other branch.
        if (r.stored < 0 && r.stored != -3) {
            store.DeleteKey("Sound");
            store.DeleteKey("Music");
        } else {
            store.SetInt("Sound", r.stored);
            store.SetInt("Music", r.stored);
        }
        EXPECT_EQ(AudioController::IsSoundMute(), r.muted) << r.stored;
        EXPECT_EQ(AudioController::IsMusicMute(), r.muted) << r.stored;
    }
    EXPECT_EQ(AudioController::SOUND.Name(), "Sound");
    EXPECT_EQ(AudioController::MUSIC.Name(), "Music");
}

TEST_F(AudioControllerTest, TheFirstFrameReappliesAndResavesTheSettings) {
    struct Case {
        int sound, music;  // -1: no key
        bool soundMuted, musicMuted;
        int savedSound, savedMusic;
    };
    const std::vector<Case> cases = {
        {-1, -1, false, false, 1, 1},
        {0, 1, true, false, 0, 1},
        {1, 0, false, true, 1, 0},
        {2, 0, false, true, 1, 0},  // 2 counts as on and is saved back as 1
    };
    for (const Case& c : cases) {
        // The fixture is restarted by hand for each case, because the settings are applied in a
        // controller's first frame and the expected two flushes are counted from a fresh start.
        TearDown();
        SetUp();
        if (c.sound >= 0) {
            store.SetInt("Sound", c.sound);
        }
        if (c.music >= 0) {
            store.SetInt("Music", c.music);
        }
        Build();
        Tick();
        EXPECT_EQ(effects[0]->Mute(), c.soundMuted);
        EXPECT_EQ(effects[1]->Mute(), c.soundMuted);
        EXPECT_EQ(music->Mute(), c.musicMuted);
        // The fallback of -9 matches no expected value, so a key that was never written fails the
        // check instead of passing by chance.
        EXPECT_EQ(store.GetInt("Sound", -9), c.savedSound);
        EXPECT_EQ(store.GetInt("Music", -9), c.savedMusic);
        EXPECT_EQ(store.flushes, 2) << "each setting is flushed as it is written";
    }
}

TEST_F(AudioControllerTest, EachToggleMutesItsSourcesSavesAndFlushes) {
    Build();
    Tick();
    // The first frame has already flushed its own writes, so the toggles are counted from here.
    const int before = store.flushes;
    struct Step {
        void (AudioController::*toggle)();
        const char* key;
        int saved;
        bool effectsMuted, musicMuted;
    };
    // The steps run in order on one controller, and each row holds the state left by all steps so
    // far. After the second, effects are still muted from the first; the third frees them while
    // the music stays muted.
    const std::vector<Step> steps = {
        {&AudioController::TurnOffSounds, "Sound", 0, true, false},
        {&AudioController::TurnOffMusic, "Music", 0, true, true},
        {&AudioController::TurnOnSounds, "Sound", 1, false, true},
        {&AudioController::TurnOnMusic, "Music", 1, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        (controller->*s.toggle)();
        EXPECT_EQ(store.GetInt(s.key, -9), s.saved) << i;
        // One flush per toggle: at i = 2 three toggles have run, so the count is before + 3.
        EXPECT_EQ(store.flushes, before + static_cast<int>(i) + 1) << i;
        EXPECT_EQ(effects[0]->Mute(), s.effectsMuted) << i;
        EXPECT_EQ(effects[1]->Mute(), s.effectsMuted) << i;
        EXPECT_EQ(music->Mute(), s.musicMuted) << i;
    }
}

}  // namespace
}  // namespace dashfall
