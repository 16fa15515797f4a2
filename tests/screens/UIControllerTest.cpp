/*
 * Drives the run scene's interface from the first frame through the HUD, hit feedback and pause to
 * the offers after a death, the final screen and its exits. StartRun gives each case a fresh scene
 * and store. The tests then write the static game state, load or close the shared video, kill the
 * player and press buttons by name, and read panels, labels, saved keys and recorded events. Video
 * readiness has to be set before the death or press that looks at it. Each scene load makes a new
 * UIController, so its instance must be read again afterwards.
 */
#include "tests/run/GameScenesFixture.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/OfflineAdvertising.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "run/BonusTier.h"
#include "run/GameController.h"
#include "run/SaturatingInt32.h"
#include "run/SaveKeys.h"
#include "run/Tutorial.h"
#include "run/WaveData.h"
#include "run/WaveSpotsScriptable.h"
#include "run/prefabs/PlayerPrefab.h"
#include "run/prefabs/RunInterface.h"
#include "run/prefabs/UiKit.h"
#include "screens/RewardedVideoController.h"
#include "toolkit/Admob/AdmobInitializer.h"
#include "toolkit/Admob/AdmobRewardedVideo.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

using RunEnd = UIController::RunEnd;
using Talbrook::Admob::AdmobInitializer;
using Talbrook::Admob::AdmobRewardedVideo;
using VideoType = RewardedVideoWrapper::VideoType;

/// The run scene with two rewarded-video placements (continue and double Data) on the
/// local ad service, whose one shared video the tests load, reward and close by hand.
class UIControllerTest : public GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        // Services and scene list must both be set up before StartRun at the end opens the run
        // scene, because that scene's build adds the ad objects.
        engine::Services::InstallAds(&ads);
        // Every run scene, reloads included, gets the placements.
        std::vector<engine::SceneEntry> scenes = SceneList::Make(data);
        // The original build function is copied out before its entry is replaced, and the new one
        // captures it by value because this local ends with SetUp.
        auto buildRun = scenes[SceneList::kRun].build;
        scenes[SceneList::kRun].build = [buildRun](engine::Scene& scene) {
            buildRun(scene);
            AddPlacements(scene);
        };
        engine::SceneManager::SetSceneList(scenes);
        StartRun();
    }

    void TearDown() override {
        GameScenesFixture::TearDown();
        AdmobInitializer::ResetStatics();
        RewardedVideoController::ResetInstance();
    }

    static void AddPlacements(engine::Scene& scene) {
        // One Build call wraps the whole wiring, so aliases, app id and the purpose list are set
        // before the components start.
        scene.Build([&] {
            engine::GameObject& root = scene.CreateObject("Ads");
            root.AddComponent<AdmobInitializer>().m_AppID.m_Android = "test-app";
            auto& continueVideo =
                scene.CreateObject("ContinueVideo", &root).AddComponent<AdmobRewardedVideo>();
            continueVideo.m_Alias = "continue";
            auto& doubleVideo =
                scene.CreateObject("DoubleVideo", &root).AddComponent<AdmobRewardedVideo>();
            doubleVideo.m_Alias = "double";
            auto& controller =
                scene.CreateObject("RewardedVideos", &root).AddComponent<RewardedVideoController>();
            // The first entry pays for a continue and the second for doubled Data. Both draw on
            // the one shared video.
            controller.m_RewardedVideos = {{VideoType::EXTRA_LIFE, &continueVideo},
                                           {VideoType::CURRENCY, &doubleVideo}};
        });
    }

    /// A fresh run scene past its first frame, with a fresh store and recorder; the wave
    /// routine is stopped so that only the tests end runs.
    void StartRun(std::int32_t savedData = 0) {
        // Statics survive a scene change, so a second StartRun within one test would otherwise
        // begin with the last run's wave, balance or controllers.
        ResetGameStatics();
        AdmobInitializer::ResetStatics();
        RewardedVideoController::ResetInstance();
        store.Clear();
        events.Clear();
        // A video left loaded by the case before would turn the next death into a video offer.
        SetVideoReady(false);
        // These two writes come after the store was cleared and before the scene opens, since the
        // first frame reads the saved balance.
        SaveKeys::Tutorial.Set(false);
        store.SetInt("DataCurrency", savedData);
        Open(SceneList::kRun);
        Tick(2);
        ASSERT_NE(UIController::instance, nullptr);
        ASSERT_NE(Player::instance, nullptr);
        ASSERT_NE(SpawnController::instance, nullptr);
        // The interface stays live while no waves arrive, so time can pass without enemies
        // changing life, Data or the wave index.
        SpawnController::instance->StopAllCoroutines();
        // Together with the two frames above this makes 212 frames, the length of the ready and go
        // sequence. The player can move from here on.
        TickSeconds(3.5f);
    }

    // Adding 0.5 rounds to the nearest frame, so a product slightly below a whole number does not
    // lose one. 3.5 s gives 210 frames.
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Closing applies only to a loaded video, so asking for "not ready" twice is harmless.
    void SetVideoReady(bool ready) {
        if (ready) {
            ads.Video().SimulateLoaded();
        } else if (ads.Video().IsLoaded()) {
            ads.Video().SimulateClosed();
        }
    }

    void Press(const std::string& button) {
        Engine().InputRaw().PressButton(button);
        Tick(1);
    }

    /// A lethal hit, once the machine takes hits again (after a revive's protection).
    void Die() {
        Player& player = *Player::instance;
        // The cap of 3000 frames is 50 s, and the assertion below reports a player who is still
        // protected by then.
        for (int i = 0; i < 3000 && !player.m_CanTakeDamage; ++i) {
            Tick(1);
        }
        ASSERT_TRUE(player.m_CanTakeDamage);
        // No frame is ticked after the hit, so callers can check what happens within the frame of
        // the death.
        player.TakeDamage(1.0e6f);
    }

    /// The SDK plays the shown video through and pays for it.
    void WatchShownVideo(int rewards = 1) {
        ads.Video().SimulateOpening();
        // More than one reward stands for an SDK that pays twice for one showing.
        for (int i = 0; i < rewards; ++i) {
            ads.Video().SimulateRewarded();
        }
        Tick(2);  // the reward reaches the game at the next fixed step
        ads.Video().SimulateClosed();
        Tick(1);
    }

    /// Which end-of-run screen is up; at most one may be.
    RunEnd Shown() {
        // Read from the panels themselves, not from EndState, so that tests can hold the two
        // against each other.
        UIController& ui = *UIController::instance;
        const bool video = ui.m_ExtraLifePanel->ActiveSelf();
        const bool paid = ui.m_PaidExtraLife_Panel->ActiveSelf();
        const bool final = ui.m_GameOverCanvas_BG->ActiveSelf();
        EXPECT_LE(int{video} + int{paid} + int{final}, 1);
        // Final is looked at first, then the Data offer, then the video. With no panel up, the run
        // counts as playing, which includes the wait before an offer appears.
        return final ? RunEnd::Final
                     : (paid ? RunEnd::DataOffer : (video ? RunEnd::VideoOffer : RunEnd::Playing));
    }

    std::vector<std::string> DesignNames(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const engine::AnalyticsEvent& e : events.events) {
            // rfind with start position 0 can match only at the beginning, so this tests for the
            // prefix.
            if (e.kind == engine::AnalyticsEvent::Kind::Design && e.name.rfind(prefix, 0) == 0) {
                names.push_back(e.name);
            }
        }
        return names;
    }

    // Keeps the order of recording, which the tests rely on when they compare by index.
    std::vector<engine::AnalyticsEvent> ResourceEvents() const {
        std::vector<engine::AnalyticsEvent> found;
        for (const engine::AnalyticsEvent& e : events.events) {
            if (e.kind == engine::AnalyticsEvent::Kind::Resource) {
                found.push_back(e);
            }
        }
        return found;
    }

    // Read from the data at each call, so a test that changes the price must do so before StartRun
    // if the new scene is to use it.
    std::int32_t Price() const { return data.run.paidExtraLife.price; }

    // Services holds a pointer to this member, so each test's fixture installs its own.
    engine::OfflineAdvertising ads;
};

// ---- HUD, start, hit feedback, pause --------------------------------------------------

TEST_F(UIControllerTest, TheHudShowsWaveDataLifeAndCombo) {
    struct Case {
        // Zero-based, whereas the HUD counts from one: index 29 reads ".30".
        float wave;
        std::int32_t data;
        float life;
        std::int32_t combo;
        const char* stage;
        const char* score;
        const char* lifeText;
        const char* comboText;
    };
    // Besides ordinary values the table holds a negative balance, the largest 32-bit balance and a
    // negative life. Whole lives print without decimals: 3.0 reads "3", 2.5 reads "2.5".
    const std::vector<Case> cases = {
        {0.0f, 0, 3.0f, 0, ".1", "0", "3", ">combo.0"},
        {4.0f, 1234, 2.5f, 7, ".5", "1234", "2.5", ">combo.7"},
        {29.0f, -15, 0.0f, 120, ".30", "-15", "0", ">combo.120"},
        {1.0f, 2147483647, -1.0f, 1, ".2", "2147483647", "-1", ">combo.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        SpawnController::CurrentWave = c.wave;
        GameController::DataCurrency = c.data;
        Player::instance->SetLife(c.life);
        Player::instance->SetCurrentCombo(c.combo);
        Player::instance->counter = 0.0f;  // a fresh contact: the combo holds
        Tick(1);
        EXPECT_EQ(LabelText("StageText"), c.stage);
        EXPECT_EQ(LabelText("ScoreText"), c.score);
        EXPECT_EQ(LabelText("LifeText"), c.lifeText);
        EXPECT_EQ(LabelText("ComboText"), c.comboText);
    }
}

TEST_F(UIControllerTest, TheFirstFrameResetsThePerRunStateAndPricesFromTheData) {
    UIController& ui = *UIController::instance;
    EXPECT_EQ(ui.m_InitialPaidLifeValue, Price());
    EXPECT_EQ(ui.m_PaidExtraLifeTimes, 0);
    EXPECT_EQ(ui.m_currencyPaidDiference, 0);
    EXPECT_TRUE(ui.m_CanGetExtraLife);
    EXPECT_TRUE(ui.m_CanGetDoubleReward);
    EXPECT_EQ(ui.EndState(), RunEnd::Playing);
    EXPECT_TRUE(ui.m_HUD->ActiveInHierarchy());
    EXPECT_FALSE(ui.m_GameOverCanvas_BG->ActiveSelf());
    EXPECT_FALSE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
    EXPECT_FALSE(ui.m_ExtraLifePanel->ActiveSelf());
    EXPECT_FALSE(ui.m_PaidExtraLife_Panel->ActiveSelf());
    EXPECT_FALSE(ui.m_RevivalPanel->ActiveSelf());
    EXPECT_FALSE(ui.m_LoadingScreen->ActiveSelf());
}

TEST_F(UIControllerTest, TheStartSequenceRemembersTheSavedBalanceAndShowsReadyThenGo) {
    // The scene is opened by hand here because StartRun would tick past the very sequence under
    // test.
    ResetGameStatics();
    store.SetInt("DataCurrency", 420);
    Open(SceneList::kRun);
    // Set between opening and the first frame, so the 0 expected below can only come from that
    // frame's reset.
    SpawnController::EnemiesOnScreen = 5;
    Tick(1);
    UIController& ui = *UIController::instance;
    EXPECT_EQ(ui.m_DataCollectedPerRun_Value, 420);
    EXPECT_EQ(static_cast<int>(SpawnController::EnemiesOnScreen), 0);
    EXPECT_FALSE(SpawnController::CanSpawn);
    Tick(1);
    EXPECT_EQ(ui.m_ReadyGo->CurrentStateName(), "Ready");
    EXPECT_EQ(LabelText("ReadyGoText"), "READY");
    // 150 frames are 2.5 s and the 60 below one more second. Spawning is allowed only once the
    // banner is hidden again.
    Tick(150);
    EXPECT_EQ(ui.m_ReadyGo->CurrentStateName(), "Go");
    EXPECT_EQ(LabelText("ReadyGoText"), "GO!");
    Tick(60);
    EXPECT_EQ(ui.m_ReadyGo->CurrentStateName(), "Hidden");
    EXPECT_TRUE(SpawnController::CanSpawn);
    EXPECT_TRUE(Player::instance->CanMove());
}

TEST_F(UIControllerTest, AHitSlowsTimeToAFifthForATenthOfAGameSecondWhateverTheScaleWas) {
    // The scale before the hit must not matter: it drops to 0.2 even from 0.1, and afterwards
    // returns to 1.0 rather than to the earlier value.
    for (const float before : {1.0f, 0.5f, 0.1f}) {
        SCOPED_TRACE(before);
        engine::Time::SetTimeScale(before);
        Player::TakeDamageEvent.Raise();
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
        Tick(1);
        EXPECT_EQ(UIController::instance->m_DamageScreen->CurrentStateName(), "Damage");
        // 0.1 s of game time at a fifth of the speed is half a second of real time.
        Tick(28);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
        // 29 frames so far at a fifth of the speed are about 0.097 s of game time, just short of
        // 0.1. Three more make about 0.107 s, so the slowdown is over.
        Tick(3);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
        Tick(30);
    }
}

TEST_F(UIControllerTest, ThePauseAndResumeButtonsStopAndRestartTime) {
    UIController& ui = *UIController::instance;
    Press("PauseButton");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(ui.m_PauseMenu->ActiveSelf());
    EXPECT_FALSE(ui.m_HUD->ActiveSelf());
    EXPECT_FALSE(Player::instance->CanMove());
    // The button must work at time scale 0, because Press ticks a frame in which game time stands
    // still.
    Press("ResumeButton");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(ui.m_PauseMenu->ActiveSelf());
    EXPECT_TRUE(ui.m_HUD->ActiveSelf());
    EXPECT_TRUE(Player::instance->CanMove());
}

// An offer or the final screen has already hidden the HUD and stopped the player. A pause accepted
// there would let the following resume bring both back.
TEST_F(UIControllerTest, OnlyARunInPlayPauses) {
    struct Case {
        const char* name;
        bool videoReady;
        std::int32_t balance;
        RunEnd state;
    };
    const std::vector<Case> cases = {
        {"video offer", true, 0, RunEnd::VideoOffer},
        {"Data offer", false, 1000000, RunEnd::DataOffer},
        {"final screen", false, 0, RunEnd::Final},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        GameController::DataCurrency = c.balance;
        SetVideoReady(c.videoReady);
        Die();
        // Covers the 2 s that the video offer waits after the death. The other two screens are up
        // at once.
        TickSeconds(5.0f);
        ASSERT_EQ(Shown(), c.state);
        UIController& ui = *UIController::instance;
        // What the window does when it loses the foreground.
        ui.PauseGame();
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(ui.m_PauseMenu->ActiveSelf());
        // Without a pause before it, the resume must neither show the HUD nor let the dead player
        // move.
        ui.ResumeGame();
        EXPECT_FALSE(ui.m_HUD->ActiveSelf());
        EXPECT_FALSE(Player::instance->CanMove());
        EXPECT_EQ(Shown(), c.state);
    }
}

// ---- The end-of-run state machine ------------------------------------------------------

enum class Act { Die, Win, WatchVideo, DeclineVideo, BuyData, DeclineData };

// One action and what it must lead to. The steps of a case run one after another in the same run,
// so each starts from the screen the one before left.
struct Step {
    Act act;
    /// The continue video is loaded when the step is taken.
    bool videoReady;
    /// The screen that follows, and whether it is there within the same frame.
    RunEnd then;
    // False stands for an offer that waits 2 s. During that wait no panel is up and the state
    // still reads Playing.
    bool atOnce;
};

struct MachineCase {
    const char* name;
    /// Balance when the run ends, as a multiple of the first continue price (0.5: too
    /// little for the first continue).
    float balanceInPrices;
    std::vector<Step> steps;
    /// Data added to that balance, for the cases at the price's edge.
    std::int32_t extra = 0;
};

TEST_F(UIControllerTest, TheEndOfRunFollowsTheOffersAndTheAnswers) {
    // The table pins these rules: on the first death a ready video comes before the Data offer,
    // declining it leads to the Data offer if the balance covers the price, and after a continue
    // of either kind the video is not offered again. In the case with two Data continues the
    // balance of 10 prices pays 1 and then 2, and the remaining 7 still cover the third price of
    // 4.
    const std::vector<MachineCase> cases = {
        {"win", 10.0f, {{Act::Win, true, RunEnd::Final, true}}},
        {"video ready, Data short", 0.5f, {{Act::Die, true, RunEnd::VideoOffer, false}}},
        {"video not ready, Data enough", 10.0f, {{Act::Die, false, RunEnd::DataOffer, true}}},
        {"no video, Data short", 0.5f, {{Act::Die, false, RunEnd::Final, true}}},
        {"decline video, Data short",
         0.5f,
         {{Act::Die, true, RunEnd::VideoOffer, false},
          {Act::DeclineVideo, false, RunEnd::Final, true}}},
        {"decline video, Data enough",
         10.0f,
         {{Act::Die, true, RunEnd::VideoOffer, false},
          {Act::DeclineVideo, false, RunEnd::DataOffer, true},
          {Act::DeclineData, false, RunEnd::Final, true}}},
        {"decline Data",
         10.0f,
         {{Act::Die, false, RunEnd::DataOffer, true},
          {Act::DeclineData, false, RunEnd::Final, true}}},
        {"video continue, second death with Data short",
         0.5f,
         {{Act::Die, true, RunEnd::VideoOffer, false},
          {Act::WatchVideo, true, RunEnd::Playing, true},
          {Act::Die, true, RunEnd::Final, true}}},
        {"video continue, second death offers Data after a wait",
         10.0f,
         {{Act::Die, true, RunEnd::VideoOffer, false},
          {Act::WatchVideo, true, RunEnd::Playing, true},
          {Act::Die, true, RunEnd::DataOffer, false}}},
        {"Data continue, the video is never offered again",
         10.0f,
         {{Act::Die, false, RunEnd::DataOffer, true},
          {Act::BuyData, false, RunEnd::Playing, true},
          {Act::Die, true, RunEnd::DataOffer, false},
          {Act::BuyData, true, RunEnd::Playing, true},
          {Act::Die, true, RunEnd::DataOffer, false}}},
        {"the waves run out behind an open offer",
         10.0f,
         {{Act::Die, true, RunEnd::VideoOffer, false}, {Act::Win, true, RunEnd::Final, true}}},
        {"one Data short of the price", 1.0f, {{Act::Die, false, RunEnd::Final, true}}, -1},
        {"exactly the price", 1.0f, {{Act::Die, false, RunEnd::DataOffer, true}}},
        {"one Data over the price", 1.0f, {{Act::Die, false, RunEnd::DataOffer, true}}, 1},
    };
    for (const MachineCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        // The cast drops any fraction. With a price of 30, a factor of 0.5 gives 15, and 1.0 with
        // extra -1 gives 29, one short of the price.
        GameController::DataCurrency =
            static_cast<std::int32_t>(c.balanceInPrices * Price()) + c.extra;
        std::size_t continues = 0;
        bool dead = false;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            // Set before the action, because the death itself looks at whether the video is ready.
            SetVideoReady(step.videoReady);
            switch (step.act) {
                case Act::Die:
                    Die();
                    dead = true;
                    break;
                case Act::Win:
                    // The flag is set before the event is raised, so that its handlers already
                    // find the run won.
                    SpawnController::BeatedGame = true;
                    SpawnController::OnWavesEnded.Raise();
                    break;
                case Act::WatchVideo:
                    Press("ContinueVideoButton");
                    WatchShownVideo();
                    dead = false;
                    ++continues;
                    break;
                case Act::DeclineVideo:
                    Press("DeclineVideoButton");
                    break;
                case Act::BuyData:
                    Press("ContinueDataButton");
                    dead = false;
                    ++continues;
                    break;
                case Act::DeclineData:
                    Press("DeclineDataButton");
                    break;
            }
            // Checked in the frame of the action, and again after 5 s below. The second look shows
            // that a waiting offer arrived and that a screen which was there at once has not
            // changed since.
            if (step.atOnce) {
                EXPECT_EQ(Shown(), step.then);
            } else {
                EXPECT_EQ(Shown(), RunEnd::Playing) << "the offer waits 2 s";
            }
            TickSeconds(5.0f);
            EXPECT_EQ(Shown(), step.then);
            EXPECT_EQ(UIController::instance->EndState(), step.then);
            // The player stays dead through offers and refusals. A continue revives, and a win
            // with no death before it leaves the flag false.
            EXPECT_EQ(Player::IsDead, dead);
        }
        UIController& ui = *UIController::instance;
        // The labels follow the last action, so waves that run out behind an open offer count as a
        // win although the player is dead.
        if (c.steps.back().then == RunEnd::Final) {
            EXPECT_TRUE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
            const bool won = c.steps.back().act == Act::Win;
            EXPECT_EQ(ui.m_MissionCompleteLabel->ActiveSelf(), won);
            EXPECT_EQ(ui.m_GameOverLabel->ActiveSelf(), !won);
        }
        // One "continue:" event for each continue, whether paid by video or by Data, and none for
        // refusals.
        EXPECT_EQ(DesignNames("continue:").size(), continues);
    }
}

TEST_F(UIControllerTest, OnceTheFinalScreenRunsLaterEndsOfTheRunChangeNothing) {
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win);
        StartRun();
        // With no Data and no video nothing can be offered, so the death goes straight to the
        // final screen.
        GameController::DataCurrency = 0;
        Die();
        ASSERT_EQ(Shown(), RunEnd::Final);
        // The waves running out behind the final screen, or a stray second death, with
        // every offer possible again.
        GameController::DataCurrency = 100 * Price();
        SetVideoReady(true);
        Player::GameOverEvent.Raise(win);
        TickSeconds(5.0f);
        EXPECT_EQ(Shown(), RunEnd::Final);
        // A second pass through the end of the run would send this event again. Even a win raised
        // now leaves the game-over label in place.
        EXPECT_EQ(events.CountDesign("levelEnd:datacollected"), 1u);
        EXPECT_TRUE(UIController::instance->m_GameOverLabel->ActiveSelf());
    }
}

TEST_F(UIControllerTest, TheFinalScreenShowsItsResultsThreeGameSecondsAfterItsBackground) {
    Die();
    UIController& ui = *UIController::instance;
    EXPECT_TRUE(ui.m_GameOverCanvas_BG->ActiveSelf());
    EXPECT_FALSE(ui.m_HUD->ActiveSelf());
    EXPECT_FALSE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
    // The hit's slow motion costs 0.4 s, so 2 s of real time are about 1.6 s of game time and the
    // results are still due. After 3 s more it is about 4.6 s, past the three.
    TickSeconds(2.0f);
    EXPECT_FALSE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
    TickSeconds(3.0f);
    EXPECT_TRUE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
}

TEST_F(UIControllerTest, AVideoContinueRevivesThePlayerOnceAndOnlyWhileItsOfferIsOpen) {
    // Each row changes how the reward arrives: how often, after a first showing without one, or
    // after the offer was turned down.
    struct Case {
        const char* name;
        int rewards;
        bool closeFirst;
        bool declineBeforeReward;
        bool revived;
    };
    const std::vector<Case> cases = {
        {"one reward", 1, false, false, true},
        {"the SDK pays twice", 2, false, false, true},
        {"closed without reward, then watched", 1, true, false, true},
        {"reward after the offer was declined", 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        GameController::DataCurrency = 0;
        SetVideoReady(true);
        Die();
        TickSeconds(5.0f);
        ASSERT_EQ(Shown(), RunEnd::VideoOffer);
        if (c.closeFirst) {
            Press("ContinueVideoButton");
            ads.Video().SimulateClosed();
            Tick(2);
            EXPECT_EQ(Shown(), RunEnd::VideoOffer) << "the panel stays open";
            // Closing used up the loaded video, so the next press needs a new one.
            SetVideoReady(true);
        }
        Press("ContinueVideoButton");
        if (c.declineBeforeReward) {
            // The shown video leaves the panel on screen under it in the real game.
            UIController::instance->CloseExtraLifePanel();
        }
        WatchShownVideo(c.rewards);
        TickSeconds(1.0f);
        EXPECT_EQ(Player::IsDead, !c.revived);
        // A double reward must count as one continue, and a reward for a declined offer as none.
        EXPECT_EQ(events.CountDesign("continue:rewardedvideo"), c.revived ? 1u : 0u);
        // With a balance of 0 there is no Data offer to fall back on, so declining ends on the
        // final screen and the late reward does not undo that.
        EXPECT_EQ(Shown(), c.revived ? RunEnd::Playing : RunEnd::Final);
        if (c.revived) {
            EXPECT_TRUE(UIController::instance->m_RevivalPanel->ActiveSelf());
            EXPECT_TRUE(UIController::instance->m_HUD->ActiveSelf());
            EXPECT_FALSE(UIController::instance->m_CanGetExtraLife);
            TickSeconds(2.0f);
            EXPECT_FALSE(UIController::instance->m_RevivalPanel->ActiveSelf())
                << "the revival banner puts itself away";
        }
    }
}

// ---- Prices and Data ------------------------------------------------------------------

TEST_F(UIControllerTest, DataContinuesCostPThen2PThen4PAndTheNextRunStartsAgainAtP) {
    const std::int32_t p = Price();
    ASSERT_GT(p, 0);
    // The balance covers all prices seen here: 1 + 2 + 4 for the continues and 8 for the offer
    // that is declined make 15 of the 100.
    GameController::DataCurrency = 100 * p;
    std::int32_t balance = 100 * p;
    const std::vector<std::int32_t> prices = {p, 2 * p, 4 * p};
    for (std::size_t i = 0; i < prices.size(); ++i) {
        SCOPED_TRACE(i);
        Die();
        TickSeconds(5.0f);
        ASSERT_EQ(Shown(), RunEnd::DataOffer);
        EXPECT_EQ(LabelText("PaidLifePriceText"), std::to_string(prices[i]));
        EXPECT_EQ(LabelText("PaidLifeCurrencyText"), std::to_string(balance));
        Press("ContinueDataButton");
        balance -= prices[i];
        EXPECT_EQ(static_cast<std::int32_t>(GameController::DataCurrency), balance);
        EXPECT_EQ(UIController::instance->m_PaidExtraLifeTimes, static_cast<std::int32_t>(i + 1));
        TickSeconds(1.0f);
    }
    // The prices paid add up: p + 2p + 4p = 7p. This sum is later added back when the Data earned
    // is worked out.
    EXPECT_EQ(UIController::instance->m_currencyPaidDiference, 7 * p);
    const std::vector<engine::AnalyticsEvent> sinks = ResourceEvents();
    ASSERT_EQ(sinks.size(), 3u);
    for (std::size_t i = 0; i < sinks.size(); ++i) {
        // The resource event numbers the continues from 0, the design events below from 1.
        EXPECT_EQ(sinks[i], engine::AnalyticsEvent::Resource(engine::ResourceFlow::Sink, "data",
                                                             static_cast<float>(prices[i]),
                                                             "Extra-Life", std::to_string(i)));
    }
    EXPECT_EQ(DesignNames("continue:"),
              (std::vector<std::string>{"continue:data:1", "continue:data:2", "continue:data:3"}));

    // The fourth death shows the next doubled price, which is declined so that the final screen is
    // reached.
    Die();
    TickSeconds(5.0f);
    EXPECT_EQ(LabelText("PaidLifePriceText"), std::to_string(8 * p));
    Press("DeclineDataButton");
    TickSeconds(5.0f);
    EXPECT_EQ(store.GetInt("DataCurrency", -1), balance) << "the final screen saves the balance";
    Press("PlayAgainButton");
    TickSeconds(4.0f);
    ASSERT_NE(UIController::instance, nullptr);
    // The reloaded scene starts its own wave routine, so it has to be stopped again. The new
    // controller's price is back at p, since a doubled price belongs to one run.
    SpawnController::instance->StopAllCoroutines();
    EXPECT_EQ(UIController::instance->m_InitialPaidLifeValue, p);
    Die();
    TickSeconds(5.0f);
    ASSERT_EQ(Shown(), RunEnd::DataOffer);
    EXPECT_EQ(LabelText("PaidLifePriceText"), std::to_string(p));
}

TEST_F(UIControllerTest, ADoublingPriceStopsAtTheLargestBalanceInsteadOfTurningNegative) {
    UIController& ui = *UIController::instance;
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    GameController::DataCurrency = kMax;
    // Doubling 1500000000 would give 3000000000, beyond the 32-bit maximum of 2147483647, so the
    // next price stops at that maximum.
    ui.m_InitialPaidLifeValue = 1500000000;
    Die();
    ASSERT_EQ(Shown(), RunEnd::DataOffer);
    Press("ContinueDataButton");
    EXPECT_EQ(ui.m_InitialPaidLifeValue, kMax);
    // 647483647 is left, far below the capped price, so the death that follows can offer nothing.
    EXPECT_EQ(static_cast<std::int32_t>(GameController::DataCurrency), kMax - 1500000000);
    TickSeconds(1.0f);
    Die();
    TickSeconds(5.0f);
    EXPECT_EQ(Shown(), RunEnd::Final) << "no balance pays the capped price";
}

TEST_F(UIControllerTest, DataEarnedCountsWhatWasSpentOnContinuesAndDoublesOnce) {
    // Saved 100 at the start, 50 collected, one continue for 30: 120 + 30 - 100 = 50.
    data.run.paidExtraLife.price = 30;
    // The price was changed first, because the controller takes it from the data when the run
    // starts.
    StartRun(100);
    ASSERT_EQ(static_cast<std::int32_t>(GameController::DataCurrency), 100);
    GameController::DataCurrency += 50;
    Die();
    ASSERT_EQ(Shown(), RunEnd::DataOffer);
    Press("ContinueDataButton");
    EXPECT_EQ(static_cast<std::int32_t>(GameController::DataCurrency), 120);
    TickSeconds(1.0f);
    Die();
    TickSeconds(5.0f);
    ASSERT_EQ(Shown(), RunEnd::DataOffer);
    Press("DeclineDataButton");
    UIController& ui = *UIController::instance;
    EXPECT_EQ(ui.currentRunDataCollected, 50);
    EXPECT_EQ(LabelText("DataCollectedText"), "50");
    // The doubling offer shows twice the Data earned, 2 * 50, while the balance below still reads
    // 120.
    EXPECT_EQ(LabelText("DoubleDataText"), "100");
    EXPECT_EQ(LabelText("FinalCurrencyText"), "120");

    // Loaded right after the final screen opens, in time for the decision four game seconds in.
    SetVideoReady(true);
    TickSeconds(5.0f);
    ASSERT_TRUE(ui.m_BonusCurrencyButton->GetComponent<engine::Button>()->interactable);
    // The first round pays 120 + 50 = 170. The second calls the handler directly and must leave
    // the balance there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SetVideoReady(true);
        if (round == 0) {
            Press("DoubleDataButton");
        } else {
            // The offer is put away by now; only a late or repeated reward gets here.
            ui.AD_BonusCurrencyButton();
        }
        WatchShownVideo();
        EXPECT_EQ(static_cast<std::int32_t>(GameController::DataCurrency), 170)
            << "the second reward only replays the animation";
        EXPECT_EQ(LabelText("DataCollectedText"), "100");
        EXPECT_FALSE(ui.m_CanGetDoubleReward);
        // Gives the count-up and the bonus panel time to finish. The balance itself was already
        // checked above, so it does not wait for the animation.
        TickSeconds(2.0f);
        EXPECT_EQ(LabelText("FinalCurrencyText"), "170");
        EXPECT_FALSE(ui.m_BonusPanel->ActiveSelf());
    }
    EXPECT_EQ(store.GetInt("DataCurrency", -1), 170) << "a doubled balance survives quitting";
    const std::vector<engine::AnalyticsEvent> resources = ResourceEvents();
    // In order: the 30 spent on the continue, the 50 earned, and the 50 added by doubling. The
    // second video adds no resource event.
    ASSERT_EQ(resources.size(), 3u);
    EXPECT_EQ(resources[1], engine::AnalyticsEvent::Resource(engine::ResourceFlow::Source, "data",
                                                             50.0f, "game", "normal"));
    EXPECT_EQ(resources[2], engine::AnalyticsEvent::Resource(engine::ResourceFlow::Source, "data",
                                                             50.0f, "game", "double"));
    // This event counts both rounds, including the one that paid nothing.
    EXPECT_EQ(events.CountDesign("double_currency_video"), 2u);
}

// The button is enabled or disabled at one moment. A video that loads later does not open it, and
// one that loads shortly before still does.
TEST_F(UIControllerTest, TheDoubleDataButtonIsDecidedOnceFourSecondsIntoTheFinalScreen) {
    struct Case {
        const char* name;
        bool readyAtDeath;
        /// Seconds of game time after the final screen opened at which the video loads
        /// (negative: never).
        float loadsAt;
        bool available;
    };
    const std::vector<Case> cases = {
        {"ready all along", true, -1.0f, true},
        {"never ready", false, -1.0f, false},
        {"ready just before the decision", false, 3.5f, true},
        {"ready just after the decision", false, 4.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRun();
        GameController::DataCurrency = 0;
        UIController& ui = *UIController::instance;
        // The video continue is spent, so a ready video goes to the doubling offer.
        ui.m_CanGetExtraLife = false;
        SetVideoReady(c.readyAtDeath);
        Die();
        ASSERT_EQ(Shown(), RunEnd::Final);
        // The hit's slow motion lets 0.1 s of game time pass in the first 0.5 s of real
        // time; from then on both run alike, so game time t comes at real time t + 0.4.
        if (c.loadsAt >= 0.0f) {
            // A load at game time 3.5 therefore comes 3.9 s after the death, and one at 4.5 comes
            // after 4.9 s, on either side of the decision at 4.
            TickSeconds(c.loadsAt + 0.4f);
            SetVideoReady(true);
        }
        TickSeconds(6.0f);
        // Every case has a loaded video by now, so a button that is still disabled shows that the
        // decision was not taken again.
        SetVideoReady(true);
        TickSeconds(1.0f);
        auto* animator = ui.m_BonusCurrencyButton->GetComponent<engine::Animator>();
        auto* button = ui.m_BonusCurrencyButton->GetComponent<engine::Button>();
        // The name must match the animator's parameter letter for letter, including its spelling.
        EXPECT_FLOAT_EQ(animator->GetFloat("Avaliable"), c.available ? 1.0f : 0.0f);
        EXPECT_EQ(button->interactable, c.available);
    }
}

// ---- Progress and checkpoints ---------------------------------------------------------

TEST_F(UIControllerTest, TheProgressIsTheWaveIndexOverTheWaveCountTruncatedForTheText) {
    struct Case {
        float waveIndex;
        std::size_t waveCount;
        // The saved record is raised but not lowered: 7 of 30 waves are 23.33 %, so a saved 50
        // stays, while 29 of 30 replace it with 96.67.
        float savedBest;
        const char* text;
        float fill;
        float best;
    };
    // The text cuts the fraction off, so 96.67 reads "96%". The fraction is held between 0 and 1:
    // 45 of 30 gives 1, index -1 gives 0, and a list without waves gives 0 instead of dividing by
    // zero.
    const std::vector<Case> cases = {
        {7.0f, 30, 0.0f, "23%", 7.0f / 30.0f, 700.0f / 30.0f},
        {0.0f, 30, 0.0f, "0%", 0.0f, 0.0f},
        {29.0f, 30, 50.0f, "96%", 29.0f / 30.0f, 2900.0f / 30.0f},
        {7.0f, 30, 50.0f, "23%", 7.0f / 30.0f, 50.0f},
        // A start wave beyond the list, and a scene without waves.
        {45.0f, 30, 0.0f, "100%", 1.0f, 100.0f},
        {-1.0f, 30, 0.0f, "0%", 0.0f, 0.0f},
        {3.0f, 0, 0.0f, "0%", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waveIndex) + " of " + std::to_string(c.waveCount));
        StartRun();
        // Written after StartRun, which clears the store, and before the death that compares
        // against it.
        store.SetFloat("MaxProgressAchieved", c.savedBest);
        SpawnController::instance->waves.assign(c.waveCount, Wave{});
        SpawnController::CurrentWave = c.waveIndex;
        GameController::DataCurrency = 0;
        Die();
        ASSERT_EQ(Shown(), RunEnd::Final);
        EXPECT_EQ(LabelText("MissionPercentageText"), c.text);
        EXPECT_NEAR(UIController::instance->m_ProgressBar->fillAmount, c.fill, 1e-5f);
        EXPECT_NEAR(store.GetFloat("MaxProgressAchieved", -1.0f), c.best, 1e-4f);
        const std::vector<engine::AnalyticsEvent> reached =
            events.DesignEvents("levelEnd:wavereached");
        ASSERT_EQ(reached.size(), 1u);
        EXPECT_EQ(reached[0].value.value_or(-99.0f), c.waveIndex)
            << "the index, not the number on the HUD";
    }
}

TEST_F(UIControllerTest, TheFinalScreenUnlocksEveryCheckpointUpToTheWaveReached) {
    struct Case {
        // A zero-based index, while checkpoints name wave numbers. Index 9 is wave 10 and opens 5
        // and 10; index 8 is wave 9 and opens only 5.
        float waveIndex;
        std::vector<bool> open;  // for checkpoint waves 5, 10, 15
    };
    const std::vector<Case> cases = {
        {9.0f, {true, true, false}},   // wave number 10
        {8.0f, {true, false, false}},  // wave number 9
        {3.0f, {false, false, false}},
        {14.0f, {true, true, true}},
    };
    const std::vector<std::int32_t> checkpointWaves = {5, 10, 15};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        StartRun();
        // Lives for one pass of the loop, while the controller and the marks keep pointers to it.
        WaveSpotsScriptable spots;
        for (const std::int32_t wave : checkpointWaves) {
            spots.spots.push_back(Spots{wave, 100});
        }
        UIController& ui = *UIController::instance;
        ui.m_WaveSpots = &spots;
        ui.m_CheckpointMark.clear();
        ActiveScene().Build([&] {
            for (std::size_t i = 0; i < spots.spots.size(); ++i) {
                // The marks sit under the results panel, each with its position in the list, so
                // that mark i belongs to spot i.
                auto& mark =
                    ActiveScene()
                        .CreateObject("Mark" + std::to_string(i), ui.m_GameOverCanvas_FinalResult)
                        .AddComponent<BonusTier>();
                mark.m_Waves = &spots;
                mark.m_ProgressNumber = static_cast<std::int32_t>(i);
                ui.m_CheckpointMark.push_back(&mark);
            }
        });
        SpawnController::instance->waves.assign(30, Wave{});
        SpawnController::CurrentWave = c.waveIndex;
        GameController::DataCurrency = 0;
        Die();
        // The results panel opens three game seconds after the background, so the marks are read
        // after 5 s.
        TickSeconds(5.0f);
        ASSERT_TRUE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
        bool anyOpen = false;
        for (std::size_t i = 0; i < checkpointWaves.size(); ++i) {
            SCOPED_TRACE(checkpointWaves[i]);
            const std::string key = "MilestoneLock" + std::to_string(checkpointWaves[i]);
            // An opened checkpoint writes its key with 0. A locked one writes no key at all, which
            // the default of 1 below reads as locked.
            EXPECT_EQ(store.HasKey(key), c.open[i]);
            EXPECT_EQ(store.GetInt(key, 1), c.open[i] ? 0 : 1);
            EXPECT_EQ(ui.m_CheckpointMark[i]->IsLocked() != 1, c.open[i]);
            anyOpen = anyOpen || c.open[i];
        }
        // One extra key records whether a checkpoint has been opened at all. It stays unset if the
        // run ended before the first.
        EXPECT_EQ(store.GetInt("MilestoneLockFirstCheckPoint", 1), anyOpen ? 0 : 1);
        // Drops the pointer before spots goes out of scope at the end of the pass.
        ui.m_WaveSpots = nullptr;
        ui.m_CheckpointMark.clear();
    }
}

TEST_F(UIControllerTest, TheInterfacePutsOneMarkPerCheckpointAlongTheProgressBar) {
    WaveDataLoadResult loaded = WaveData::Load(ReadDataFile);
    ASSERT_TRUE(loaded.data) << loaded.error;
    const WaveData& waves = *loaded.data;
    ASSERT_FALSE(waves.checkpoints.spots.empty());
    // A list with a single scene that holds just an event system, the player and the interface, so
    // the marks come from BuildRunInterface alone.
    engine::SceneManager::SetSceneList(
        {engine::SceneEntry{"ui", [&](engine::Scene& scene) {
                                scene.Build([&] {
                                    ui::EventSystem(scene);
                                    // The player is built first because the interface takes its
                                    // parts as an argument.
                                    PlayerParts player = BuildPlayer(scene, data.player);
                                    BuildRunInterface(scene, data, player, 0, &waves);
                                });
                            }}});
    Open(0);
    Tick(1);
    UIController& ui = *UIController::instance;
    EXPECT_EQ(ui.m_WaveSpots, &waves.checkpoints);
    ASSERT_EQ(ui.m_CheckpointMark.size(), waves.checkpoints.spots.size());
    for (std::size_t i = 0; i < ui.m_CheckpointMark.size(); ++i) {
        EXPECT_NE(ObjectNamed("CheckpointMark" + std::to_string(i)), nullptr);
        // Marks and checkpoints must keep the same order: mark i carries the wave of spot i and
        // the number i.
        EXPECT_EQ(ui.m_CheckpointMark[i]->WaveNumber(), waves.checkpoints.spots[i].wave);
        EXPECT_EQ(ui.m_CheckpointMark[i]->ProgressNumber(), static_cast<std::int32_t>(i));
    }
}

// ---- Events, pool and exits -----------------------------------------------------------

TEST_F(UIControllerTest, AFullRunSendsItsContinueAndEndEventsInOrder) {
    // The saved 5000 pays for the second continue. The first is paid by the video.
    StartRun(5000);
    SpawnController::CurrentWave = 6.0f;
    SetVideoReady(true);
    Die();
    TickSeconds(5.0f);
    Press("ContinueVideoButton");
    WatchShownVideo();
    TickSeconds(1.0f);
    // The video continue is spent, so this death leads to the Data offer, still at the first
    // price.
    Die();
    TickSeconds(5.0f);
    Press("ContinueDataButton");
    TickSeconds(1.0f);
    Die();
    TickSeconds(5.0f);
    Press("DeclineDataButton");
    TickSeconds(5.0f);
    Press("PlayAgainButton");

    const std::int32_t p = Price();
    // Nothing collected, and the Data spent on the continue does not count against it.
    const std::int32_t earned = 0;
    // The order is part of the check: the spent Data comes before its continue event, the earned
    // Data before the level-end events, and the exit last.
    std::vector<engine::AnalyticsEvent> expected = {
        engine::AnalyticsEvent::Design("continue:rewardedvideo"),
        engine::AnalyticsEvent::Resource(engine::ResourceFlow::Sink, "data", static_cast<float>(p),
                                         "Extra-Life", "0"),
        engine::AnalyticsEvent::Design("continue:data:1"),
        engine::AnalyticsEvent::Resource(engine::ResourceFlow::Source, "data",
                                         static_cast<float>(earned), "game", "normal"),
        engine::AnalyticsEvent::Design("levelEnd:datacollected", static_cast<float>(earned)),
        engine::AnalyticsEvent::Design("levelEnd:wavereached", 6.0f),
        engine::AnalyticsEvent::Design("game_over:retry"),
    };
    std::vector<engine::AnalyticsEvent> seen;
    for (const engine::AnalyticsEvent& e : events.events) {
        // Other recorded events are left out, so the comparison depends only on those of
        // continues, resources and the end of the run.
        const bool ours =
            e.kind == engine::AnalyticsEvent::Kind::Resource ||
            (e.kind == engine::AnalyticsEvent::Kind::Design &&
             (e.name.rfind("continue:", 0) == 0 || e.name.rfind("levelEnd:", 0) == 0 ||
              e.name.rfind("game_over", 0) == 0));
        if (ours) {
            seen.push_back(e);
        }
    }
    EXPECT_EQ(seen, expected);
}

// Near the top of the balance the Data earned still comes out whole: the sum is taken
// wide and only the result is held at the 32-bit limits.
TEST_F(UIControllerTest, DataEarnedNearTheBalanceLimitIsExact) {
    // Ten below the 32-bit maximum. Adding the price back to the final balance gives start + 106,
    // which is 96 above that maximum, although the result after subtracting start is just 106.
    const std::int32_t start = 2147483637;
    StartRun(start);
    Die();
    TickSeconds(5.0f);
    Press("ContinueDataButton");
    TickSeconds(1.0f);
    GameController::DataCurrency = SaturatingInt32::Add(GameController::DataCurrency, 106);
    Die();
    TickSeconds(5.0f);
    Press("DeclineDataButton");
    TickSeconds(5.0f);
    ASSERT_EQ(GameController::DataCurrency, start - Price() + 106);
    // Stays empty if the event is missing or has no value, so neither can pass for an amount of 0.
    std::optional<float> collected;
    for (const engine::AnalyticsEvent& e : events.events) {
        if (e.kind == engine::AnalyticsEvent::Kind::Design && e.name == "levelEnd:datacollected") {
            collected = e.value;
        }
    }
    ASSERT_TRUE(collected.has_value());
    // 106 fits a float exactly, whereas the balances near the limit do not. A sum taken in float
    // would miss it.
    EXPECT_EQ(*collected, 106.0f);
}

TEST_F(UIControllerTest, TheFinalScreenDestroysEveryPooledObject) {
    GenericObjectPooling& pool = *GenericObjectPooling::instance;
    // A copy, because the pool empties its own list. After the death these pointers serve only for
    // comparison and must not be followed.
    const std::vector<engine::GameObject*> pooled = pool.PooledObjects();
    ASSERT_FALSE(pooled.empty());
    const std::size_t before = ActiveScene().Objects().size();
    GameController::DataCurrency = 0;
    Die();
    // The list is empty in the frame of the death, while the objects themselves leave the scene
    // one frame later.
    EXPECT_TRUE(pool.PooledObjects().empty()) << "nothing is lent out of destroyed objects";
    Tick(1);
    // The count must drop by at least the number of pooled objects. It may drop further if others
    // go in the same frame.
    EXPECT_LE(ActiveScene().Objects().size() + pooled.size(), before);
    for (const auto& object : ActiveScene().Objects()) {
        EXPECT_EQ(std::find(pooled.begin(), pooled.end(), object.get()), pooled.end())
            << object->name;
    }
}

TEST_F(UIControllerTest, EachExitSavesTheBalanceAndLeavesOnce) {
    struct Case {
        const char* button;
        const char* event;
        const char* scene;
        bool upgradesOpen;
        // Whether the loading screen covers the change of scene, which is the case for the
        // upgrades exit.
        bool cover;
    };
    const std::vector<Case> cases = {
        {"PlayAgainButton", "game_over:retry", "run", false, false},
        {"MainMenuButton", "game_over:menu", "menu", false, false},
        {"UpgradesButton", "game_over:upgrade", "menu", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        StartRun();
        GameController::DataCurrency = 0;
        Die();
        TickSeconds(5.0f);
        // As a doubling would leave it: changed, not yet saved.
        GameController::DataCurrency = 4321;
        // Two presses in one frame, before the first can change the scene. The event must still be
        // sent once.
        Engine().InputRaw().PressButton(c.button);
        Engine().InputRaw().PressButton(c.button);
        Tick(1);
        if (c.cover) {
            EXPECT_TRUE(UIController::instance->m_LoadingScreen->ActiveSelf());
        }
        TickSeconds(3.0f);
        EXPECT_EQ(events.CountDesign(c.event), 1u) << "a second press does nothing";
        EXPECT_EQ(ActiveScene().Name(), c.scene);
        EXPECT_EQ(store.GetInt("DataCurrency", -1), 4321);
        // The menu reads this flag to open its upgrades, so only the upgrades exit may set it.
        EXPECT_EQ(MainMenu::StartWithUpgradesOpen, c.upgradesOpen);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(UIControllerTest, TheMoreGamesButtonOnlySendsItsEvent) {
    GameController::DataCurrency = 0;
    Die();
    TickSeconds(5.0f);
    Press("MoreGamesButton");
    Tick(10);
    EXPECT_EQ(events.CountDesign("game_over_more_games_click"), 1u);
    EXPECT_EQ(ActiveScene().Name(), "run");
    // Neither the scene nor the end state may change: the player stays on the final screen.
    EXPECT_EQ(UIController::instance->EndState(), RunEnd::Final);
}

// ---- Mended faults of the run's end and of the pause --------------------------------

TEST_F(UIControllerTest, ADataContinueAtAnyFrameOfTheDeathRoutineLetsTheMachineMoveAgain) {
    // The death routine's last step, 0.5 s of game time after the death, clears CanMove.
    // A continue bought before that step used to be undone by it: the machine stood
    // revived but frozen, and the run never ended. Find the step's frame first.
    StartRun(1000000);
    Die();
    const float diedAt = engine::Time::GameTime();
    int window = 0;
    // Counts the frames until half a second of game time has passed. The slow motion stretches the
    // first 0.1 s to 0.5 s of real time, so this is around 54 frames, not 30. The limit of 1000
    // ends the loop if time stands still.
    while (engine::Time::GameTime() - diedAt < 0.5f && window < 1000) {
        Tick(1);
        ++window;
    }
    ASSERT_GT(window, 30);
    ASSERT_LT(window, 400);

    // Tries every frame from the death itself, where Tick(0) does nothing, to two frames past the
    // routine's last step.
    for (int k = 0; k <= window + 2; ++k) {
        SCOPED_TRACE("continue bought " + std::to_string(k) + " frames after the death");
        StartRun(1000000);
        Die();
        Tick(k);
        ASSERT_EQ(Shown(), RunEnd::DataOffer);
        Press("ContinueDataButton");
        ASSERT_EQ(Shown(), RunEnd::Playing);
        // The wait shrinks as k grows, so each run is checked at the same distance from its death,
        // well after the routine's last step.
        Tick(window + 300 - k);
        Player& player = *Player::instance;
        EXPECT_FALSE(Player::IsDead);
        EXPECT_TRUE(player.CanMove());
        // The revive restores the full initial life, and the slow motion has ended as well.
        EXPECT_FLOAT_EQ(player.Life(), player.m_InitialLife);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(UIControllerTest, AWonRunRecordsFullProgress) {
    // The wave index stops at the last wave, so a won run read 29 of 30 waves: 96.67 %.
    const std::size_t count = SpawnController::instance->Waves().size();
    ASSERT_GT(count, 1u);
    // The last index of a list. Divided by the count it stays below 1, for example 29 / 30, so
    // full progress has to come from the win itself.
    SpawnController::CurrentWave = static_cast<float>(count - 1);
    SpawnController::BeatedGame = true;
    Player::instance->WinGame();
    ASSERT_EQ(Shown(), RunEnd::Final);
    EXPECT_FLOAT_EQ(store.GetFloat("MaxProgressAchieved", -1.0f), 100.0f);
    EXPECT_EQ(LabelText("MissionPercentageText"), "100%");
    EXPECT_FLOAT_EQ(UIController::instance->m_ProgressBar->fillAmount, 1.0f);
}

TEST_F(UIControllerTest, DoublingARunThatLostDataReportsWhatWasPaid) {
    // Saved 500, 200 lost to a boss's drain: -200 earned, doubled as 0, but the "double"
    // resource event used to report -200.
    StartRun(500);
    GameController::DataCurrency -= 200;
    // Together with the price set below, which the balance of 300 cannot pay, this closes both
    // offers, so the death goes directly to the final screen.
    UIController::instance->m_CanGetExtraLife = false;
    data.run.paidExtraLife.price = 1000000;
    // The running controller took its price when the run started, so changing the data alone would
    // not reach it.
    UIController::instance->m_InitialPaidLifeValue = 1000000;
    Die();
    ASSERT_EQ(Shown(), RunEnd::Final);
    // The loss is kept as a negative figure for the run: 300 - 500 = -200. Only the doubling
    // treats it as 0.
    ASSERT_EQ(UIController::instance->currentRunDataCollected, -200);
    SetVideoReady(true);
    TickSeconds(5.0f);
    Press("DoubleDataButton");
    WatchShownVideo();
    // Doubling a loss pays nothing, so the balance stays at 500 - 200 = 300.
    EXPECT_EQ(static_cast<std::int32_t>(GameController::DataCurrency), 300);
    const std::vector<engine::AnalyticsEvent> resources = ResourceEvents();
    ASSERT_FALSE(resources.empty());
    EXPECT_EQ(resources.back(), engine::AnalyticsEvent::Resource(engine::ResourceFlow::Source,
                                                                 "data", 0.0f, "game", "double"));
}

// Runs in which the tutorial is active. They skip StartRun, which saves the Tutorial key as false.
class UIControllerTutorialTest : public UIControllerTest {
protected:
    /// A run scene that plays the tutorial, with savedData in the store.
    void StartTutorialRun(std::int32_t savedData) {
        ResetGameStatics();
        store.Clear();
        events.Clear();
        // With the store cleared, the Tutorial key is missing and the scene starts the tutorial.
        store.SetInt("DataCurrency", savedData);
        Open(SceneList::kRun);
        Tick(2);
        ASSERT_TRUE(Tutorial::IsActive());
        tutorial = ActiveScene().FindObjectOfType<Tutorial>();
        ASSERT_NE(tutorial, nullptr);
    }

    // Belongs to the open scene and is filled by StartTutorialRun, so it is valid only until the
    // next scene is opened.
    Tutorial* tutorial = nullptr;
};

TEST_F(UIControllerTutorialTest, ADeathInTheTutorialCountsOnlyWhatTheRunEarned) {
    // The start balance was read only by the ready-go sequence, which the tutorial holds
    // back: a death in the tutorial counted the whole saved balance as earned.
    StartTutorialRun(100);
    GameController::DataCurrency += 7;  // the tutorial's zealot paid out
    Die();
    ASSERT_EQ(Shown(), RunEnd::Final);
    UIController& ui = *UIController::instance;
    // The start balance is known even though the ready and go sequence has not run: 107 at the
    // death minus 100 makes the 7 earned.
    EXPECT_EQ(ui.m_DataCollectedPerRun_Value, 100);
    EXPECT_EQ(ui.currentRunDataCollected, 7);
    EXPECT_EQ(LabelText("DataCollectedText"), "7");
}

TEST_F(UIControllerTutorialTest, APauseDuringTheTutorialResumesIntoTheTutorialsState) {
    StartTutorialRun(0);
    UIController& ui = *UIController::instance;
    BackgroundAudio& music = *BackgroundAudio::instance;
    // Lesson 1: the HUD is hidden, the machine moves, no music yet.
    ASSERT_FALSE(ui.m_HUD->ActiveSelf());
    ASSERT_TRUE(Player::instance->CanMove());
    ASSERT_FALSE(music.m_Audio->IsPlaying());
    Press("PauseButton");  // hidden with the HUD: only Escape or focus loss get here
    ui.PauseGame();
    EXPECT_TRUE(ui.IsPaused());
    // Resuming must restore what the tutorial had set, not the usual state of a run with HUD and
    // music on.
    ui.ResumeGame();
    EXPECT_FALSE(ui.m_HUD->ActiveSelf());
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_FALSE(music.m_Audio->IsPlaying());

    // The 6.5 s pause between the lessons holds the machine.
    tutorial->FinishTapLesson();
    TickSeconds(1.0f);
    ASSERT_FALSE(Player::instance->CanMove());
    ui.PauseGame();
    // Game time stands still during this second, so it does not use up any of the lesson pause.
    TickSeconds(1.0f);
    ui.ResumeGame();
    EXPECT_FALSE(ui.m_HUD->ActiveSelf()) << "the HUD stays hidden for the tutorial";
    EXPECT_FALSE(Player::instance->CanMove()) << "the lesson pause still holds the machine";
    // One second before the pause and four after it are 5 s of the 6.5, so the machine is still
    // held. The two seconds below bring it to 7 s and release it.
    TickSeconds(4.0f);
    EXPECT_FALSE(Player::instance->CanMove());
    TickSeconds(2.0f);
    EXPECT_TRUE(Player::instance->CanMove()) << "the second lesson lets it loose";
}

TEST_F(UIControllerTest, EscapePausesAndClosesThePausePanelAgain) {
    UIController& ui = *UIController::instance;
    // Holds the key for one frame and releases it for another, so that each call counts as a new
    // press.
    auto pressEscape = [this] {
        Engine().InputRaw().SetKey(engine::KeyCode::Escape, true);
        Tick(1);
        Engine().InputRaw().SetKey(engine::KeyCode::Escape, false);
        Tick(1);
    };
    pressEscape();
    EXPECT_TRUE(ui.IsPaused());
    EXPECT_TRUE(ui.m_PauseMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // A focus loss while paused changes nothing that the resume would then get wrong.
    ui.PauseGame();
    // Escape closes the panel although time is stopped, and brings back HUD, movement and speed
    // just as the resume button does.
    pressEscape();
    EXPECT_FALSE(ui.IsPaused());
    EXPECT_FALSE(ui.m_PauseMenu->ActiveSelf());
    EXPECT_TRUE(ui.m_HUD->ActiveSelf());
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    // On the final screen Escape does nothing.
    GameController::DataCurrency = 0;
    Die();
    TickSeconds(5.0f);
    pressEscape();
    EXPECT_FALSE(ui.IsPaused());
    EXPECT_FALSE(ui.m_PauseMenu->ActiveSelf());
}

}  // namespace
}  // namespace dashfall::testing
