// The desktop's audio device with SDL's dummy driver, which pulls the mix like a sound
// card would: clips made on its baking thread, and a clip played before they are done.
#include "platform/sdl/SdlAudioDevice.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/audio/Voice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace client_test {
namespace {

using namespace engine;

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (std::string_view name :
             {ClipNames::kButtonClick, ClipNames::kDash, ClipNames::kEnemyExplosion,
              ClipNames::kGameOver, ClipNames::kMenuTheme, ClipNames::kMainTheme}) {
            library.Add(Synth::Deferred(name));
        }
        if (!device.Open()) {
            GTEST_SKIP() << "SDL's dummy audio driver is not available";
        }
    }

    // Waits for the baking thread (not a timing check: the limit only stops a hang).
    bool WaitForBaking() {
        for (int i = 0; i < 3000 && !device.BakingDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return device.BakingDone();
    }

    AudioClipLibrary library;
    Mixer mixer;
    SdlAudioDevice device{mixer};
};

TEST_F(SdlAudioDeviceTest, BakesEveryClipWhileTheGamePlaysOneAskedForEarly) {
    EXPECT_TRUE(mixer.DeviceActive());
    Voice voice;
    mixer.Add(voice);
    ASSERT_TRUE(device.BakeInBackground(library));
    EXPECT_FALSE(device.BakeInBackground(library)) << "one baking thread per opening";
    // The longest clip, baked last: the game thread makes it (or waits for it) itself.
    const auto theme = library.Get(ClipNames::kMainTheme);
    voice.SetClip(theme);
    voice.SetLoop(true);
    voice.Play();
    EXPECT_TRUE(theme->Ready());
    ASSERT_TRUE(WaitForBaking());
    for (const auto& clip : library.Clips()) {
        EXPECT_TRUE(clip->Ready()) << clip->Name();
    }
    EXPECT_TRUE(voice.IsPlaying());
    device.Close();
    EXPECT_FALSE(mixer.DeviceActive());
}

TEST_F(SdlAudioDeviceTest, ClosingStopsTheBakingThreadAndAClosedDeviceDoesNotBake) {
    ASSERT_TRUE(device.BakeInBackground(library));
    device.Close();  // joins the thread, whatever clip it was making
    EXPECT_FALSE(device.BakeInBackground(library));
    ASSERT_TRUE(device.Open());
    // A new opening bakes what is left.
    ASSERT_TRUE(device.BakeInBackground(library));
    ASSERT_TRUE(WaitForBaking());
    for (const auto& clip : library.Clips()) {
        EXPECT_TRUE(clip->Ready()) << clip->Name();
    }
}

}  // namespace
}  // namespace client_test
