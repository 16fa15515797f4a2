/*
 * Exercises buying upgrades in the menu's shop, from the price badge through the one-second hold
 * to the saved results. Save keys, balance and edited assets are set up first, then the shop is
 * opened on a tab, and a hold or a direct Buy call follows. Results are read from the slot, the
 * live and saved balance, the analytics events and the menu's current clip. Two counts run side by
 * side: a slot's level is the number of purchases, while the saved upgrade level of a tiered
 * upgrade is a tier index, one lower once something is bought. Frame counts assume 60 frames a
 * second.
 */
#include "menu/UpgradesData.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/audio/Synth.h"
#include "tests/menu/MenuSceneFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace dashfall::testing {
namespace {

using engine::AnalyticsEvent;

class UpgradePurchaseTest : public MenuSceneFixture {
protected:
    // The clips whose order the tests read (the program makes them all at start-up).
    static void SetUpTestSuite() {
        // The library is shared by the whole process, so a clip is made only if its name is
        // missing. Without these clips the fanfare test would have no length to read.
        for (std::string_view name :
             {engine::ClipNames::kUpgradeFanfare, engine::ClipNames::kMaxLevelFanfare,
              engine::ClipNames::kErrorNoise}) {
            if (!engine::AudioSource::Library().Get(name)) {
                engine::AudioSource::Library().Add(engine::Synth::Make(name));
            }
        }
    }

    /// The shop on the tab that shows this slot.
    void OpenShopAt(const std::string& tab) {
        // The scene is built here, so save keys, balance and asset edits must be in place before
        // the call. The shop has to be open before its tab can be pressed.
        OpenMenu();
        Press("ShopButton");
        Press("Tab:" + tab);
    }

    // Keeps the "upgrade:" names, which are what these tests compare.
    std::vector<std::string> DesignNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : events.events) {
            if (e.kind == AnalyticsEvent::Kind::Design) {
                names.push_back(e.name);
            }
        }
        return names;
    }

    // Gives an empty name when no clip has been set, so a comparison fails cleanly instead of
    // reading through a null pointer.
    std::string MenuClip() {
        const auto clip = MainMenu::instance->Audio()->Clip();
        return clip ? clip->Name() : "";
    }

    /// Edits the loaded upgrade assets before a scene is built from them.
    UpgradesData& EditUpgrades() {
        // Works on a copy and swaps the pointer, so whoever else holds the old asset does not see
        // the edit. The reference is taken before the move empties the local pointer, and it stays
        // valid while data.upgrades holds the copy.
        auto edited = std::make_shared<UpgradesData>(*data.upgrades);
        UpgradesData& ref = *edited;
        data.upgrades = std::move(edited);
        return ref;
    }
};

TEST_F(UpgradePurchaseTest, TheBadgeCountsTheNextLevelsTheBalancePaysForInARow) {
    UpgradesData& u = EditUpgrades();
    // The index is the level already owned: price[0] pays for the step from level 0 to 1, and
    // price[9] for the step from 9 to 10.
    u.extraLife.price = {100, 150, 200, 250, 300, 350, 400, 450, 500, 550};
    UnlockPanelsBeforeOpening();
    struct Case {
        std::int32_t data;
        std::int32_t level;
        bool shown;
        const char* count;
    };
    // At level 0, 300 pays for 100 + 150 and falls short of the next 200, so the count is 2; 450
    // pays for 100 + 150 + 200 exactly, which gives 3. At level 8, 1000 covers 500 but not another
    // 550, while 1050 covers both. At level 10 no price is left, so no balance brings up the
    // badge.
    for (const Case& c : std::vector<Case>{{300, 0, true, "2"},
                                           {99, 0, false, ""},
                                           {450, 0, true, "3"},
                                           {1000, 8, true, "1"},
                                           {1050, 8, true, "2"},
                                           {100000, 10, false, ""}}) {
        SCOPED_TRACE(c.data);
        SaveKeys::SlotLevel("ExtraLife").Set(c.level);
        // Only the saved balance is set, so the badge has to follow what the reopened menu takes
        // from the store, not the live value of the previous round.
        SaveKeys::DataCurrency.Set(c.data);
        OpenShopAt("Life");
        EXPECT_EQ(Shown("Badge:ExtraLife"), c.shown);
        if (c.shown) {
            EXPECT_EQ(LabelText("BadgeCount:ExtraLife"), c.count);
        }
    }
}

TEST_F(UpgradePurchaseTest, EveryMenuStartReappliesTheTiersWithFourEventsInOrder) {
    // The charge and explosion tiers are left unset, and the events below report them as level 0.
    // Lives have no event in this batch.
    SaveKeys::CurrentUpgradeLevelExtraDamage.Set(3);
    SaveKeys::CurrentUpgradeLevelSpark.Set(1);
    SaveKeys::PlayerLife.Set(4);
    OpenMenu();
    const std::vector<std::string> expected{"upgrade:damage:level3", "upgrade:charge:level0",
                                            "upgrade:cyberexplosion:level0",
                                            "upgrade:spark:level1"};
    EXPECT_EQ(DesignNames(), expected);
    // The tier values come from the current assets; the lives are left alone.
    EXPECT_FLOAT_EQ(SaveKeys::PlayerExtraDamage.Get(),
                    static_cast<float>(data.upgrades->extraDamage.tiers[3].damage));
    // The default of -1 would show up here if the menu had not written the key.
    EXPECT_FLOAT_EQ(SaveKeys::SparkLifeTime.Get(-1.0f), data.upgrades->spark.tiers[1].lifeTime);
    EXPECT_EQ(SaveKeys::PlayerLife.Get(), 4);
    EXPECT_FALSE(SaveKeys::DamageIsOn.Exists()) << "re-applying is not buying";
}

TEST_F(UpgradePurchaseTest, AHoldOfNineTenthsBuysNothingAndOfOneSecondBuysOneLevel) {
    UnlockPanelsBeforeOpening();
    GiveData(100000);
    OpenShopAt("Damage");
    ASSERT_TRUE(Shown("BuyButton:Damage"));

    // At 60 frames a second, 54 frames are 0.9 of a second, so the hold ends just before it would
    // buy.
    Hold("BuyButton:Damage", 54);
    EXPECT_EQ(Slot("Damage").currentLevel, 0);
    EXPECT_FALSE(SaveKeys::SlotLevel("Damage").Exists());
    EXPECT_EQ(ObjectNamed("BuyFill:Damage")->GetComponent<engine::Image>()->FillAmount(), 0.0f)
        << "a released hold empties the bar";

    // One second with the finger left down buys one level, and only one.
    Hold("BuyButton:Damage", 60, false);
    EXPECT_EQ(Slot("Damage").currentLevel, 1);
    // Two more seconds with the finger still down would be enough for two further purchases if the
    // hold restarted by itself.
    Tick(120);
    EXPECT_EQ(Slot("Damage").currentLevel, 1);
    EXPECT_EQ(SaveKeys::SlotLevel("Damage").Get(), 1);
    EXPECT_EQ(GameController::DataCurrency, 100000 - data.upgrades->extraDamage.price[0]);
    EXPECT_EQ(SaveKeys::DataCurrency.Get(), GameController::DataCurrency);
    // Lifting the finger after a completed hold must not buy either.
    Engine().InputRaw().HoldButton("BuyButton:Damage", false);
    Tick(1);
    EXPECT_EQ(Slot("Damage").currentLevel, 1);
}

TEST_F(UpgradePurchaseTest, ThreeDamagePurchasesPutTierTwoIntoEffect) {
    UnlockPanelsBeforeOpening();
    GiveData(100000);
    OpenShopAt("Damage");
    for (int i = 0; i < 3; ++i) {
        // The 61 frames are the 60 a purchase takes and one to spare. Hold then releases the
        // button, which is needed between rounds, as one unbroken hold buys only once.
        Hold("BuyButton:Damage", 61);
    }
    const auto& asset = data.upgrades->extraDamage;
    // Level n puts tier n - 1 into effect: the first purchase gives tier 0, so the third gives
    // tier 2 while the slot's own level reads 3.
    EXPECT_EQ(SaveKeys::CurrentUpgradeLevelExtraDamage.Get(), 2);
    EXPECT_EQ(SaveKeys::SlotLevel("Damage").Get(), 3);
    EXPECT_FLOAT_EQ(SaveKeys::PlayerExtraDamage.Get(), static_cast<float>(asset.tiers[2].damage));
    EXPECT_TRUE(SaveKeys::DamageIsOn.EqualsOne());
    EXPECT_EQ(GameController::DataCurrency,
              100000 - asset.price[0] - asset.price[1] - asset.price[2]);
    EXPECT_EQ(LabelText("LevelText:Damage"), "Level.3");
    // The label shows the price of the next level, and its index equals the level now owned, here
    // 3.
    EXPECT_EQ(LabelText("PriceText:Damage"), std::to_string(asset.price[3]));

    std::vector<AnalyticsEvent> sinks;
    for (const AnalyticsEvent& e : events.events) {
        if (e.kind == AnalyticsEvent::Kind::Resource) {
            sinks.push_back(e);
        }
    }
    ASSERT_EQ(sinks.size(), 3u);
    // The spending event names the slot's level, 3, while the design event for the same purchase
    // carries the tier, 2.
    EXPECT_EQ(sinks[2],
              AnalyticsEvent::Resource(engine::ResourceFlow::Sink, "data",
                                       static_cast<float>(asset.price[2]), "Damage", "level3"));
    EXPECT_EQ(events.CountDesign("upgrade:damage:level2"), 1u);
}

TEST_F(UpgradePurchaseTest, TooLittleDataShowsTheErrorAndChangesNothing) {
    UnlockPanelsBeforeOpening();
    GiveData(10);
    OpenShopAt("Charge");
    // Taken after the shop is open, because the menu's start writes tier values of its own. The
    // sizes are compared at the end, so a purchase that added a key would be noticed.
    const auto before = store.Entries();
    // Long enough for a full hold, so it is the balance that stops the purchase and not an early
    // release.
    Hold("BuyButton:HyperStrike", 61);
    EXPECT_EQ(Slot("HyperStrike").currentLevel, 0);
    EXPECT_EQ(GameController::DataCurrency, 10);
    EXPECT_TRUE(ObjectNamed("UpgradeSlot:HyperStrike")
                    ->GetComponent<engine::Animator>()
                    ->IsTriggerSet("Error"));
    EXPECT_EQ(MenuClip(), engine::ClipNames::kErrorNoise);
    EXPECT_EQ(store.Entries().size(), before.size());
}

TEST_F(UpgradePurchaseTest, TheTenthLevelLocksTheSlotAndTheMaxFanfareFollowsTheUpgradeFanfare) {
    UnlockPanelsBeforeOpening();
    // Puts the slot one purchase below the top. Nine levels owned means tier 8 is in effect, and
    // the three keys have to agree on that.
    SaveKeys::SlotLevel("Damage").Set(9);
    SaveKeys::CurrentUpgradeLevelExtraDamage.Set(8);
    SaveKeys::DamageIsOn.Set(true);
    GiveData(100000);
    OpenShopAt("Damage");
    Hold("BuyButton:Damage", 61, false);

    EXPECT_EQ(SaveKeys::SlotLevel("Damage").Get(), 10);
    EXPECT_TRUE(SaveKeys::SlotLock("Damage").EqualsOne());
    EXPECT_TRUE(Slot("Damage").IsLocked());
    EXPECT_EQ(SaveKeys::CurrentUpgradeLevelExtraDamage.Get(), 9);
    EXPECT_EQ(MenuClip(), engine::ClipNames::kUpgradeFanfare);
    const double fanfare =
        engine::AudioSource::Library().Get(engine::ClipNames::kUpgradeFanfare)->Length();
    // Turns seconds into frames. The cast drops the fraction, and the two extra frames make up for
    // it and for the change of clip: 1.51 seconds would give 90 + 2 = 92 frames.
    Tick(static_cast<int>(fanfare * 60.0) + 2);
    EXPECT_EQ(MenuClip(), engine::ClipNames::kMaxLevelFanfare);
    EXPECT_EQ(LabelText("LevelText:Damage"), "Level.MAX");
    EXPECT_FALSE(Shown("BuyButton:Damage")) << "the buy controls go at the last level";

    // The immediate route at level 10 buys nothing (there is no eleventh price).
    const std::int32_t balance = GameController::DataCurrency;
    // Buy skips the hold and does not depend on the hidden button, so the slot itself must refuse
    // at the last level.
    Slot("Damage").Buy();
    EXPECT_EQ(GameController::DataCurrency, balance);
    EXPECT_EQ(Slot("Damage").currentLevel, 10);
}

TEST_F(UpgradePurchaseTest, TheImmediateBuyPurchasesOneLevelWithoutAHold) {
    UnlockPanelsBeforeOpening();
    GiveData(100000);
    OpenShopAt("Life");
    // Both calls come with no frame between them, so each must complete its purchase at once. For
    // lives, the event carries the number owned, hence level2 after two purchases, where damage
    // would report its tier.
    Slot("ExtraLife").Buy();
    Slot("ExtraLife").Buy();
    EXPECT_EQ(SaveKeys::PlayerLife.Get(), 2);
    EXPECT_EQ(SaveKeys::SlotLevel("ExtraLife").Get(), 2);
    EXPECT_EQ(events.CountDesign("upgrade:life:level2"), 1u);
}

TEST_F(UpgradePurchaseTest, AHeldSpaceBarAddsDataAndStopsAtTheTop) {
    OpenMenu();
    // Set after opening, because the menu's start may replace the live balance. Three frames of
    // adding must cover the 1500 and then stop at the limit, since going past it would overflow a
    // signed integer.
    GameController::DataCurrency = std::numeric_limits<std::int32_t>::max() - 1500;
    Engine().InputRaw().SetKey(engine::KeyCode::Space, true);
    Tick(3);
    Engine().InputRaw().SetKey(engine::KeyCode::Space, false);
    Tick(1);
    EXPECT_EQ(GameController::DataCurrency, std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(SaveKeys::DataCurrency.Exists()) << "in memory only";
}

TEST_F(UpgradePurchaseTest, ResetKeepsTheDataHidesTheUnlockPanelsAndBringsTheTutorialBack) {
    // Every value from here on differs from what the reset must leave, apart from the balance of
    // 777, which has to survive. A key that the reset missed would therefore fail its check.
    SaveKeys::Tutorial.Set(false);
    SaveKeys::SlotLevel("Spark").Set(4);
    SaveKeys::SparkIsOn.Set(true);
    SaveKeys::CurrentUpgradeLevelSpark.Set(3);
    SaveKeys::SlotLock("Damage").Set(true);
    SaveKeys::SlotLevel("Damage").Set(10);
    SaveKeys::PlayerLife.Set(5);
    SaveKeys::MilestoneLockFirstCheckPoint.Set(false);
    SaveKeys::MilestoneLock(6).Set(false);
    SaveKeys::MaxProgressAchieved.Set(40.0f);
    GiveData(777);
    OpenMenu();
    Press("OptionsButton");
    Press("ResetButton");
    EXPECT_TRUE(Shown("ResetConfirmation"));
    EXPECT_EQ(SaveKeys::SlotLevel("Spark").Get(), 4) << "nothing happens before the yes";
    Press("ResetYesButton");
    // Extra frames for the menu scene to load again before the checks.
    Tick(5);

    EXPECT_EQ(ActiveScene().Name(), "menu");
    EXPECT_EQ(GameController::DataCurrency, 777);
    EXPECT_EQ(SaveKeys::DataCurrency.Get(), 777);
    EXPECT_TRUE(SaveKeys::Tutorial.EqualsOne());
    EXPECT_EQ(SaveKeys::PlayerLife.Get(), 0);
    EXPECT_TRUE(SaveKeys::MilestoneLockFirstCheckPoint.NonZero());
    EXPECT_TRUE(SaveKeys::MilestoneLock(6).EqualsOne());
    EXPECT_FLOAT_EQ(SaveKeys::MaxProgressAchieved.Get(), 0.0f);
    for (const char* key : {"ExtraLife", "Damage", "HyperStrike", "Spark", "CyberExplosion"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(SaveKeys::SlotLevel(key).Get(), 0);
        EXPECT_EQ(SaveKeys::SlotLock(key).Raw(), 0);
        // A reset is not the same as a fresh install: there the panels cover the slots, while here
        // the key reads 0 and the slots stay uncovered.
        EXPECT_EQ(SaveKeys::SlotLockPanel(key).Raw(), 0);
    }
    EXPECT_FALSE(SaveKeys::SparkIsOn.NonZero());

    // The reloaded menu shows every slot at level 0 without its unlock panel.
    Press("ShopButton");
    for (const char* tab : {"Life", "Damage", "Charge", "Explosion", "Spark"}) {
        // Opens each page in turn, so that every slot has been active for its first frames before
        // it is read.
        Press(std::string("Tab:") + tab);
    }
    for (const char* key : {"ExtraLife", "Damage", "HyperStrike", "Spark", "CyberExplosion"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Slot(key).currentLevel, 0);
        // Looks at the panel's own flag. Only the Spark page is open by now, so Shown would be
        // false for panels on the other pages whatever their state.
        EXPECT_FALSE(ObjectNamed(std::string("LockPanel:") + key)->ActiveSelf());
    }
}

}  // namespace
}  // namespace dashfall::testing
