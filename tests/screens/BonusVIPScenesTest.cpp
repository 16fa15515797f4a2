// The bonus popup and the video tiles placed in the game's real scenes.
#include "tests/run/GameScenesFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "run/DoubleRewardTimer.h"
#include "run/GamesController.h"
#include "run/SaveKeys.h"
#include "screens/BonusVIPController.h"
#include "toolkit/MoreGames/MoreGamesData.h"
#include "toolkit/MoreGames/MoreGamesVideo.h"

namespace dashfall::testing {
namespace {

// Opens scenes from the real scene list and finds the popup, tiles and badge by object name. The
// MoreGamesData statics outlive a scene, so both SetUp and TearDown reset them.
class BonusVIPScenesTest : public GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        Talbrook::MoreGames::MoreGamesData::ResetStatics();
        // With this key saved as false the run scene starts without the tutorial, so a run goes
        // straight to play.
        SaveKeys::Tutorial.Set(false);
    }
    void TearDown() override {
        GameScenesFixture::TearDown();
        Talbrook::MoreGames::MoreGamesData::ResetStatics();
    }
    // A name that is not found counts as not shown, and an active object under an inactive parent
    // does too.
    bool Shown(const std::string& name) {
        engine::GameObject* o = ObjectNamed(name);
        return o && o->ActiveInHierarchy();
    }
    void Press(const std::string& button) {
        Engine().InputRaw().PressButton(button);
        Tick(1);
    }
    // Counts the tiles named prefix0 to prefix(count-1) that have a video entry to show. A tile
    // that is not found fails the test and counts as 0, so the sum stays usable.
    int TilesShowing(const std::string& prefix, int count) {
        int playing = 0;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* tile = ObjectNamed(prefix + std::to_string(i));
            EXPECT_NE(tile, nullptr) << prefix << i;
            auto* video =
                tile ? tile->GetComponent<Talbrook::MoreGames::MoreGamesVideo>() : nullptr;
            // The && binds tighter than ?:, so this adds 1 when the component exists and also has
            // its info, otherwise 0.
            playing += video && video->VideoInfo() ? 1 : 0;
        }
        return playing;
    }
};

TEST_F(BonusVIPScenesTest, TheMenuOffersTheBonusOnceEnoughWasPlayedAndClaimingIt) {
    Open(SceneList::kMenu);
    Tick(2);
    EXPECT_FALSE(Shown("BonusVIPPopup")) << "a fresh player is not offered it";

    // Two games are enough for the offer. The menu is opened again so that it starts with the new
    // count.
    GamesController::SetGamesCount(2);
    Open(SceneList::kMenu);
    Tick(2);
    ASSERT_TRUE(Shown("BonusVIPPopup"));
    Press("BonusVIPClaimButton");
    EXPECT_FALSE(Shown("BonusVIPPopup"));
    EXPECT_TRUE(DoubleRewardTimer::IsActive());

    Open(SceneList::kMenu);
    Tick(2);
    EXPECT_FALSE(Shown("BonusVIPPopup")) << "claimed: never offered again";
}

TEST_F(BonusVIPScenesTest, TheMenuTitleCarriesTilesWithDifferentGames) {
    Open(SceneList::kMenu);
    Tick(30);
    EXPECT_EQ(TilesShowing("MenuMoreGamesTile", 1) + TilesShowing("MenuMoreGamesTileR", 1), 2);
    // A set drops duplicates, so two names remain only if the left and right tiles show different
    // games.
    std::set<std::string> names;
    for (const char* tile : {"MenuMoreGamesTile0", "MenuMoreGamesTileR0"}) {
        names.insert(
            ObjectNamed(tile)->GetComponent<Talbrook::MoreGames::MoreGamesVideo>()->GameName());
    }
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names.count("Pixel Forge"), 0u) << "a disabled entry is never shown";
}

TEST_F(BonusVIPScenesTest, TheFinalScreenOffersTheBonusAfterARunButNeverAtItsStart) {
    GamesController::SetGamesCount(5);
    Open(SceneList::kRun);
    Tick(240);
    EXPECT_FALSE(Shown("BonusVIPPopup"));
    EXPECT_EQ(TilesShowing("FinalMoreGamesTileL", 1) + TilesShowing("FinalMoreGamesTileR", 1), 0);

    Player& player = *Player::instance;
    // Hits count only while m_CanTakeDamage is set. The wait is capped at 600 frames so that a
    // player who stays protected cannot hang the test.
    for (int i = 0; i < 600 && !player.m_CanTakeDamage; ++i) {
        Tick(1);
    }
    player.TakeDamage(1.0e6f);
    // Ten seconds at 60 frames a second, enough for the death, the final screen's background and
    // its delayed results.
    Tick(600);
    ASSERT_TRUE(Shown("GameOverResult"));
    EXPECT_TRUE(Shown("BonusVIPPopup"));
    EXPECT_EQ(TilesShowing("FinalMoreGamesTileL", 1) + TilesShowing("FinalMoreGamesTileR", 1), 2);
    Press("BonusVIPCloseButton");
    EXPECT_FALSE(Shown("BonusVIPPopup"));
    // Closing the popup is not claiming it, so the timer must not have started.
    EXPECT_FALSE(DoubleRewardTimer::IsActive());
}

TEST_F(BonusVIPScenesTest, TheRunsDoubleRewardBadgeFollowsTheClaimAndItsExpiryWithinAFrame) {
    Open(SceneList::kRun);
    Tick(2);
    auto* badge = ObjectNamed("DoubleRewardFeedback")->GetComponent<engine::Image>();
    ASSERT_NE(badge, nullptr);
    // The sprite before the claim serves as the reference, so the test needs no asset names.
    const std::string locked = badge->sprite;
    auto* bonus = ActiveScene().FindObjectOfType<BonusVIPController>(true);
    ASSERT_NE(bonus, nullptr);
    bonus->GiveBonus();
    Tick(1);
    const std::string unlocked = badge->sprite;
    EXPECT_NE(unlocked, locked);
    // The bonus lasts three days. One clock tick short of that it still runs, and the single tick
    // added below ends it: the moment of expiry itself already counts as expired.
    clock.Advance(3 * SavedDate::kTicksPerDay - 1);
    Tick(1);
    EXPECT_EQ(badge->sprite, unlocked);
    clock.Advance(1);
    Tick(1);
    EXPECT_EQ(badge->sprite, locked);
}

}  // namespace
}  // namespace dashfall::testing
