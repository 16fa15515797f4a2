/*
 * Checks that an AudioListener in a scene governs whether its mixer is heard. The fixture plays
 * one endless clip through the mixer, and the tests read single frames of the mix while the
 * listener is switched off, switched on or destroyed with its scene.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Voice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

class AudioListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer.Add(voice);
        // Each sample is 0.5 and the clip loops, so the result does not depend on where the voice
        // has got to.
        voice.SetClip(AudioClip::Create("constant", 1, std::vector<float>(4096, 0.5f)));
        voice.SetLoop(true);
        voice.Play();
        scene = std::make_unique<Scene>("test", 0);
        scene->Build([&] {
            ears = &scene->CreateObject("Main Camera").AddComponent<AudioListener>();
            ears->mixer = &mixer;
        });
    }

    float Left() {
        // Starts away from zero, so a silent result proves that Mix wrote the silence.
        float stereo[2] = {1.0f, 1.0f};
        mixer.Mix(stereo, 1);
        return stereo[0];
    }

    // Declared before the scene and so destroyed after it: the listener holds a pointer to this
    // mixer.
    Mixer mixer;
    Voice voice;
    std::unique_ptr<Scene> scene;
    AudioListener* ears = nullptr;
};

TEST_F(AudioListenerTest, SwitchedOffItSilencesTheMixAndTheVoicesPlayOn) {
    EXPECT_FLOAT_EQ(Left(), 0.5f);
    ears->SetEnabled(false);
    EXPECT_TRUE(mixer.Muted());
    EXPECT_FLOAT_EQ(Left(), 0.0f);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_FLOAT_EQ(mixer.MasterVolume(), 1.0f) << "the master volume is the player's, untouched";
    ears->SetEnabled(true);
    EXPECT_FLOAT_EQ(Left(), 0.5f);
}

TEST_F(AudioListenerTest, AScenePastWithItsListenerOffLeavesTheNextSceneHeard) {
    ears->SetEnabled(false);
    ASSERT_TRUE(mixer.Muted());
    // Destroys the listener while it is off; ears must not be used from here on.
    scene.reset();
    EXPECT_FALSE(mixer.Muted());
    EXPECT_FLOAT_EQ(Left(), 0.5f);
}

}  // namespace
}  // namespace engine
