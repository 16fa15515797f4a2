/*
 * Runs a BotCareer on the menu scene and judges it by the save keys it leaves behind. Each test
 * sets a Data balance, opens the menu and lets PlayMenu alternate the career's decisions with
 * engine ticks until the run scene opens or the frame budget is spent. The active career must buy
 * and then start a run; the inactive one must leave both the shop levels and the scene as they
 * were.
 */
#include "app/lib/BotCareer.h"

#include "app/lib/InputScript.h"
#include "menu/UpgradesData.h"
#include "tests/menu/MenuSceneFixture.h"

#include <gtest/gtest.h>

namespace dashfall::testing {
namespace {

class BotCareerTest : public MenuSceneFixture {
protected:
    /// The career looks after the menu until the run scene opens (or frames run out).
    void PlayMenu(BotCareer& career, int frames) {
        InputFeed feed(Engine().InputRaw());
        for (int i = 0; i < frames && ActiveScene().Name() == "menu"; ++i) {
            career.Observe();
            career.Think(feed);
            Tick(1);
        }
    }
};

TEST_F(BotCareerTest, TheCareerBuysTheCheapestNextLevelsFirstThenStartsARun) {
    SaveKeys::Tutorial.Set(false);
    const auto& u = *data.upgrades;
    // Enough for the three cheapest first levels and not for a fourth purchase.
    const std::int32_t three =
        u.hyperStrike.price[0] + u.extraDamage.price[0] + u.extraLife.price[0];
    ASSERT_LT(u.extraLife.price[0], u.spark.price[0]);
    // The 10 left over must not reach the second HyperStrike level, or a fourth purchase would
    // upset the final balance.
    ASSERT_LT(10, u.hyperStrike.price[1]);
    GiveData(three + 10);
    OpenMenu();
    BotCareer career(true);
    PlayMenu(career, 2000);
    EXPECT_EQ(ActiveScene().Name(), "run");
    EXPECT_EQ(SaveKeys::SlotLevel("HyperStrike").Get(), 1);
    EXPECT_EQ(SaveKeys::SlotLevel("Damage").Get(), 1);
    EXPECT_EQ(SaveKeys::SlotLevel("ExtraLife").Get(), 1);
    EXPECT_EQ(SaveKeys::SlotLevel("Spark").Get(), 0);
    EXPECT_EQ(SaveKeys::SlotLevel("CyberExplosion").Get(), 0);
    EXPECT_EQ(SaveKeys::DataCurrency.Get(), 10);
    EXPECT_FLOAT_EQ(SpawnController::CurrentWave, 0.0f) << "no checkpoint is open yet";
}

TEST_F(BotCareerTest, OffTheCareerLeavesTheMenuAlone) {
    GiveData(100000);
    OpenMenu();
    BotCareer career(false);
    PlayMenu(career, 300);
    EXPECT_EQ(ActiveScene().Name(), "menu");
    // Exists, not Get, is asked here because a stored 0 would also show that the menu had been
    // touched.
    EXPECT_FALSE(SaveKeys::SlotLevel("Damage").Exists());
    EXPECT_STREQ(career.FinalExit(), "PlayAgainButton");
    EXPECT_STREQ(BotCareer(true).FinalExit(), "UpgradesButton");
}

}  // namespace
}  // namespace dashfall::testing
