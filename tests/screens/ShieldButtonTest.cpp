/*
 * Checks the button that trades a watched video for a shield: its look, the saved HaveShield key,
 * the static flag and the reward handler. Build wires an ad initializer, a placement and the
 * button. The tests then load, open, reward and close the offline video by hand and tick frames to
 * let the game react. A reward reaches the button only on a later Tick, so expectations on the
 * shield come after one.
 */
#include "screens/ShieldButton.h"

#include "../toolkit/AdmobTestScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

using VideoType = RewardedVideoWrapper::VideoType;

class ShieldButtonTest : public testing::AdmobTestScene {
protected:
    void SetUp() override {
        AdmobTestScene::SetUp();
        // The fanfare is looked up by name, so the clip must be in the library before a reward can
        // play it.
        engine::AudioSource::Library().Add(
            engine::AudioClip::Create("test_fanfare", 1, std::vector<float>(4410, 0.1f)));
    }

    /// The SDK, a SHIELD placement that has asked for its first video, and the button
    /// (its hooks run once everything is set, as a scene's would).
    void Build(bool buttonActive = true) {
        AddInitializer();
        shieldVideo = &AddPlacement("shield");
        AddPurposes({{VideoType::SHIELD, shieldVideo}});
        // One frame for the initializer and the placement to start, so the placement has asked for
        // its video before the button exists.
        Tick();
        scene().Build([&] {
            engine::GameObject& object = scene().CreateObject("ShieldButton");
            border = &object.AddComponent<engine::Image>();
            audio = &object.AddComponent<engine::AudioSource>();
            icon = &scene().CreateObject("Icon", &object);
            iconOn = &scene().CreateObject("IconShieldOn", &object);
            videoIcon = &scene().CreateObject("VideoIcon", &object).AddComponent<engine::Image>();
            button = &object.AddComponent<ShieldButton>();
            button->m_Audio = audio;
            button->m_GetShieldFunfare = "test_fanfare";
            button->m_Icon = icon;
            button->m_IconShieldOn = iconOn;
            button->m_BorderLockSprite = "border_lock";
            button->m_BorderUnlockSprite = "border_unlock";
            button->m_VideoIcon = videoIcon;
            button->m_VideoIconLockSprite = "video_lock";
            button->m_VideoIconUnlockSprite = "video_unlock";
            button->m_ShieldButtonImage = border;
            // With false the button's enable step is held back, so a test can load the video or
            // save a key first and then activate the button itself.
            object.SetActive(buttonActive);
        });
    }

    // Everything a state changes, compared as one value, so a test also notices a part that
    // changed when it should not have.
    struct Look {
        std::string border;
        std::string videoIcon;
        bool icon;
        bool iconOn;
        bool haveShield;
        bool operator==(const Look&) const = default;
    };
    Look Seen() const {
        return {border->sprite, videoIcon->sprite, icon->ActiveSelf(), iconOn->ActiveSelf(),
                ShieldButton::HaveShield};
    }
    static Look Unlocked() { return {"border_unlock", "video_unlock", true, false, false}; }
    // The video icon is a parameter because owning a shield leaves that sprite as it was: empty,
    // video_lock or video_unlock, depending on what happened before.
    static Look ShieldOwned(std::string videoIcon) {
        return {"border_lock", std::move(videoIcon), false, true, true};
    }

    /// The viewer watches the shield video to its end.
    void WatchShieldVideo() {
        Offline().SimulateOpening();
        Offline().SimulateRewarded();
        Offline().SimulateClosed();
        Tick();
    }

    Placement* shieldVideo = nullptr;
    ShieldButton* button = nullptr;
    engine::Image* border = nullptr;
    engine::Image* videoIcon = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::GameObject* icon = nullptr;
    engine::GameObject* iconOn = nullptr;
};

TEST_F(ShieldButtonTest, EnabledWithASavedShieldItShowsTheShieldLockedEvenWithAVideoReady) {
    store.SetInt("HaveShield", 1);
    Build(false);
    Offline().SimulateLoaded();
    button->gameObject().SetActive(true);
    // The video icon's sprite is still empty: with a saved shield the button sets the border and
    // icons but leaves this one alone.
    EXPECT_EQ(Seen(), ShieldOwned(""));
    Tick(3);
    EXPECT_EQ(Seen(), ShieldOwned("")) << "no waiting for a video while the shield is owned";
}

TEST_F(ShieldButtonTest, EnabledWithoutShieldOrVideoItWaitsAndUnlocksInTheFrameTheVideoIsReady) {
    // The saved key decides on enabling, and the static flag is overwritten with it.
    ShieldButton::HaveShield = true;  // a stale flag: the saved key says no shield
    Build();
    EXPECT_EQ(Seen(), (Look{"border_lock", "video_lock", true, false, false}));
    Tick(10);
    EXPECT_EQ(Seen(), (Look{"border_lock", "video_lock", true, false, false}));
    Offline().SimulateLoaded();
    Tick();
    EXPECT_EQ(Seen(), Unlocked());
}

TEST_F(ShieldButtonTest, EnabledWithAVideoReadyItIsUnlockedAtOnce) {
    struct Case {
        int saved;  // -1: no key
        bool unlocked;
    };
    // Exactly 1 means owned. A missing key, 0 and even 2 all count as no shield.
    for (const Case& c : std::vector<Case>{{-1, true}, {0, true}, {2, true}, {1, false}}) {
        TearDown();
        SetUp();
        if (c.saved >= 0) {
            store.SetInt("HaveShield", c.saved);
        }
        Build(false);
        Offline().SimulateLoaded();
        button->gameObject().SetActive(true);
        EXPECT_EQ(Seen() == Unlocked(), c.unlocked) << c.saved;
    }
}

TEST_F(ShieldButtonTest, AWatchedVideoGrantsTheShieldOnceAndForTheNextRun) {
    Build();
    Offline().SimulateLoaded();
    Tick();
    button->AD_GetShieldButton();
    EXPECT_EQ(Offline().showsWithVideo, 1);
    // The handler is attached by the press, not when the button is built.
    EXPECT_TRUE(shieldVideo->OnAdRewarded.Contains<&ShieldButton::GetShield>(button));
    Offline().SimulateOpening();
    Offline().SimulateRewarded();
    // The SDK reports the reward twice before the game loop runs. The single event and log line
    // below show that it is granted once.
    Offline().SimulateRewarded();
    EXPECT_FALSE(ShieldButton::HaveShield) << "the reward waits for the game loop";
    Tick();
    EXPECT_EQ(Seen(), ShieldOwned("video_unlock"));
    EXPECT_EQ(store.GetInt("HaveShield", -1), 1);
    // The handler detaches itself when it grants the shield, which is what stops the second
    // reward.
    EXPECT_FALSE(shieldVideo->OnAdRewarded.Contains<&ShieldButton::GetShield>(button));
    EXPECT_EQ(events.CountDesign("upgrade:shield"), 1u);
    EXPECT_EQ(LogCount("LockButton called"), 1u);
    ASSERT_NE(audio->Clip(), nullptr);
    EXPECT_EQ(audio->Clip()->Name(), "test_fanfare");
    EXPECT_TRUE(audio->IsPlaying());
    // Closing after the reward must not grant or report anything more.
    Offline().SimulateClosed();
    Tick(3);
    EXPECT_EQ(events.CountDesign("upgrade:shield"), 1u);
}

TEST_F(ShieldButtonTest, WithSoundOffTheShieldComesWithoutFanfare) {
    store.SetInt("Sound", 0);
    Build();
    Offline().SimulateLoaded();
    button->AD_GetShieldButton();
    WatchShieldVideo();
    EXPECT_TRUE(ShieldButton::HaveShield);
    EXPECT_FALSE(audio->IsPlaying());
}

TEST_F(ShieldButtonTest, PressingWithoutAReadyVideoOrWithAShieldOwnedDoesNothing) {
    Build();
    // No video is loaded yet, so the press neither shows one nor leaves a handler behind.
    button->AD_GetShieldButton();
    EXPECT_EQ(Offline().showCalls, 0);
    EXPECT_FALSE(shieldVideo->OnAdRewarded.HasListeners());

    Offline().SimulateLoaded();
    button->AD_GetShieldButton();
    WatchShieldVideo();
    ASSERT_TRUE(ShieldButton::HaveShield);
    // A new video is ready here, so only the owned shield can stop the second press.
    Offline().SimulateLoaded();
    button->AD_GetShieldButton();
    EXPECT_EQ(Offline().showCalls, 1) << "no second shield, so no second video";
}

TEST_F(ShieldButtonTest, AVideoClosedWithoutRewardLeavesTheButtonAndTheHandlerForALaterReward) {
    Build();
    Offline().SimulateLoaded();
    Tick();
    button->AD_GetShieldButton();
    Offline().SimulateOpening();
    Offline().SimulateClosed();
    Tick(3);
    EXPECT_FALSE(ShieldButton::HaveShield);
    EXPECT_EQ(border->sprite, "border_unlock");
    // The handler stays attached after a video closed without a reward, so a later reward still
    // counts.
    EXPECT_TRUE(shieldVideo->OnAdRewarded.Contains<&ShieldButton::GetShield>(button));

    // Offered again and pressed again: still one handler, one shield, one event.
    Offline().SimulateLoaded();
    button->AD_GetShieldButton();
    // The second press must not add the handler again. Two handlers would run the grant twice for
    // one video.
    EXPECT_EQ(shieldVideo->OnAdRewarded.Count(), 1u);
    WatchShieldVideo();
    EXPECT_TRUE(ShieldButton::HaveShield);
    EXPECT_EQ(events.CountDesign("upgrade:shield"), 1u);
}

TEST_F(ShieldButtonTest, APressInTheFrameTheVideoBecameReadyKeepsTheShieldLocked) {
    Build();
    Offline().SimulateLoaded();
    button->AD_GetShieldButton();  // before the button's wait has seen the video
    WatchShieldVideo();
    ASSERT_TRUE(ShieldButton::HaveShield);
    Offline().SimulateLoaded();
    Tick(3);
    // The icon still reads video_lock, since the waiting step never unlocked it. Once the shield
    // is owned, another loaded video must not unlock the button either.
    EXPECT_EQ(Seen(), ShieldOwned("video_lock"));
}

TEST_F(ShieldButtonTest, ARewardThatComesWhileTheButtonIsHiddenStillGrantsTheShield) {
    Build();
    Offline().SimulateLoaded();
    Tick();
    button->AD_GetShieldButton();
    // An inactive button still receives the reward, because the handler belongs to the placement's
    // event and not to the button's frame updates.
    button->gameObject().SetActive(false);
    WatchShieldVideo();
    EXPECT_TRUE(ShieldButton::HaveShield);
    EXPECT_EQ(store.GetInt("HaveShield", -1), 1);
    button->gameObject().SetActive(true);
    // The look is brought up to date on enabling. The video icon was unlocked before the press and
    // keeps that sprite.
    EXPECT_EQ(Seen(), ShieldOwned("video_unlock"));
}

TEST_F(ShieldButtonTest, ADestroyedButtonIsNoLongerCalledByTheVideo) {
    Build();
    Offline().SimulateLoaded();
    button->AD_GetShieldButton();
    scene().Destroy(button->gameObject());
    // The destroyed object is gone after this frame and has removed its handler. Otherwise the
    // video would call a button that no longer exists.
    Tick();
    EXPECT_FALSE(shieldVideo->OnAdRewarded.HasListeners());
    WatchShieldVideo();
    EXPECT_FALSE(ShieldButton::HaveShield);
}

TEST_F(ShieldButtonTest, UnlockAndLockSetTheLookAndTheFlag) {
    Build();
    button->LockButton();
    EXPECT_EQ(Seen(), ShieldOwned("video_lock"));
    button->UnlockButton();
    // UnlockButton restores the border, the icons and the flag but not the video icon, so that one
    // keeps the sprite it got while waiting.
    EXPECT_EQ(Seen(), (Look{"border_unlock", "video_lock", true, false, false}));
}

}  // namespace
}  // namespace dashfall
