// The real run scene, built from the real data files: every piece that comes with the
// scene is there and wired, and the pieces do their part in play.
#include "tests/run/GameScenesFixture.h"

#include "bosses/BossMark.h"
#include "enemies/Warning.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/ui/Image.h"
#include "run/BackgroundChanger.h"
#include "run/MovementBoxCheck.h"
#include "run/SaveKeys.h"
#include "run/SavedDate.h"
#include "run/Tutorial.h"
#include "run/prefabs/ArenaBackground.h"
#include "screens/DoubleRewardFeedback.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

// Adds helpers for looking around the built scene and for working out expected counts from the
// loaded data, so the tests follow the data files.
class RunSceneWiringTest : public GameScenesFixture {
protected:
    // The tutorial's statics and the movement event's listeners outlive the scene, so they are
    // cleared here, after the base fixture has finished, to keep one test from reaching into the
    // next.
    void TearDown() override {
        GameScenesFixture::TearDown();
        Tutorial::ResetStatics();
        MovementBoxCheck::MovementEvent.Clear();
    }

    // Stores the tutorial flag before opening, since the scene reads it as it starts, then runs
    // one frame so that first-frame setup is done before a test looks at the scene.
    void OpenRun(bool tutorial = false) {
        SaveKeys::Tutorial.Set(tutorial);
        Open(SceneList::kRun);
        Tick(1);
        ASSERT_NE(SpawnController::instance, nullptr);
        ASSERT_NE(UIController::instance, nullptr);
    }

    // Rounds to the nearest frame, so a product that lands just under a whole number doesn't lose
    // one: 1.1 s gives 66 frames.
    void TickSeconds(float seconds) { Tick(static_cast<int>(std::lround(seconds * 60.0f))); }

    /// A combo as enemy contacts leave it: the combo timer starts again.
    static void SetCombo(std::int32_t combo) {
        Player::instance->counter = 0.0f;
        Player::instance->SetCurrentCombo(combo);
    }

    /// The first component of that kind in the scene, hidden objects included.
    template <class T>
    T* Find() {
        return ActiveScene().FindObjectOfType<T>(true);
    }

    // Walks up the parents and counts the object itself as under the root. A null object or a null
    // root gives false.
    static bool Under(const engine::GameObject* object, const engine::GameObject* root) {
        for (const engine::GameObject* o = object; o; o = o->Parent()) {
            if (o == root) {
                return true;
            }
        }
        return false;
    }

    /// Tags the scene's pool can lend: its stock and its templates.
    static std::set<std::string> PoolTags() {
        std::set<std::string> tags;
        if (GenericObjectPooling* pool = GenericObjectPooling::instance) {
            for (const engine::GameObject* o : pool->PooledObjects()) {
                tags.insert(o->tag);
            }
            for (const PoolTemplate& t : pool->EnemiesRef()) {
                tags.insert(t.tag);
            }
        }
        return tags;
    }

    // Sets the expected number of boss marks and, with one added for the opening picture, of stage
    // backgrounds.
    std::size_t BossWaves() const {
        std::size_t n = 0;
        for (const Wave& w : data.waves.waves) {
            n += w.bossWave ? 1 : 0;
        }
        return n;
    }
};

TEST_F(RunSceneWiringTest, EveryPieceThatComesWithTheRunSceneIsPlacedAndWired) {
    OpenRun();
    SpawnController& spawner = *SpawnController::instance;
    UIController& ui = *UIController::instance;
    ASSERT_NE(ui.m_HUD, nullptr);

    // The background changer, listening for the spawner's event.
    BackgroundChanger* background = Find<BackgroundChanger>();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->m_SpawnController, &spawner);
    EXPECT_NE(background->m_CurrentBackground, nullptr);
    ASSERT_NE(background->m_BackgroundAnimator, nullptr);
    EXPECT_TRUE(background->m_BackgroundAnimator->HasParameter("Stage"));
    EXPECT_NE(background->m_SpaceWarpParticle, nullptr);
    EXPECT_NE(background->m_BackgroundFade, nullptr);
    // One picture for the start of the run and one more after each boss wave: three boss waves
    // would need four pictures.
    EXPECT_EQ(background->m_StageBackgrounds.size(), BossWaves() + 1);
    // Exactly one listener: with two, a single raise of the event would be handled twice.
    EXPECT_EQ(SpawnController::ChangeBackgroundEvent.ListenerCount(), 1u);

    // The rank display, drawn in the HUD.
    ASSERT_NE(spawner.m_ComboBar, nullptr);
    EXPECT_EQ(spawner.m_ComboBar->gameObject().name, "RankBar");
    // The parent check matters as well as the pointer, because a bar placed outside the HUD would
    // be wired and yet not be shown or hidden with it.
    EXPECT_TRUE(Under(&spawner.m_ComboBar->gameObject(), ui.m_HUD));
    ASSERT_NE(spawner.m_ComboRank, nullptr);
    EXPECT_EQ(spawner.m_ComboRank->gameObject().name, "RankName");
    EXPECT_TRUE(Under(&spawner.m_ComboRank->gameObject(), ui.m_HUD));
    ASSERT_NE(spawner.m_RankAnima, nullptr);
    EXPECT_TRUE(spawner.m_RankAnima->HasParameter("Rank"));
    EXPECT_TRUE(spawner.m_RankAnima->HasParameter("ChangeRank"));
    EXPECT_TRUE(Under(&spawner.m_RankAnima->gameObject(), ui.m_HUD));
    ASSERT_NE(spawner.m_SuccessMessage, nullptr);
    EXPECT_NE(spawner.m_SuccessMessage->GetComponent<SuccessMessage>(), nullptr);
    EXPECT_TRUE(Under(spawner.m_SuccessMessage, ui.m_HUD));
    ASSERT_NE(spawner.m_RankScreenMessage, nullptr);
    EXPECT_TRUE(spawner.m_RankScreenMessage->HasParameter("ComboRank"));
    EXPECT_FALSE(spawner.m_ComboSounds.empty());
    EXPECT_NE(spawner.m_Audio, nullptr);
    EXPECT_NE(spawner.m_StageText, nullptr);

    // The boss warning the boss waves show.
    ASSERT_NE(Warning::instance, nullptr);
    EXPECT_EQ(spawner.m_Warning, &Warning::instance->gameObject());

    // One boss mark per boss wave, once the bosses are in the pool.
    const std::set<std::string> tags = PoolTags();
    // Each count is 0 or 1, so this is true as soon as one of the three bosses is in the pool. The
    // boss checks below are skipped when none is, and the rest of the test still holds.
    const bool bossesLanded = tags.count("Kracko") + tags.count("TwinEagle") + tags.count("Oracle");
    if (bossesLanded) {
        EXPECT_EQ(spawner.m_BossMarks.size(), BossWaves());
        for (BossMark* mark : spawner.m_BossMarks) {
            EXPECT_NE(mark, nullptr);
        }
    }

    // Every pool tag the waves name (the bosses' too, once they landed).
    for (const Wave& wave : data.waves.waves) {
        // A boss wave names its pool object through its bosses value, an ordinary wave through its
        // list of possible enemies, so the two are looked up in different ways.
        if (wave.bossWave) {
            if (bossesLanded) {
                EXPECT_TRUE(tags.count(std::string(BossTag(wave.bosses)))) << BossTag(wave.bosses);
            }
            continue;
        }
        for (const Enemy& e : wave.possibleEnemies) {
            EXPECT_TRUE(tags.count(std::string(e.Tag()))) << e.Tag();
        }
    }

    // The shield button on the final screen.
    ShieldButton* shield = Find<ShieldButton>();
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(Under(&shield->gameObject(), ui.m_GameOverCanvas_FinalResult));
    EXPECT_NE(shield->m_Audio, nullptr);
    EXPECT_NE(shield->m_Icon, nullptr);
    EXPECT_NE(shield->m_IconShieldOn, nullptr);
    EXPECT_NE(shield->m_VideoIcon, nullptr);
    EXPECT_NE(shield->m_ShieldButtonImage, nullptr);

    // The double-reward indicator in the HUD.
    DoubleRewardFeedback* badge = Find<DoubleRewardFeedback>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(Under(&badge->gameObject(), ui.m_HUD));
    EXPECT_NE(badge->gameObject().GetComponent<engine::Image>(), nullptr);

    // The audio listener that an exit to the upgrades switches off.
    ASSERT_NE(ui.m_AudioListener, nullptr);
    // The cast looks at the object behind the field, so some other component wired in its place
    // would give null and fail here.
    EXPECT_NE(dynamic_cast<engine::AudioListener*>(ui.m_AudioListener), nullptr);

    // The tutorial's objects.
    Tutorial* tutorial = Find<Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(tutorial->m_TutorialCanvas, nullptr);
    EXPECT_EQ(tutorial->m_HUD, ui.m_HUD);
    EXPECT_NE(tutorial->m_TapHere, nullptr);
    EXPECT_NE(tutorial->m_SuccessMessage, nullptr);
    ASSERT_NE(tutorial->m_MovementCheckBox, nullptr);
    EXPECT_NE(tutorial->m_MovementCheckBox->GetComponent<MovementBoxCheck>(), nullptr);
    EXPECT_FALSE(tutorial->m_Waypoint.empty());
    EXPECT_TRUE(tags.count("Zealot"));
}

TEST_F(RunSceneWiringTest, TheArenaMovesToTheNextBackgroundAfterABossFalls) {
    OpenRun();
    BackgroundChanger& background = *Find<BackgroundChanger>();
    EXPECT_EQ(BackgroundChanger::ShownStage(), 0);
    EXPECT_EQ(background.m_CurrentBackground->sprite, "stage0");
    // Raising the event directly stands in for a boss's fall, so no fight has to be played to
    // reach the change.
    SpawnController::ChangeBackgroundEvent.Raise();
    Tick(1);
    EXPECT_TRUE(background.m_SpaceWarpParticle->ActiveSelf());
    // From here the change is followed in steps: at about 1.1 s the fade covers the arena while
    // stage 0 is still shown, at 3.1 s stage 1 is in place, and at 6.1 s the fade is gone.
    TickSeconds(1.1f);
    EXPECT_TRUE(background.m_BackgroundFade->ActiveSelf());
    EXPECT_EQ(BackgroundChanger::ShownStage(), 0);
    TickSeconds(2.0f);
    EXPECT_EQ(BackgroundChanger::ShownStage(), 1);
    EXPECT_EQ(background.m_CurrentBackground->sprite, "stage1");
    // The animator must be told the new stage too, not just the sprite and the stage number.
    EXPECT_FLOAT_EQ(background.m_BackgroundAnimator->GetFloat("Stage"), 1.0f);
    TickSeconds(3.0f);
    EXPECT_FALSE(background.m_BackgroundFade->ActiveSelf()) << "the fade puts itself away";

    // A run started from a checkpoint past the first boss opens on the second picture.
    std::size_t firstBoss = 0;
    // The scan stops at the first boss wave, so the data must contain at least one.
    while (!data.waves.waves[firstBoss].bossWave) {
        ++firstBoss;
    }
    ResetGameStatics();
    // The saved number counts waves from 1, while firstBoss is an index from 0. With the boss at
    // index 4, the boss wave is number 5 and the value saved here is 6, the wave after it.
    SaveKeys::ButtonInfoStartWave.Set(static_cast<std::int32_t>(firstBoss) + 2);
    // Set after the reset, so the reset can't undo it, and before OpenRun, which starts the run
    // from it.
    SpawnController::StartFromWaveX = true;
    OpenRun();
    EXPECT_EQ(BackgroundChanger::ShownStage(), 1);
}

TEST_F(RunSceneWiringTest, TheRankDisplayFollowsTheCombo) {
    OpenRun();
    // Gets the run past its start delay before the combo is touched.
    TickSeconds(3.5f);
    SpawnController& spawner = *SpawnController::instance;
    const std::int32_t first = spawner.m_HitsToRank.at(0);
    // One hit short of the first threshold: the bar has begun to fill, but the rank must stay 0
    // and no message may show.
    SetCombo(first - 1);
    Tick(2);
    EXPECT_EQ(spawner.CurrentRank(), 0);
    EXPECT_GT(spawner.m_ComboBar->fillAmount, 0.0f);
    EXPECT_FALSE(spawner.m_SuccessMessage->ActiveSelf());

    // Reaching the threshold exactly is enough for rank 1; the combo doesn't have to go beyond it.
    SetCombo(first);
    Tick(2);
    ASSERT_EQ(spawner.CurrentRank(), 1);
    // The rank number is also the index into the rank list, so rank 1 takes its name from entry 1.
    const std::string name = data.waves.ranks.at(1).text.at("en");
    EXPECT_EQ(LabelText("RankName"), name);
    EXPECT_EQ(LabelText("RankText"), name);
    EXPECT_TRUE(spawner.m_SuccessMessage->ActiveInHierarchy()) << "the rank-up message shows";
    EXPECT_EQ(spawner.m_RankAnima->CurrentStateName(), "ChangeRank");
    EXPECT_FLOAT_EQ(spawner.m_RankScreenMessage->GetFloat("ComboRank"), 0.0f);
    TickSeconds(2.0f);
    EXPECT_FALSE(spawner.m_SuccessMessage->ActiveSelf()) << "and puts itself away";

    // Rank 3 on, the emblem runs hot.
    spawner.SetCurrentRank(3);
    SetCombo(spawner.m_HitsToRank.at(2));
    Tick(1);
    EXPECT_FLOAT_EQ(spawner.m_RankAnima->GetFloat("Rank"), 1.0f);

    // A lost combo empties the display.
    SetCombo(0);
    Tick(2);
    EXPECT_EQ(spawner.CurrentRank(), 0);
    EXPECT_FLOAT_EQ(spawner.m_ComboBar->fillAmount, 0.0f);
}

TEST_F(RunSceneWiringTest, TheBossWarningStaysHiddenUntilABossWave) {
    // The sign was built before the scene started, so the step that hides it never ran:
    // it showed, over the tutorial too, at the start of every run.
    for (const bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "ordinary run");
        // Statics from the earlier pass would carry over, so each pass starts from a reset.
        ResetGameStatics();
        OpenRun(tutorial);
        ASSERT_NE(Warning::instance, nullptr);
        EXPECT_FALSE(Warning::instance->gameObject().ActiveSelf());
        // 5 s takes an ordinary run past its start delay, so the sign must also stay hidden once
        // ordinary waves can begin.
        TickSeconds(5.0f);
        EXPECT_FALSE(Warning::instance->gameObject().ActiveSelf());
    }

    std::size_t firstBoss = 0;
    while (!data.waves.waves[firstBoss].bossWave) {
        ++firstBoss;
    }
    ResetGameStatics();
    // One is added to turn the index into a wave number, so the run opens on the boss wave itself:
    // index 4 is saved as 5.
    SaveKeys::ButtonInfoStartWave.Set(static_cast<std::int32_t>(firstBoss) + 1);
    SpawnController::StartFromWaveX = true;
    OpenRun();
    EXPECT_FALSE(Warning::instance->gameObject().ActiveSelf());
    // The 0.2 s margin is 12 frames beyond the configured start, time enough for the boss wave to
    // begin and show its sign.
    TickSeconds(data.waves.timeToStartGame + 0.2f);
    EXPECT_TRUE(Warning::instance->gameObject().ActiveSelf()) << "the boss wave shows it";
}

TEST_F(RunSceneWiringTest, TheDoubleRewardBadgeLightsWhileTheDoubleRewardRuns) {
    // Built from the test's own clock, so the expiry can be passed by advancing that clock and not
    // by waiting.
    const SavedDate now = SavedDate::FromTicks(clock.UtcNowTicks(), DateKind::Utc);
    // 1/24 of a day puts the expiry one hour ahead. It is stored before the run opens, so the
    // badge finds it at its first frame.
    store.SetString("DOUBLE_REWARD_EXPIRATION_DATE",
                    now.AddDays(1.0 / 24.0).WithKind(DateKind::Unspecified).ToText());
    OpenRun();
    DoubleRewardFeedback& badge = *Find<DoubleRewardFeedback>();
    engine::Image& image = *badge.gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(image.sprite, badge.m_UnlockedSprite);
    // If the two sprites were the same, the checks before and after the expiry could not tell the
    // states apart.
    EXPECT_NE(badge.m_UnlockedSprite, badge.m_LockedSprite);
    // Two hours on, the one-hour reward ended an hour ago, and a single frame must be enough for
    // the badge to notice.
    clock.AdvanceSeconds(2.0 * 3600.0);
    Tick(1);
    EXPECT_EQ(image.sprite, badge.m_LockedSprite);
}

TEST_F(RunSceneWiringTest, LeavingForTheUpgradesSilencesTheMixUntilTheMenuOpens) {
    OpenRun();
    engine::Mixer& mixer = engine::Mixer::Main();
    EXPECT_FALSE(mixer.Muted());
    GameController::DataCurrency = 0;
    // Far more damage than the machine's life, so one hit ends the run. The 6 s that follow let
    // the end sequence reach the final screen, from which the upgrades are opened.
    Player::instance->TakeDamage(1.0e6f);
    TickSeconds(6.0f);
    ASSERT_EQ(UIController::instance->EndState(), UIController::RunEnd::Final);
    UIController::instance->AD_UpgradeScreen();
    Tick(1);
    EXPECT_TRUE(mixer.Muted()) << "the listener is off while the cover shows";
    // Gives the change of scene time to finish. The sound must come back with the menu, as the
    // mixer is shared by both scenes.
    TickSeconds(2.0f);
    EXPECT_EQ(ActiveScene().Name(), "menu");
    EXPECT_FALSE(mixer.Muted()) << "the menu is heard again";
}

TEST_F(RunSceneWiringTest, TheTitleScreenSellsTheShieldAndHandsASavedOneToTheNextRun) {
    // Saved before the menu opens, so the shield below can only have come from the store.
    store.SetInt("HaveShield", 1);
    Open(SceneList::kMenu);
    Tick(1);
    ShieldButton* shield = Find<ShieldButton>();
    ASSERT_NE(shield, nullptr);
    ASSERT_NE(MainMenu::instance, nullptr);
    EXPECT_TRUE(Under(&shield->gameObject(), MainMenu::instance->m_TitleScreen));
    EXPECT_TRUE(shield->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(ShieldButton::HaveShield);
    EXPECT_TRUE(shield->m_IconShieldOn->ActiveSelf());

    // A run opened without the menu (a reload from its final screen) still gets it.
    ShieldButton::HaveShield = false;
    OpenRun();
    EXPECT_TRUE(ShieldButton::HaveShield);
    ASSERT_NE(Player::instance, nullptr);
    Player& player = *Player::instance;
    TickSeconds(3.5f);
    // The hit must cost the shield and no life: the life read here has to be unchanged after the
    // damage, and the flag has to be down.
    const float life = player.Life();
    player.TakeDamage(1.0f);
    EXPECT_FLOAT_EQ(player.Life(), life);
    EXPECT_FALSE(ShieldButton::HaveShield);
    // The default of -1 tells a stored 0 from a missing key, so this shows that the used shield
    // was written back.
    EXPECT_EQ(store.GetInt("HaveShield", -1), 0);
}

}  // namespace
}  // namespace dashfall::testing
