/*
 * Walks the menu's checkpoint panel through button presses and checks what each press leaves in
 * the labels, the balance, the save keys, the recorded events and the run scene. A test sets the
 * stored locks and the balance first, then opens the panel, and only then presses checkpoint
 * buttons; prices and waves are taken from the game data. A chosen wave is held in
 * ButtonInfoStartWave, with StartFromWaveX raised beside it, until a run uses it or the choice is
 * dropped.
 */
#include "platform/ui/Image.h"
#include "run/MilestoneButton.h"
#include "tests/menu/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dashfall::testing {
namespace {

using engine::AnalyticsEvent;

class CheckpointTest : public MenuSceneFixture {
protected:
    /// The checkpoint panel, open, with the first checkpoint and those listed unlocked.
    void OpenPanel(std::initializer_list<int> openWaves) {
        // The locks go into the store before the menu opens, so the buttons find them in place
        // whenever they read them.
        SaveKeys::MilestoneLockFirstCheckPoint.Set(false);
        for (int wave : openWaves) {
            SaveKeys::MilestoneLock(wave).Set(false);
        }
        OpenMenu();
        Press("PlayButton");
        // A failed ASSERT leaves only this helper: the calling test would still go on with its
        // next line.
        ASSERT_TRUE(Shown("CheckpointPanel"));
    }

    // Buttons carry their index in the object name, so 2 looks for "CheckpointButton:2". The
    // result is dereferenced at once, so the panel's objects must already exist.
    MilestoneButton& Button(int index) {
        return *ObjectNamed("CheckpointButton:" + std::to_string(index))
                    ->GetComponent<MilestoneButton>();
    }

    const Spots& Spot(int index) { return data.waves.checkpoints.spots.at(index); }

    // Ticks frame by frame and returns how many frames it took, counted from 1, or -1 if the scene
    // has not come up within the limit. Callers therefore test for a result above 0.
    int TickUntilScene(const std::string& name, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Tick(1);
            if (ActiveScene().Name() == name) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(CheckpointTest, ButtonsShowLockedOpenUnaffordableAndFree) {
    ASSERT_GE(data.waves.checkpoints.spots.size(), 3u);
    ASSERT_EQ(Spot(0).price, 0) << "the first checkpoint is the free start";
    // One short of the price is the largest balance that still cannot pay, so the edge of the
    // comparison is tested.
    GiveData(Spot(1).price - 1);
    OpenPanel({Spot(1).wave});

    // The free first checkpoint is open although its key says locked.
    EXPECT_TRUE(SaveKeys::MilestoneLock(Spot(0).wave).EqualsOne());
    EXPECT_EQ(LabelText("CheckpointPrice:0"), "FREE");
    EXPECT_TRUE(Button(0).m_Button->IsInteractable());

    // Open but the balance is short: pressable, with its own face.
    EXPECT_EQ(LabelText("CheckpointPrice:1"), std::to_string(Spot(1).price));
    EXPECT_TRUE(Button(1).m_Button->IsInteractable());
    EXPECT_EQ(Button(1).m_ButtonRenderer->sprite, Button(1).m_ButtonSprite_UnlockedNoData);

    // Locked: grey dashes, not pressable.
    EXPECT_EQ(LabelText("CheckpointPrice:2"), "---");
    EXPECT_FALSE(Button(2).m_Button->IsInteractable());
    EXPECT_EQ(Button(2).m_ButtonRenderer->sprite, Button(2).m_ButtonSprite_Locked);
    EXPECT_EQ(Button(2).m_Price_Text->color, Button(2).m_LockedPriceColor);
}

TEST_F(CheckpointTest, TheProgressBarShowsTheBestProgress) {
    // Progress is stored as a percentage and the bar fills from 0 to 1, so 40 must give 0.4.
    SaveKeys::MaxProgressAchieved.Set(40.0f);
    OpenPanel({});
    EXPECT_FLOAT_EQ(
        ObjectNamed("CheckpointProgressFill")->GetComponent<engine::Image>()->fillAmount, 0.4f);
}

TEST_F(CheckpointTest, TooLittleDataGivesTheErrorAndOpensNothing) {
    GiveData(Spot(1).price - 1);
    OpenPanel({Spot(1).wave});
    Press("CheckpointButton:1");
    EXPECT_FALSE(Shown("CheckpointConfirmation"));
    // Zero stands for no chosen wave: the refused press must not leave one behind.
    EXPECT_EQ(SaveKeys::ButtonInfoStartWave.Get(), 0);
}

TEST_F(CheckpointTest, APaidStartTakesThePriceSendsItsEventsAndStartsAtItsWave) {
    SaveKeys::Tutorial.Set(false);
    // The 50 on top makes a double charge visible: one payment leaves exactly 50, a second would
    // change that.
    GiveData(Spot(2).price + 50);
    OpenPanel({Spot(1).wave, Spot(2).wave});
    Press("CheckpointButton:2");
    ASSERT_TRUE(Shown("CheckpointConfirmation"));
    EXPECT_EQ(LabelText("ConfirmWaveText"), std::to_string(Spot(2).wave));
    EXPECT_EQ(LabelText("ConfirmPriceText"), std::to_string(Spot(2).price));
    EXPECT_EQ(GameController::DataCurrency, Spot(2).price + 50) << "paid only on confirmation";

    Press("ConfirmCheckpointButton");
    // A second press while the screen covers itself charges nothing more.
    Press("ConfirmCheckpointButton");
    EXPECT_EQ(GameController::DataCurrency, 50);
    EXPECT_EQ(SaveKeys::DataCurrency.Get(), 50);
    // The event is named after the checkpoint's index, not after its wave.
    EXPECT_EQ(events.CountDesign("level_start_from:checkpoint2"), 1u);
    std::size_t sinks = 0;
    // Each resource event has to equal the expected sink, so a stray one of another amount or item
    // fails here, and the count then rules out a repeat.
    for (const AnalyticsEvent& e : events.events) {
        if (e.kind == AnalyticsEvent::Kind::Resource) {
            EXPECT_EQ(e, AnalyticsEvent::Resource(engine::ResourceFlow::Sink, "data",
                                                  static_cast<float>(Spot(2).price), "Checkpoint",
                                                  "Checkpoint2"));
            ++sinks;
        }
    }
    EXPECT_EQ(sinks, 1u);

    ASSERT_GT(TickUntilScene("run", 120), 0);
    Tick(2);
    // The run's counter stands one below the chosen wave at this point: a checkpoint at wave 11
    // would read 10.
    EXPECT_FLOAT_EQ(SpawnController::CurrentWave, static_cast<float>(Spot(2).wave - 1));
    // Starting the run uses up the choice, so a later run does not begin at the same wave.
    EXPECT_EQ(SaveKeys::ButtonInfoStartWave.Get(), 0);
}

TEST_F(CheckpointTest, AChoiceLeftByClosingThePanelDoesNotCarryIntoTheFreeStart) {
    SaveKeys::Tutorial.Set(false);
    GiveData(Spot(1).price);
    OpenPanel({Spot(1).wave});
    Press("CheckpointButton:1");
    // The flag is raised by choosing the checkpoint, before any confirmation, which is why closing
    // the panel has to lower it again.
    ASSERT_TRUE(SpawnController::StartFromWaveX);
    Press("CloseCheckpointsButton");
    EXPECT_FALSE(SpawnController::StartFromWaveX);
    EXPECT_EQ(SaveKeys::ButtonInfoStartWave.Get(), 0);

    Press("PlayButton");
    Press("CheckpointButton:1");
    Engine().InputRaw().SetKey(engine::KeyCode::Escape, true);  // the pop-up closes
    Tick(1);
    // The key is released for a frame of its own, so it is no longer held when the next button is
    // pressed.
    Engine().InputRaw().SetKey(engine::KeyCode::Escape, false);
    Tick(1);
    EXPECT_FALSE(Shown("CheckpointConfirmation"));
    Press("CheckpointButton:1");
    // Straight to the free checkpoint from an open confirmation's panel.
    Press("CheckpointButton:0");
    EXPECT_EQ(events.CountDesign("level_start_from:checkpointfree"), 1u);
    ASSERT_GT(TickUntilScene("run", 120), 0);
    Tick(2);
    // Wave 0 shows that the free start won over the paid checkpoint chosen just before it.
    EXPECT_FLOAT_EQ(SpawnController::CurrentWave, 0.0f);
    EXPECT_EQ(GameController::DataCurrency, Spot(1).price) << "nothing was paid";
}

TEST_F(CheckpointTest, ClosingTheConfirmationDropsTheChoice) {
    GiveData(Spot(1).price);
    OpenPanel({Spot(1).wave});
    Press("CheckpointButton:1");
    // The wave is already stored while the confirmation is open, so closing the pop-up must undo
    // it as well as hide it.
    EXPECT_EQ(SaveKeys::ButtonInfoStartWave.Get(), Spot(1).wave);
    Press("CloseConfirmationButton");
    EXPECT_FALSE(Shown("CheckpointConfirmation"));
    EXPECT_EQ(SaveKeys::ButtonInfoStartWave.Get(), 0);
    EXPECT_FALSE(SpawnController::StartFromWaveX);
}

}  // namespace
}  // namespace dashfall::testing
