/*
 * Checks the two start cues, from the calls to Ready and Go through to the clip on the audio
 * source. SetUp registers two short clips in the audio library and puts a source and the ReadyGo
 * component on one object. The tests then call the cues, with or without a first frame before
 * them, and read which clip plays.
 */
#include "screens/ReadyGo.h"

#include "../toolkit/AdmobTestScene.h"
#include "platform/audio/AudioSource.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

class ReadyGoTest : public testing::AdmobTestScene {
protected:
    void SetUp() override {
        AdmobTestScene::SetUp();
        for (const char* name : {"test_ready", "test_go"}) {
            engine::AudioSource::Library().Add(
                engine::AudioClip::Create(name, 1, std::vector<float>(4410, 0.1f)));
        }
        engine::GameObject& banner = scene().CreateObject("ReadyGo");
        audio = &banner.AddComponent<engine::AudioSource>();
        cues = &banner.AddComponent<ReadyGo>();
        cues->m_Ready = "test_ready";
        cues->m_Go = "test_go";
    }
    std::string Playing() const {
        // An empty string means silence: either nothing is playing or the source has no clip.
        return audio->IsPlaying() && audio->Clip() ? audio->Clip()->Name() : "";
    }

    engine::AudioSource* audio = nullptr;
    ReadyGo* cues = nullptr;
};

TEST_F(ReadyGoTest, TheOwnSourceIsFoundOnTheFirstFrame) {
    EXPECT_EQ(cues->m_Audio, nullptr);
    Tick();
    EXPECT_EQ(cues->m_Audio, audio);
}

TEST_F(ReadyGoTest, ReadyAndGoPlayTheirCuesUnlessSoundIsOff) {
    struct Case {
        int sound;  // -1: no key
        std::string afterReady, afterGo;
    };
    const std::vector<Case> cases = {
        {-1, "test_ready", "test_go"}, {1, "test_ready", "test_go"}, {0, "", ""}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // The -1 case leaves the key out, which must sound like 1: a missing setting means sound
        // on.
        if (c.sound >= 0) {
            store.SetInt("Sound", c.sound);
        }
        Tick();
        cues->Ready();
        EXPECT_EQ(Playing(), c.afterReady) << c.sound;
        cues->Go();
        EXPECT_EQ(Playing(), c.afterGo) << c.sound;
    }
}

TEST_F(ReadyGoTest, AnAnimationEventBeforeTheFirstFrameStillSounds) {
    // No Tick comes first, so m_Audio has not been filled by the first frame and Ready must still
    // reach the source.
    cues->Ready();
    EXPECT_EQ(Playing(), "test_ready");
}

}  // namespace
}  // namespace dashfall
