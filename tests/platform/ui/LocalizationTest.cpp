/*
 * Checks how terms resolve per language and how a LocalizedText writes the result into the Text on
 * its own object. Tables and the current language are static, so the fixture resets them before
 * and after each test and loads two small tables. It also loads a scene, since the label tests
 * need objects and ticks.
 */
#include "platform/ui/Localization.h"

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Reset();
        Localization::SetTable("English", {{"RANK_1", "Rookie"}, {"MAX_LEVEL", "Level.MAX"}});
        // MAX_LEVEL is left out of this table on purpose of the lookup test: a term missing here
        // shows itself and does not fall back to English.
        Localization::SetTable("Portuguese", {{"RANK_1", "Novato"}});
        SceneManager::SetSceneList({SceneEntry{"test", nullptr}});
        engine.LoadFirstScene(0);
    }
    void TearDown() override { Localization::Reset(); }

    Engine engine;
};

TEST_F(LocalizationTest, TermsResolveInTheCurrentLanguageOrShowThemselves) {
    EXPECT_EQ(Localization::CurrentLanguage(), "English");  // the first table loaded
    EXPECT_EQ(Localization::Get("RANK_1"), "Rookie");
    EXPECT_EQ(Localization::Get("RANK_9"), "RANK_9");
    EXPECT_TRUE(Localization::Has("MAX_LEVEL"));

    Localization::SetLanguage("Portuguese");
    EXPECT_EQ(Localization::Get("RANK_1"), "Novato");
    EXPECT_EQ(Localization::Get("MAX_LEVEL"), "MAX_LEVEL");  // no entry in this table
    EXPECT_FALSE(Localization::Has("MAX_LEVEL"));

    // A language without a table can still be selected; each lookup then returns its term, and
    // Languages() keeps listing just the two loaded tables.
    Localization::SetLanguage("Klingon");
    EXPECT_EQ(Localization::Get("RANK_1"), "RANK_1");
    EXPECT_EQ(Localization::Languages(), std::vector<std::string>({"English", "Portuguese"}));
}

TEST_F(LocalizationTest, LocalizedLabelFollowsTermAndLanguage) {
    GameObject& go = engine.ActiveScene()->CreateObject("RankName");
    Text& text = go.AddComponent<Text>();
    LocalizedText& loc = go.AddComponent<LocalizedText>();
    loc.SetTerm("RANK_1");
    EXPECT_EQ(text.text, "Rookie");

    Localization::SetLanguage("Portuguese");
    // Setting a term on the label updates the text at once, while a changed language or table
    // entry is checked after a tick.
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(text.text, "Novato");

    Localization::SetTerm("Portuguese", "RANK_1", "Recruta");
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(text.text, "Recruta");

    loc.SetTerm("RANK_404");
    EXPECT_EQ(text.text, "RANK_404");
}

TEST_F(LocalizationTest, LabelAddedBeforeItsTextFindsItLater) {
    GameObject& go = engine.ActiveScene()->CreateObject("Locked");
    LocalizedText& loc = go.AddComponent<LocalizedText>();
    loc.SetTerm("MAX_LEVEL");
    // The term was set while the object had no Text, so the string has to be written on a later
    // tick.
    Text& text = go.AddComponent<Text>();
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(text.text, "Level.MAX");
}

}  // namespace
