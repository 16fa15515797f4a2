/*
 * Loads the upgrade data through an editable folder of data files and checks both the values that
 * ship and the errors that damaged values give. The first test reads only the upgrade files with
 * LoadUpgradesData, while the refusal tests go through GameData::Load, which reports failure by an
 * empty data member and an error text. Each refusal starts from a fresh folder, makes one change
 * in it and then looks for the file and the field in that text.
 */
#include "menu/UpgradesData.h"

#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "run/GameData.h"
#include "tests/support/EditedDataFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dashfall {
namespace {

engine::JsonValue Int(std::int64_t i) {
    return engine::JsonValue::MakeInteger(i);
}
engine::JsonValue Num(double d) {
    return engine::JsonValue::MakeNumber(d);
}
engine::JsonValue List(std::initializer_list<std::int64_t> items) {
    engine::JsonValue list = engine::JsonValue::MakeArray();
    for (std::int64_t i : items) {
        list.Push(Int(i));
    }
    return list;
}

TEST(UpgradesDataTest, FiveUpgradesOfTenLevelsWithRisingTiers) {
    testsupport::EditedDataFiles folder(UpgradesData::FileNames());
    const UpgradesData u = LoadUpgradesData(folder.Reader());
    // Ids run from 1 to 5 without a gap, and 0 and 6, checked after the loop, are the nearest ids
    // outside.
    for (std::int32_t id = 1; id <= 5; ++id) {
        SCOPED_TRACE(id);
        const UpgradeScriptable* asset = u.ById(id);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->id, id);
        // Stops here on a wrong count, as the price list is indexed next.
        ASSERT_EQ(asset->Levels(), 10);
        EXPECT_GE(asset->price[0], 50);
        // PriceAt counts from zero, so the ten prices sit at 0 to 9 and 10 is the first index with
        // nothing to buy.
        EXPECT_EQ(asset->PriceAt(10), nullptr);
    }
    EXPECT_EQ(u.ById(0), nullptr);
    EXPECT_EQ(u.ById(6), nullptr);
    EXPECT_EQ(u.ById(2)->keyName, "Damage");
    // Level 10 is clearly felt: the last tier is far above the first.
    EXPECT_GE(u.extraDamage.tiers[9].damage, 4 * u.extraDamage.tiers[0].damage);
    // This upgrade improves by a falling time, so the bound is turned round: the last tier may
    // take at most half as long as the first.
    EXPECT_LE(u.hyperStrike.tiers[9].timeToActivate, 0.5f * u.hyperStrike.tiers[0].timeToActivate);
    EXPECT_GE(u.spark.tiers[9].chanceToSpawn, 3.0f * u.spark.tiers[0].chanceToSpawn);
    EXPECT_GE(u.cyberExplosion.tiers[9].damage, 4.0f * u.cyberExplosion.tiers[0].damage);
}

TEST(UpgradesDataTest, BadFieldsAreRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* file;
        // Where the edit is made. It differs from field in the row that edits tiers[3] itself,
        // where the error is expected to name the whole list, tiers.
        const char* path;
        std::optional<engine::JsonValue> value;
        const char* field;
    };
    // Several rows sit right beside a limit: 49 is one under the lowest first price of 50, and
    // lists of 3 and 11 prices lie on either side of ten. Id 2 is in range but is the Damage
    // upgrade's. lifetime differs from lifeTime only in case and is still refused by name.
    const std::vector<Case> cases = {
        {"upgrades/extra_life.json", "price", List({100, 200, 300}), "price"},
        {"upgrades/extra_life.json", "price",
         List({50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}), "price"},
        {"upgrades/extra_damage.json", "price[4]", Int(0), "price[4]"},
        {"upgrades/extra_damage.json", "price[0]", Int(49), "price[0]"},
        {"upgrades/spark.json", "price[9]", Int(2000000000), "price[9]"},
        {"upgrades/spark.json", "price[2]", Num(12.5), "price[2]"},
        {"upgrades/hyper_strike.json", "id", Int(0), "id"},
        {"upgrades/hyper_strike.json", "id", Int(6), "id"},
        {"upgrades/cyber_explosion.json", "id", Int(2), "id"},
        {"upgrades/cyber_explosion.json", "tiers[3].chance", Num(1.5), "tiers[3].chance"},
        {"upgrades/cyber_explosion.json", "tiers[3]", std::nullopt, "tiers"},
        {"upgrades/spark.json", "tiers[0].fireRate", Num(0.0), "tiers[0].fireRate"},
        {"upgrades/spark.json", "tiers[1].lifeTime", Num(3600.0), "tiers[1].lifeTime"},
        {"upgrades/spark.json", "tiers[1].lifetime", Num(3.0), "tiers[1].lifetime"},
        {"upgrades/hyper_strike.json", "tiers[2].maxDamageCapacity", std::nullopt,
         "tiers[2].maxDamageCapacity"},
        {"upgrades/extra_damage.json", "tiers[0].damage", Int(-1), "tiers[0].damage"},
        {"upgrades/extra_life.json", "tiers", List({1}), "tiers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.path);
        testsupport::EditedDataFiles folder(GameData::FileNames());
        folder.Set(c.file, c.path, c.value);
        const GameDataLoadResult loaded = GameData::Load(folder.Reader());
        EXPECT_FALSE(loaded.data);
        EXPECT_NE(loaded.error.find(std::string("data/") + c.file + ":"), std::string::npos)
            << loaded.error;
        // The quotes are part of the search, so an error about "price[4]" does not pass for one
        // about "price".
        EXPECT_NE(loaded.error.find(std::string("\"") + c.field + "\""), std::string::npos)
            << loaded.error;
    }
}

TEST(UpgradesDataTest, AMissingFileIsRefusedNamingIt) {
    testsupport::EditedDataFiles folder(GameData::FileNames());
    folder.Remove("upgrades/spark.json");
    const GameDataLoadResult loaded = GameData::Load(folder.Reader());
    EXPECT_FALSE(loaded.data);
    EXPECT_NE(loaded.error.find("data/upgrades/spark.json: file not found"), std::string::npos)
        << loaded.error;
}

}  // namespace
}  // namespace dashfall
