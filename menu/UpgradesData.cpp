/*
 * Turns five data files into typed upgrade objects and refuses values out of bounds.
 * LoadUpgradesData passes the root of a file to its own reader, which checks the field names, lets
 * ReadBase take id and prices, and, for the four upgrades with tiers, collects them through
 * ReadTiers. Errors go through Fail on the node concerned. The checks have no fallback value after
 * that call, so they count on Fail not returning.
 */
#include "menu/UpgradesData.h"

#include "run/DataReading.h"
#include "run/SaveKeys.h"

#include <cmath>
#include <functional>
#include <string_view>

namespace dashfall {
namespace {

// The loader opens these paths and FileNames lists them, so a new file has to be added in both
// places.
constexpr std::string_view kExtraLifeFile = "upgrades/extra_life.json";
constexpr std::string_view kExtraDamageFile = "upgrades/extra_damage.json";
constexpr std::string_view kHyperStrikeFile = "upgrades/hyper_strike.json";
constexpr std::string_view kSparkFile = "upgrades/spark.json";
constexpr std::string_view kCyberExplosionFile = "upgrades/cyber_explosion.json";

// Bounds of the tier values: generous for tuning, but a slip of a digit is refused.
constexpr int kMostTierDamage = 1000;
constexpr float kMostSeconds = 60.0f;

// Accepts 3 or 3.0 and refuses 2.5. NaN fails the floor comparison, as it equals nothing, and
// infinity fails the range. The check must precede the cast, because converting a double that does
// not fit the integer is undefined; `least` and `most` must therefore lie within 32 bits.
std::int32_t WholeInRange(const engine::DataNode& node, std::int64_t least, std::int64_t most) {
    if (!node.IsNumber()) {
        node.Fail("must be a whole number");
    }
    const double v = node.AsDouble();
    if (v != std::floor(v) || v < static_cast<double>(least) || v > static_cast<double>(most)) {
        node.Fail("must be a whole number from " + std::to_string(least) + " to " +
                  std::to_string(most));
    }
    return static_cast<std::int32_t>(v);
}

// `leastIncluded` decides whether the lower bound itself passes. With a least of 0, a duration of
// 0 is refused (false) while a damage of 0 is accepted (true). The upper bound is included in both
// cases.
float FloatInRange(const engine::DataNode& parent, std::string_view key, float least, float most,
                   bool leastIncluded) {
    const engine::DataNode node = parent.Field(key);
    if (!node.IsNumber()) {
        node.Fail("must be a number");
    }
    const float v = node.AsFloat();
    const bool low = leastIncluded ? v < least : v <= least;
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // pass.
    if (!std::isfinite(v) || low || v > most) {
        node.Fail(std::string("must be a number ") + (leastIncluded ? "from " : "above ") +
                  std::to_string(least) + " to " + std::to_string(most));
    }
    return v;
}

// A list of exactly kLevels entries.
engine::DataNode LevelList(const engine::DataNode& root, std::string_view key) {
    // The same exact length for "price" and "tiers" lets one index mean the same level in both
    // lists.
    engine::DataNode list = root.Array(key);
    if (list.Size() != static_cast<std::size_t>(UpgradesData::kLevels)) {
        list.Fail("must hold " + std::to_string(UpgradesData::kLevels) +
                  " entries, one per level (" + std::to_string(list.Size()) + " given)");
    }
    return list;
}

// Fills the part common to the five upgrades. Prices are appended, so `out` must arrive with an
// empty list, as the fresh objects of the callers do.
void ReadBase(const engine::DataNode& root, std::int32_t expectedId, std::string_view keyName,
              UpgradeScriptable& out) {
    const engine::DataNode id = root.Field("id");
    out.id = WholeInRange(id, 1, 5);
    // Catches swapped files: the contents of the spark file, id 4, under the extra damage name
    // fail here because 2 is expected.
    if (out.id != expectedId) {
        id.Fail("this file is upgrade " + std::to_string(expectedId) + ", not " +
                std::to_string(out.id));
    }
    // The key name comes from the code and not from the file, so editing the data cannot detach a
    // slot from its saved level.
    out.keyName = std::string(keyName);
    const engine::DataNode prices = LevelList(root, "price");
    for (std::size_t i = 0; i < prices.Size(); ++i) {
        // The first price has a lower bound of its own; the later ones need only be 1 or more.
        const std::int64_t least = i == 0 ? UpgradesData::kLeastFirstPrice : 1;
        out.price.push_back(WholeInRange(prices.At(i), least, UpgradesData::kMostPrice));
    }
}

// Checks the field names of an entry before `readTier` takes its values, and keeps the order of
// the file. Callers name Tier explicitly, since it cannot be deduced from a lambda passed as a
// std::function.
template <class Tier>
std::vector<Tier> ReadTiers(const engine::DataNode& root,
                            std::initializer_list<std::string_view> fields,
                            const std::function<Tier(const engine::DataNode&)>& readTier) {
    const engine::DataNode list = LevelList(root, "tiers");
    std::vector<Tier> tiers;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const engine::DataNode node = list.At(i);
        node.ExpectObject();
        node.ExpectOnly(fields);
        tiers.push_back(readTier(node));
    }
    return tiers;
}

// Takes id and prices alone; this upgrade has no tier values.
ExtraLife ReadExtraLife(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"id", "price"});
    ExtraLife u;
    ReadBase(root, 1, SaveKeys::SLOT_EXTRA_LIFE, u);
    return u;
}

ExtraDamage ReadExtraDamage(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"id", "price", "tiers"});
    ExtraDamage u;
    ReadBase(root, 2, SaveKeys::SLOT_DAMAGE, u);
    // Damage is a whole number for this upgrade, so it goes through WholeInRange, while the other
    // tiered upgrades hold theirs as floats.
    u.tiers = ReadTiers<ExtraDamageTier>(root, {"damage"}, [](const engine::DataNode& n) {
        return ExtraDamageTier{WholeInRange(n.Field("damage"), 0, kMostTierDamage)};
    });
    return u;
}

HyperStrike ReadHyperStrike(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"id", "price", "tiers"});
    HyperStrike u;
    ReadBase(root, 3, SaveKeys::SLOT_HYPER_STRIKE, u);
    u.tiers = ReadTiers<HyperStrikeTier>(
        root, {"timeToActivate", "maxDamageCapacity"}, [](const engine::DataNode& n) {
            // The activation time must be above 0, but a capacity of 0 is accepted.
            return HyperStrikeTier{FloatInRange(n, "timeToActivate", 0.0f, kMostSeconds, false),
                                   FloatInRange(n, "maxDamageCapacity", 0.0f,
                                                static_cast<float>(kMostTierDamage), true)};
        });
    return u;
}

SparkSettings ReadSpark(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"id", "price", "tiers"});
    SparkSettings u;
    ReadBase(root, 4, SaveKeys::SLOT_SPARK, u);
    u.tiers = ReadTiers<SparkTier>(
        root, {"chanceToSpawn", "lifeTime", "damage", "fireRate"}, [](const engine::DataNode& n) {
            // The values are matched by position, so their order must be that of SparkTier's
            // members. All four are floats, and two swapped lines would still compile. Lifetime
            // and fire rate, both in seconds, must be above 0.
            return SparkTier{
                FloatInRange(n, "chanceToSpawn", 0.0f, 1.0f, true),
                FloatInRange(n, "lifeTime", 0.0f, kMostSeconds, false),
                FloatInRange(n, "damage", 0.0f, static_cast<float>(kMostTierDamage), true),
                FloatInRange(n, "fireRate", 0.0f, kMostSeconds, false)};
        });
    return u;
}

CyberExplosionScriptable ReadCyberExplosion(const engine::DataNode& root) {
    root.ExpectObject();
    root.ExpectOnly({"id", "price", "tiers"});
    CyberExplosionScriptable u;
    ReadBase(root, 5, SaveKeys::SLOT_CYBER_EXPLOSION, u);
    u.tiers =
        ReadTiers<CyberExplosionTier>(root, {"chance", "damage"}, [](const engine::DataNode& n) {
            // The chance is a fraction: 25 percent is written 0.25, and 25 is refused.
            return CyberExplosionTier{
                FloatInRange(n, "chance", 0.0f, 1.0f, true),
                FloatInRange(n, "damage", 0.0f, static_cast<float>(kMostTierDamage), true)};
        });
    return u;
}

}  // namespace

// The numbers are the ids that the readers above demand of their files; others give null. The
// pointer leads into this object, so it is valid only while this UpgradesData lives, and a copy
// has addresses of its own.
const UpgradeScriptable* UpgradesData::ById(std::int32_t id) const {
    switch (id) {
        case 1:
            return &extraLife;
        case 2:
            return &extraDamage;
        case 3:
            return &hyperStrike;
        case 4:
            return &spark;
        case 5:
            return &cyberExplosion;
        default:
            return nullptr;
    }
}

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// order follows the ids 1 to 5.
const std::vector<std::string>& UpgradesData::FileNames() {
    static const std::vector<std::string> names{
        std::string(kExtraLifeFile), std::string(kExtraDamageFile), std::string(kHyperStrikeFile),
        std::string(kSparkFile), std::string(kCyberExplosionFile)};
    return names;
}

// The result of ReadDataFile is a temporary that lives until the end of its statement, long enough
// for the reader to copy the values out of the nodes. Storing a Root() in a variable for later use
// would lose that guarantee.
UpgradesData LoadUpgradesData(const DataFileReader& read) {
    UpgradesData data;
    data.extraLife = ReadExtraLife(ReadDataFile(read, kExtraLifeFile).Root());
    data.extraDamage = ReadExtraDamage(ReadDataFile(read, kExtraDamageFile).Root());
    data.hyperStrike = ReadHyperStrike(ReadDataFile(read, kHyperStrikeFile).Root());
    data.spark = ReadSpark(ReadDataFile(read, kSparkFile).Root());
    data.cyberExplosion = ReadCyberExplosion(ReadDataFile(read, kCyberExplosionFile).Root());
    return data;
}

}  // namespace dashfall
