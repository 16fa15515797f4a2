#include "tests/run/GameScenesFixture.h"

#include "platform/animation/Animator.h"
#include "run/SaveKeys.h"

#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

class UIControllerTest : public GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        SaveKeys::Tutorial.Set(false);
        Open(SceneList::kRun);
        Tick(1);
        ASSERT_NE(UIController::instance, nullptr);
        ASSERT_NE(Player::instance, nullptr);
    }
};

TEST_F(UIControllerTest, TheHudShowsWaveDataLifeAndCombo) {
    struct Case {
        float wave;
        std::int32_t data;
        float life;
        std::int32_t combo;
        const char* stage;
        const char* score;
        const char* lifeText;
        const char* comboText;
    };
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
        Tick(1);
        EXPECT_EQ(LabelText("StageText"), c.stage);
        EXPECT_EQ(LabelText("ScoreText"), c.score);
        EXPECT_EQ(LabelText("LifeText"), c.lifeText);
        EXPECT_EQ(LabelText("ComboText"), c.comboText);
    }
}

TEST_F(UIControllerTest, TheFirstFrameResetsThePerRunStateAndPricesFromTheData) {
    UIController& ui = *UIController::instance;
    EXPECT_EQ(ui.m_InitialPaidLifeValue, data.run.paidExtraLife.price);
    EXPECT_EQ(ui.m_PaidExtraLifeTimes, 0);
    EXPECT_EQ(ui.m_currencyPaidDiference, 0);
    EXPECT_TRUE(ui.m_CanGetExtraLife);
    EXPECT_TRUE(ui.m_CanGetDoubleReward);
    ASSERT_NE(ui.m_HUD, nullptr);
    EXPECT_TRUE(ui.m_HUD->ActiveInHierarchy());
    EXPECT_FALSE(ui.m_GameOverCanvas_BG->ActiveSelf());
    EXPECT_FALSE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
}

TEST_F(UIControllerTest, TheStartSequenceRemembersTheSavedBalanceAndShowsReadyThenGo) {
    ResetGameStatics();
    store.SetInt("DataCurrency", 420);
    SaveKeys::Tutorial.Set(false);
    Open(SceneList::kRun);
    SpawnController::EnemiesOnScreen = 5;
    Tick(1);
    UIController& ui = *UIController::instance;
    EXPECT_EQ(ui.m_DataCollectedPerRun_Value, 420);
    EXPECT_EQ(static_cast<int>(SpawnController::EnemiesOnScreen), 0);
    ASSERT_NE(ui.m_ReadyGo, nullptr);
    Tick(1);
    EXPECT_EQ(ui.m_ReadyGo->CurrentStateName(), "Ready");
    EXPECT_EQ(LabelText("ReadyGoText"), "READY");
    Tick(150);
    EXPECT_EQ(ui.m_ReadyGo->CurrentStateName(), "Go");
    EXPECT_EQ(LabelText("ReadyGoText"), "GO!");
    Tick(60);
    EXPECT_EQ(ui.m_ReadyGo->CurrentStateName(), "Hidden");
}

TEST_F(UIControllerTest, AHitSlowsTimeForATenthOfAGameSecondAndFlashesTheScreen) {
    Tick(200);
    Player::TakeDamageEvent.Raise();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    Tick(1);
    EXPECT_EQ(UIController::instance->m_DamageScreen->CurrentStateName(), "Damage");
    // 0.1 s of game time at a fifth of the speed is half a second of real time.
    Tick(28);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.2f);
    Tick(3);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(UIControllerTest, ThePauseAndResumeButtonsStopAndRestartTime) {
    Tick(200);
    UIController& ui = *UIController::instance;
    Engine().InputRaw().PressButton("PauseButton");
    Tick(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(ui.m_PauseMenu->ActiveSelf());
    EXPECT_FALSE(ui.m_HUD->ActiveSelf());
    EXPECT_FALSE(Player::instance->CanMove());
    Engine().InputRaw().PressButton("ResumeButton");
    Tick(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(ui.m_PauseMenu->ActiveSelf());
    EXPECT_TRUE(ui.m_HUD->ActiveSelf());
    EXPECT_TRUE(Player::instance->CanMove());
}

TEST_F(UIControllerTest, EndingARunSavesTheBalanceAndOffersPlayAgain) {
    Tick(200);
    GameController::DataCurrency = 77;
    Player::GameOverEvent.Raise(false);
    EXPECT_EQ(store.GetInt("DataCurrency", -1), 77);
    UIController& ui = *UIController::instance;
    EXPECT_FALSE(ui.m_HUD->ActiveSelf());
    EXPECT_TRUE(ui.m_GameOverCanvas_BG->ActiveSelf());
    Tick(200);
    EXPECT_TRUE(ui.m_GameOverCanvas_FinalResult->ActiveSelf());
    EXPECT_TRUE(ui.m_GameOverLabel->ActiveSelf());
    EXPECT_FALSE(ui.m_MissionCompleteLabel->ActiveSelf());
    EXPECT_EQ(LabelText("DataCollectedText"), "77");

    Engine().InputRaw().PressButton("PlayAgainButton");
    Tick(10);
    EXPECT_EQ(events.CountDesign("game_over:retry"), 1u);
    EXPECT_EQ(ActiveScene().Name(), "run");
    // A fresh run: its first frame has sent the run-start events again.
    EXPECT_EQ(events.CountDesign("levelstart:life"), 2u);
    ASSERT_NE(UIController::instance, nullptr);
    EXPECT_TRUE(UIController::instance->m_HUD->ActiveSelf());
}

}  // namespace
}  // namespace dashfall::testing
