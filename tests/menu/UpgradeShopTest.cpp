/*
 * Covers the shop around the purchase: the unlock panels over unbought slots, the details panel,
 * the tabs and the greyed price. The unlock tests fill a slider by holding a button, which pays
 * the first level's price when full, and they count frames to catch the exact moment. The panel
 * stays for a second after success, and several tests act within that second by changing tabs,
 * holding again or reopening the menu. Balance, save keys and edited assets go in before the shop
 * opens, because the scene is built from them.
 */
#include "menu/SkillDetailsPanel.h"
#include "menu/UpgradesData.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Slider.h"
#include "tests/menu/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace dashfall::testing {
namespace {

class UpgradeShopTest : public MenuSceneFixture {
protected:
    // Expects the save keys and assets to be final, because it builds the menu scene anew. A
    // second call in one test acts as leaving the menu and coming back.
    void OpenShopAt(const std::string& tab) {
        OpenMenu();
        Press("ShopButton");
        Press("Tab:" + tab);
    }

    // Gives the text component itself, for checks on colour. The named label must exist, as the
    // pointers are followed without a test.
    engine::Text& Label(const std::string& name) {
        return *ObjectNamed(name)->GetComponent<engine::Text>();
    }
};

TEST_F(UpgradeShopTest, AFreshInstallCoversEverySlotWithItsUnlockPanel) {
    OpenShopAt("Spark");
    EXPECT_TRUE(Shown("LockPanel:Spark"));
    // The unlock is the first purchase, so it shows price[0], with no separate unlock price.
    EXPECT_EQ(LabelText("UnlockPriceText:Spark"), std::to_string(data.upgrades->spark.price[0]));
}

TEST_F(UpgradeShopTest, AnUnlockPriceOf500CompletesOnTheFiftiethFrameOfTheHold) {
    auto edited = std::make_shared<UpgradesData>(*data.upgrades);
    edited->spark.price[0] = 500;
    // The pointer is copied, not moved, because the tier's lifetime is read through edited further
    // down.
    data.upgrades = edited;
    GiveData(600);
    OpenShopAt("Spark");
    // Each frame adds 500 / 50 = 10, so 49 frames bring the slider to 490 and the purchase is
    // still open. The next frame reaches 500 and leaves 600 - 500 = 100.
    Hold("UnlockButton:Spark", 49, false);
    EXPECT_EQ(Slot("Spark").currentLevel, 0);
    EXPECT_FLOAT_EQ(ObjectNamed("UnlockSlider:Spark")->GetComponent<engine::Slider>()->Value(),
                    490.0f);
    Tick(1);
    EXPECT_EQ(Slot("Spark").currentLevel, 1);
    EXPECT_EQ(GameController::DataCurrency, 100);
    EXPECT_EQ(SaveKeys::DataCurrency.Get(), 100);
    EXPECT_EQ(SaveKeys::SlotLevel("Spark").Get(), 1);
    EXPECT_TRUE(SaveKeys::SparkIsOn.EqualsOne());
    // The slot's level is 1, but the tier in effect is the first one, index 0.
    EXPECT_EQ(SaveKeys::CurrentUpgradeLevelSpark.Get(), 0);
    EXPECT_FLOAT_EQ(SaveKeys::SparkLifeTime.Get(-1.0f), edited->spark.tiers[0].lifeTime);
    EXPECT_EQ(events.CountDesign("upgrade:spark:level0"), 2u) << "menu start, then the unlock";
    EXPECT_TRUE(ObjectNamed("LockPanel:Spark")
                    ->GetComponent<engine::Animator>()
                    ->IsTriggerSet("UnlockSuccess"));
    // The panel goes a second later.
    EXPECT_TRUE(Shown("LockPanel:Spark"));
    // One second at 60 frames, and one frame to spare.
    Tick(61);
    EXPECT_FALSE(Shown("LockPanel:Spark"));
}

TEST_F(UpgradeShopTest, APageClosedWithinTheSecondAfterAnUnlockShowsNoPanelWhenReopened) {
    GiveData(1000);
    OpenShopAt("Charge");
    Hold("UnlockButton:HyperStrike", 60);
    ASSERT_EQ(Slot("HyperStrike").currentLevel, 1);
    Press("Tab:Life");  // the page goes before the panel's second is over
    // The second runs out while the page is closed, so the panel must be gone on return even
    // though its page was not open at the moment it was due to hide.
    Tick(90);
    Press("Tab:Charge");
    EXPECT_FALSE(Shown("LockPanel:HyperStrike"));
    EXPECT_TRUE(Shown("BuyButton:HyperStrike"));
}

TEST_F(UpgradeShopTest, AnUnlockWithTooLittleDataFailsAndResetsTheSlider) {
    auto edited = std::make_shared<UpgradesData>(*data.upgrades);
    edited->extraDamage.price[0] = 80;
    data.upgrades = edited;
    GiveData(10);
    OpenShopAt("Damage");
    // 80 Data in steps of 80 / 50 = 1: full after 80 frames.
    Hold("UnlockButton:Damage", 79, false);
    EXPECT_FLOAT_EQ(ObjectNamed("UnlockSlider:Damage")->GetComponent<engine::Slider>()->Value(),
                    79.0f);
    // The balance is judged only when the slider is full. On the 80th frame 10 is found to be less
    // than 80, so nothing is paid and the slider drops back to 0.
    Tick(1);
    EXPECT_EQ(Slot("Damage").currentLevel, 0);
    EXPECT_EQ(GameController::DataCurrency, 10);
    EXPECT_FLOAT_EQ(ObjectNamed("UnlockSlider:Damage")->GetComponent<engine::Slider>()->Value(),
                    0.0f);
    EXPECT_TRUE(ObjectNamed("LockPanel:Damage")
                    ->GetComponent<engine::Animator>()
                    ->IsTriggerSet("UnlockError"));
    EXPECT_FALSE(SaveKeys::SlotLevel("Damage").Exists());
}

TEST_F(UpgradeShopTest, LeavingTheMenuRightAfterAnUnlockNeitherBringsThePanelBackNorChargesTwice) {
    const std::int32_t price = data.upgrades->extraLife.price[0];
    // Three times the price leaves room for a second charge. The single life and the remaining
    // price * 2 therefore show that the repeated hold was refused for a reason other than lack of
    // Data.
    GiveData(price * 3);
    OpenShopAt("Life");
    Hold("UnlockButton:ExtraLife", 60);
    ASSERT_EQ(Slot("ExtraLife").currentLevel, 1);
    // The keys are written at once, not when the panel hides.
    EXPECT_EQ(SaveKeys::SlotLockPanel("ExtraLife").Raw(), 0);
    EXPECT_EQ(SaveKeys::SlotLock("ExtraLife").Raw(), 0);
    // A second hold in the same second buys nothing more.
    Hold("UnlockButton:ExtraLife", 55);
    EXPECT_EQ(SaveKeys::PlayerLife.Get(), 1);

    // Back into the menu within the second: no panel over a bought slot.
    OpenShopAt("Life");
    // This is a newly built scene, so the panel stays away because of the saved key and not
    // because of the old panel's timer.
    EXPECT_FALSE(Shown("LockPanel:ExtraLife"));
    EXPECT_EQ(Slot("ExtraLife").currentLevel, 1);
    EXPECT_EQ(GameController::DataCurrency, price * 2);
    // The next level is bought with the ordinary hold at its own price.
    Hold("BuyButton:ExtraLife", 61);
    EXPECT_EQ(SaveKeys::PlayerLife.Get(), 2);
    EXPECT_EQ(GameController::DataCurrency, price * 2 - data.upgrades->extraLife.price[1]);
}

TEST_F(UpgradeShopTest, TheDetailsOfAnUnboughtSparkShowDashesAndTierZeroInGreen) {
    OpenShopAt("Spark");
    Press("InfoButton:Spark");
    ASSERT_TRUE(Shown("SkillDetailsPanel"));
    const SparkTier& t0 = data.upgrades->spark.tiers[0];
    EXPECT_EQ(LabelText("SkillNameText"), "Spark");
    // Nothing is owned, so there is no current tier to show, and the next column holds tier 0.
    EXPECT_EQ(LabelText("CurrentInfo:Damage"), "Damage --");
    EXPECT_EQ(LabelText("CurrentInfo:Chance"), "Chance --");
    EXPECT_EQ(LabelText("CurrentInfo:Duration"), "Duration --");
    EXPECT_EQ(LabelText("CurrentInfo:FireRate"), "Fire rate --");
    EXPECT_EQ(LabelText("NextInfo:Damage"), "1");
    EXPECT_EQ(LabelText("NextInfo:Chance"), "15%");
    EXPECT_EQ(LabelText("NextInfo:Duration"), "4 sec");
    EXPECT_EQ(LabelText("NextInfo:FireRate"), "0.6 sec");
    // Ties the fixed texts to the asset: 0.15 is shown as 15%. If the data changes, this line
    // fails too and points to the cause.
    EXPECT_FLOAT_EQ(t0.chanceToSpawn, 0.15f) << "the texts above follow the data";
    const engine::Color green =
        ObjectNamed("SkillDetailsPanel")->GetComponent<SkillDetailsPanel>()->m_Green;
    for (const char* row : {"Damage", "Chance", "Duration", "FireRate"}) {
        SCOPED_TRACE(row);
        // With no current value to compare against, all four next values count as gains.
        EXPECT_EQ(Label(std::string("NextInfo:") + row).color, green);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Shown("Arrow:" + std::to_string(i)));
    }
    Press("CloseDetailsButton");
    EXPECT_FALSE(Shown("SkillDetailsPanel"));
}

TEST_F(UpgradeShopTest, TheDetailsOfOwnedUpgradesCompareTheirTierWithTheNext) {
    // Tier 0 is also what an unbought upgrade reports, so this flag marks the damage upgrade as
    // owned. The other two are set without a flag and still show current values.
    SaveKeys::DamageIsOn.Set(true);
    SaveKeys::CurrentUpgradeLevelExtraDamage.Set(0);
    SaveKeys::CurrentUpgradeLevelHyperStrike.Set(2);
    SaveKeys::PlayerLife.Set(3);
    OpenShopAt("Damage");
    const auto& damage = data.upgrades->extraDamage.tiers;
    Press("InfoButton:Damage");
    EXPECT_EQ(LabelText("CurrentInfo:Damage"), "Damage +" + std::to_string(damage[0].damage));
    EXPECT_EQ(LabelText("NextInfo:Damage"), "+" + std::to_string(damage[1].damage));
    // Damage has a single value, so just the first row and its arrow are shown.
    EXPECT_FALSE(Shown("CurrentInfo:Chance"));
    EXPECT_TRUE(Shown("Arrow:0"));
    EXPECT_FALSE(Shown("Arrow:1"));
    Press("CloseDetailsButton");

    Press("Tab:Charge");
    Press("InfoButton:HyperStrike");
    // The displayed name differs from the slot's key, which remains HyperStrike in element names.
    EXPECT_EQ(LabelText("SkillNameText"), "Extra Charge");
    EXPECT_EQ(LabelText("CurrentInfo:Duration"), "Activation 2 sec");
    EXPECT_EQ(LabelText("NextInfo:Duration"), "1.8 sec");
    // Shorter is better, but the panel highlights greater values only.
    EXPECT_EQ(Label("NextInfo:Duration").color, engine::Color::White());
    Press("CloseDetailsButton");

    Press("Tab:Life");
    Press("InfoButton:ExtraLife");
    // Lives have no tier table here: the row shows the saved count, and the next value is one
    // more.
    EXPECT_EQ(LabelText("CurrentInfo:Damage"), "Life +3");
    EXPECT_EQ(LabelText("NextInfo:Damage"), "+4");
}

TEST_F(UpgradeShopTest, OpeningATabTwiceLeavesOnlyItsMarkerAndPage) {
    OpenMenu();
    Press("ShopButton");
    EXPECT_TRUE(Shown("TabContent:Life")) << "the Life tab opens first";
    Press("Tab:Explosion");
    // The repeated press must leave the tab open, not toggle it shut. The loop also checks Life,
    // which was open first and has to be closed by now.
    Press("Tab:Explosion");
    for (const char* tab : {"Life", "Damage", "Charge", "Explosion", "Spark"}) {
        SCOPED_TRACE(tab);
        const bool open = std::string(tab) == "Explosion";
        EXPECT_EQ(Shown(std::string("TabLine:") + tab), open);
        EXPECT_EQ(Shown(std::string("TabContent:") + tab), open);
    }
}

TEST_F(UpgradeShopTest, ThePriceIsGreyedWhileTheBalanceIsShort) {
    UnlockPanelsBeforeOpening();
    const std::int32_t price = data.upgrades->cyberExplosion.price[0];
    // One below the price is greyed, and a balance equal to the price is enough.
    GiveData(price - 1);
    OpenShopAt("Explosion");
    UpgradeSlot& slot = Slot("CyberExplosion");
    EXPECT_EQ(Label("PriceText:CyberExplosion").color, slot.m_DisabledBuyColor);
    // Only the live balance changes and the shop stays open, so the colour has to be brought up to
    // date by a running frame.
    GameController::DataCurrency = price;
    Tick(1);
    EXPECT_EQ(Label("PriceText:CyberExplosion").color, slot.m_EnabledBuyColor);
}

}  // namespace
}  // namespace dashfall::testing
