/*
 * Walks through the menu scene by pressing elements by name, then checks which screens are active,
 * which design events were recorded and which settings were saved. Each test prepares save keys or
 * static flags first and opens the menu after that, because the menu acts on them as it starts. A
 * press also runs two frames, so the checks that follow see its result. Opening the menu a second
 * time in one test stands for a later visit with the same store.
 */
#include "platform/audio/AudioSource.h"
#include "platform/ui/Toggle.h"
#include "screens/AudioController.h"
#include "tests/menu/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

using engine::AnalyticsEvent;

class MenuFlowTest : public MenuSceneFixture {
protected:
    // Leaves out names that begin with "upgrade:", because each menu start records a batch of them
    // that would hide the button events. A call of rfind with position 0 can match only at the
    // very start, so "upgrade:spark:level0" is dropped and "main_menu:start" is kept.
    std::vector<std::string> DesignNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : events.events) {
            if (e.kind == AnalyticsEvent::Kind::Design && e.name.rfind("upgrade:", 0) != 0) {
                names.push_back(e.name);
            }
        }
        return names;
    }

    // Returns the number of frames run until the scene became active, or -1 if the limit passed
    // first. The tick comes before the check, so a scene that is already active gives 1, and any
    // result above 0 means success.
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

TEST_F(MenuFlowTest, OnAFreshInstallTheStartButtonGoesStraightIntoARun) {
    OpenMenu();
    EXPECT_TRUE(Shown("TitleScreen"));
    EXPECT_FALSE(Shown("UpgradesScreen"));
    EXPECT_FALSE(Shown("OptionsScreen"));
    EXPECT_FALSE(Shown("CheckpointPanel"));
    Press("PlayButton");
    // The whole list is compared, so the order counts and no other menu event may appear: the
    // run's start is recorded before the button's own event.
    const std::vector<std::string> expected{"level_start_from:start", "main_menu:start"};
    EXPECT_EQ(DesignNames(), expected);
    EXPECT_FALSE(Shown("CheckpointPanel"));
    EXPECT_GT(TickUntilScene("run", 120), 0);
}

TEST_F(MenuFlowTest, OnceACheckpointIsOpenTheStartButtonOpensThePanel) {
    // Has to be set before the menu opens. With the key absent, as in the fresh install test, the
    // same button starts a run instead.
    SaveKeys::MilestoneLockFirstCheckPoint.Set(false);
    OpenMenu();
    Press("PlayButton");
    EXPECT_TRUE(Shown("CheckpointPanel"));
    EXPECT_TRUE(Shown("TitleScreen"));
    // No "level_start_from" event may appear here, because opening the panel does not start a run.
    const std::vector<std::string> expected{"main_menu:start"};
    EXPECT_EQ(DesignNames(), expected);
    Press("CloseCheckpointsButton");
    EXPECT_FALSE(Shown("CheckpointPanel"));
    EXPECT_TRUE(Shown("TitleScreen"));
}

TEST_F(MenuFlowTest, TheShopOpensAndClosesOverTheTitle) {
    OpenMenu();
    Press("ShopButton");
    EXPECT_TRUE(Shown("UpgradesScreen"));
    EXPECT_FALSE(Shown("TitleScreen"));
    EXPECT_TRUE(Shown("CurrencyPanel"));
    EXPECT_EQ(events.CountDesign("main_menu:shop"), 1u);
    Press("CloseUpgradesButton");
    EXPECT_FALSE(Shown("UpgradesScreen"));
    EXPECT_TRUE(Shown("TitleScreen"));
}

TEST_F(MenuFlowTest, TheSwitchesTakeEffectAtOnceAndAreSaved) {
    OpenMenu();
    Press("OptionsButton");
    EXPECT_EQ(events.CountDesign("main_menu:options"), 1u);
    ASSERT_TRUE(Shown("OptionsScreen"));
    EXPECT_TRUE(ObjectNamed("SoundToggle")->GetComponent<engine::Toggle>()->IsOn());
    Press("SoundToggle");
    EXPECT_TRUE(AudioController::IsSoundMute());
    // The default of -1 tells a missing key apart from a saved 0, so this proves that the mute was
    // written.
    EXPECT_EQ(store.GetInt("Sound", -1), 0);
    EXPECT_TRUE(MainMenu::instance->Audio()->Mute()) << "the menu's own sounds go quiet at once";
    EXPECT_EQ(LabelText("SoundToggleLabel"), "SOUND  OFF");

    Press("MusicToggle");
    EXPECT_TRUE(AudioController::IsMusicMute());
    EXPECT_TRUE(ObjectNamed("MenuMusic")->GetComponent<engine::AudioSource>()->Mute());
    EXPECT_TRUE(AudioController::IsSoundMute()) << "one switch changes only its setting";
    Press("SoundToggle");
    EXPECT_FALSE(AudioController::IsSoundMute());

    // The next visit shows the saved settings.
    OpenMenu();
    Press("OptionsButton");
    // Music was left off and sound was switched back on, so the two toggles must differ. A menu
    // that ignored the store could not show this by defaulting both to the same state.
    EXPECT_FALSE(ObjectNamed("MusicToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_TRUE(ObjectNamed("SoundToggle")->GetComponent<engine::Toggle>()->IsOn());
}

TEST_F(MenuFlowTest, EscapeClosesTheTopPanelOnly) {
    OpenMenu();
    Press("OptionsButton");
    Press("AboutButton");
    ASSERT_TRUE(Shown("AboutScreen"));
    // The key goes up again for a frame after each press, so that the next call counts as a new
    // press and not as one long hold.
    auto escape = [this] {
        Engine().InputRaw().SetKey(engine::KeyCode::Escape, true);
        Tick(1);
        Engine().InputRaw().SetKey(engine::KeyCode::Escape, false);
        Tick(1);
    };
    escape();
    EXPECT_FALSE(Shown("AboutScreen"));
    EXPECT_TRUE(Shown("OptionsScreen"));
    escape();
    EXPECT_FALSE(Shown("OptionsScreen"));
    EXPECT_TRUE(Shown("TitleScreen"));

    Press("ShopButton");
    Press("Tab:Spark");
    Press("InfoButton:Spark");
    escape();
    EXPECT_FALSE(Shown("SkillDetailsPanel"));
    EXPECT_TRUE(Shown("UpgradesScreen"));
    escape();
    EXPECT_TRUE(Shown("TitleScreen"));
    escape();
    EXPECT_TRUE(Shown("TitleScreen")) << "the title has nothing to close";
}

TEST_F(MenuFlowTest, TheRunsUpgradeExitLandsOnTheShopAndTheNextRunClearsIt) {
    MainMenu::StartWithUpgradesOpen = true;
    OpenMenu();
    EXPECT_TRUE(Shown("UpgradesScreen"));
    EXPECT_FALSE(Shown("TitleScreen"));
    Press("CloseUpgradesButton");
    Press("PlayButton");
    EXPECT_FALSE(MainMenu::StartWithUpgradesOpen);
}

TEST_F(MenuFlowTest, EveryMenuStartClearsTheStartWave) {
    // The 11 is just a nonzero leftover. No button is pressed before the check, so opening the
    // menu must be what clears it.
    SaveKeys::ButtonInfoStartWave.Set(11);
    OpenMenu();
    EXPECT_EQ(SaveKeys::ButtonInfoStartWave.Get(), 0);
}

}  // namespace
}  // namespace dashfall::testing
