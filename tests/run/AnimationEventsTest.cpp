/*
 * Calls the animation event handlers directly and checks their effects: hiding the effect, letting
 * the spawner spawn, and playing a sound if the setting allows. The fixture puts the handlers and
 * an audio source on one object.
 */
#include "run/AnimationEvents.h"

#include "ControllerTestScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

namespace dashfall {
namespace {

using testing::ControllerTestScene;

class AnimationEventsTest : public ControllerTestScene {
protected:
    void SetUp() override {
        ControllerTestScene::SetUp();
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("effect");
            events_ = &o.AddComponent<AnimationEvents>();
            audio = &o.AddComponent<engine::AudioSource>();
        });
        // Silent samples are enough, since the tests look at IsPlaying() and not at the sound.
        audio->SetClip(engine::AudioClip::Create("blip", 1, std::vector<float>(4410, 0.0f)));
        Tick();
    }
    AnimationEvents* events_ = nullptr;
    engine::AudioSource* audio = nullptr;
};

TEST_F(AnimationEventsTest, DisableWhenFinishReturnsThePooledEffect) {
    events_->DisableWhenFinish();
    EXPECT_FALSE(events_->gameObject().ActiveSelf());
}

TEST_F(AnimationEventsTest, StartSpawnLetsTheSpawnerSpawn) {
    // The flag is static and starts out false here, so that a true afterwards can only come from
    // StartSpawn.
    SpawnController::CanSpawn = false;
    events_->StartSpawn();
    EXPECT_TRUE(SpawnController::CanSpawn);
}

TEST_F(AnimationEventsTest, PlaySoundHonoursTheSoundSetting) {
    struct Row {
        const char* what;
        int sound;  // -1: no key
        bool plays;
    };
    const std::vector<Row> table = {{"no key: sound on", -1, true},
                                    {"on", 1, true},
                                    {"off", 0, false},
                                    {"2 counts as on", 2, true}};
    for (const Row& r : table) {
        // Rows share one source; without this stop, the sound from the "on" row would still be
        // playing when "off" is checked.
        audio->Stop();
        if (r.sound < 0) {
            store.DeleteKey("Sound");
        } else {
            store.SetInt("Sound", r.sound);
        }
        events_->PlaySound();
        EXPECT_EQ(audio->IsPlaying(), r.plays) << r.what;
    }
}

}  // namespace
}  // namespace dashfall
