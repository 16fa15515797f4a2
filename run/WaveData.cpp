/*
 * Turns the two JSON data files into one checked WaveData and passes it on to the run's spawner.
 * Load reads the waves file first, because each checkpoint is checked against the number of waves;
 * within that file the ranks come before the waves, whose per-rank lists must cover them. The Read
 * helpers check each value as they take it, and the first refusal ends the whole reading as a
 * DataError, which Load turns into an error text. ConfigureWaveSpawner and AddWaveSpawner then
 * work from data that has already been through these checks.
 */
#include "run/WaveData.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/data/DataError.h"
#include "platform/data/DataFile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Localization.h"
#include "run/DataReading.h"
#include "run/SpawnController.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace dashfall {
namespace {

// Both names serve Load and FileNames alike, so the list of files given out cannot drift from what
// is read.
constexpr std::string_view kWavesFile = "waves.json";
constexpr std::string_view kCheckpointsFile = "checkpoints.json";

// Beyond these a wave would take hours; such a value is a typing slip, not a design.
constexpr float kMostEnemiesPerWave = 10000.0f;
constexpr std::int64_t kMostWeightPerWave = 1000;
// No more can be alive than the pool holds of one kind.
constexpr int kMostOnScreen = 4096;

// A list with an element for each combo rank (more are allowed and never used).
engine::DataNode RankList(const engine::DataNode& node, std::string_view key, std::size_t ranks) {
    engine::DataNode list = node.Array(key);
    // With five ranks a list of four is refused, although Wave could stretch it by repeating its
    // last value.
    if (list.Size() < ranks) {
        list.Fail("needs an element for each of the " + std::to_string(ranks) +
                  " combo ranks, has " + std::to_string(list.Size()));
    }
    return list;
}

// Tries each enum value from 0 up to Drone and compares its tag with the text, so spelling and
// case must match exactly. The loop relies on Drone being the last kind: one added after it is not
// found until the bound is moved, and the message below lists the kinds by hand.
Enemies ReadEnemy(const engine::DataNode& node) {
    const std::string name = node.AsString();
    for (std::int32_t v = 0; v <= static_cast<std::int32_t>(Enemies::Drone); ++v) {
        if (EnemyTag(static_cast<Enemies>(v)) == name) {
            return static_cast<Enemies>(v);
        }
    }
    node.Fail("\"" + name +
              "\" is no enemy kind (Zealot, Hunter, HyperFire, BombBat, Banner, MegaSonic, "
              "FlyingSaucer, Drone)");
}

// The bosses are listed one by one, so a new one has to be added to this list and to the message.
// Fail does not come back, which is why nothing is returned after it.
Bosses ReadBoss(const engine::DataNode& node) {
    const std::string name = node.AsString();
    for (Bosses b : {Bosses::Kracko, Bosses::TwinEagle, Bosses::Oracle}) {
        if (BossTag(b) == name) {
            return b;
        }
    }
    node.Fail("\"" + name + "\" is no boss (Kracko, TwinEagle, Oracle)");
}

// The order in the file is the rank order: an element's index becomes its rank number.
std::vector<WaveData::Rank> ReadRanks(const engine::DataNode& root) {
    const engine::DataNode list = root.Array("ranks");
    if (list.Size() == 0) {
        list.Fail("needs at least one rank (rank 0, no combo)");
    }
    std::vector<WaveData::Rank> ranks;
    for (std::size_t r = 0; r < list.Size(); ++r) {
        const engine::DataNode node = list.At(r);
        node.ExpectObject();
        node.ExpectOnly({"name", "hitsToRank", "text"});
        WaveData::Rank rank;
        rank.name = node.NonEmptyString("name");
        // A rank's name is also the key of its localised text, so two ranks sharing one would
        // overwrite each other's text in InstallRankTerms.
        for (const WaveData::Rank& earlier : ranks) {
            if (earlier.name == rank.name) {
                node.Field("name").Fail("\"" + rank.name + "\" is listed twice");
            }
        }
        // A threshold of 0 would be met by an empty combo; each rank must ask for more.
        rank.hitsToRank = node.IntAtLeast("hitsToRank", 1);
        // Thresholds must rise strictly: 10 then 11 passes, 10 then 10 is refused. The first rank
        // has nothing before it to compare with.
        if (!ranks.empty() && rank.hitsToRank <= ranks.back().hitsToRank) {
            node.Field("hitsToRank")
                .Fail("must be above the previous rank's " +
                      std::to_string(ranks.back().hitsToRank));
        }
        const engine::DataNode text = node.Object("text");
        for (const std::string& language : text.Keys()) {
            rank.text[language] = text.String(language);
        }
        ranks.push_back(std::move(rank));
    }
    return ranks;
}

// Reads what both sorts of wave share, then the boss, and last the fields of an ordinary wave. The
// ranks argument is the number of ranks, the least length of each per-rank list.
Wave ReadWave(const engine::DataNode& node, std::size_t ranks) {
    node.ExpectObject();
    node.ExpectOnly({"name", "enemiesPerWave", "bossWave", "bosses", "maxEnemiesOnScreen",
                     "spawnRate", "pauseBetweenWaves", "possibleEnemies"});
    Wave wave;
    wave.name = node.String("name");
    wave.bossWave = node.Bool("bossWave");
    wave.pauseBetweenWaves = node.Seconds("pauseBetweenWaves");
    // A boss wave must name its boss. An ordinary wave may name one too, and it is then checked as
    // well; otherwise the default from Wave stays.
    if (wave.bossWave || node.Has("bosses")) {
        wave.bosses = ReadBoss(node.Field("bosses"));
    }
    // A boss wave has no bag; its ordinary fields may be left out.
    if (wave.bossWave && !node.Has("enemiesPerWave") && !node.Has("maxEnemiesOnScreen") &&
        !node.Has("spawnRate") && !node.Has("possibleEnemies")) {
        // The shortcut needs all four fields to be absent; a boss wave that gives even one of them
        // is read on like an ordinary wave and must supply the rest. A wave returned here keeps a
        // count of 0 and empty lists.
        return wave;
    }

    wave.enemiesPerWave = node.NonNegativeFloat("enemiesPerWave");
    // The limit itself is allowed, and SpawnCount makes 10001 spawns of it.
    if (wave.enemiesPerWave > kMostEnemiesPerWave) {
        node.Field("enemiesPerWave").Fail("must be at most 10000");
    }
    const engine::DataNode caps = RankList(node, "maxEnemiesOnScreen", ranks);
    for (std::size_t r = 0; r < caps.Size(); ++r) {
        // A cap of 0 would hold the wave at its first spawn for ever.
        wave.maxEnemiesOnScreen.push_back(caps.At(r).AsIntIn(1, kMostOnScreen));
    }
    const engine::DataNode rates = RankList(node, "spawnRate", ranks);
    for (std::size_t r = 0; r < rates.Size(); ++r) {
        const engine::DataNode rate = rates.At(r);
        const float v = rate.AsFloat();
        // The negated comparison refuses not-a-number along with 0 and below; infinity is above 0
        // and needs the second test.
        if (!(v > 0.0f) || !std::isfinite(v)) {
            rate.Fail("must be a number of seconds above 0");
        }
        wave.spawnRate.push_back(rate.AsPositiveSeconds());
    }
    const engine::DataNode kinds = node.Array("possibleEnemies");
    // The sum is 64-bit and tested after each entry, so a huge weight is refused instead of
    // wrapping. Weights 600 and 400 pass, and a further 1 is refused at its own entry.
    std::int64_t weight = 0;
    for (std::size_t k = 0; k < kinds.Size(); ++k) {
        const engine::DataNode entry = kinds.At(k);
        entry.ExpectObject();
        entry.ExpectOnly({"enemy", "enemyWeight"});
        Enemy e;
        e.enemy = ReadEnemy(entry.Field("enemy"));
        // A single kind may weigh 0 and still stays in the list; only the sum has to reach 1.
        e.enemyWeight = entry.IntAtLeast("enemyWeight", 0);
        weight += e.enemyWeight;
        if (weight > kMostWeightPerWave) {
            entry.Field("enemyWeight").Fail("the wave's weights add up to more than 1000");
        }
        wave.possibleEnemies.push_back(e);
    }
    // An empty bag has nothing to draw from.
    if (weight < 1) {
        // An empty list and one whose weights are all 0 both end up here, as both leave the sum at
        // 0.
        kinds.Fail("needs at least one enemy kind with a weight above 0");
    }
    return wave;
}

// Waves are appended, so data must come in with none, as the fresh one from Load does.
void ReadWaves(const engine::DataNode& root, WaveData& data) {
    root.ExpectObject();
    root.ExpectOnly({"timeToStartGame", "ranks", "waves"});
    data.timeToStartGame = root.Seconds("timeToStartGame");
    data.ranks = ReadRanks(root);
    const engine::DataNode list = root.Array("waves");
    if (list.Size() == 0) {
        list.Fail("needs at least one wave");
    }
    for (std::size_t i = 0; i < list.Size(); ++i) {
        data.waves.push_back(ReadWave(list.At(i), data.ranks.size()));
    }
}

WaveSpotsScriptable ReadCheckpoints(const engine::DataNode& root, std::size_t waveCount) {
    root.ExpectObject();
    root.ExpectOnly({"spots"});
    const engine::DataNode list = root.Array("spots");
    if (list.Size() == 0) {
        list.Fail("needs at least the free start at wave 1");
    }
    WaveSpotsScriptable checkpoints;
    for (std::size_t s = 0; s < list.Size(); ++s) {
        const engine::DataNode node = list.At(s);
        node.ExpectObject();
        node.ExpectOnly({"wave", "price"});
        Spots spot;
        spot.wave = node.IntAtLeast("wave", 1);
        spot.price = node.IntAtLeast("price", 0);
        // The cast cannot turn a negative into a huge number, because the wave is already known to
        // be at least 1. With 20 waves, 20 passes and 21 is refused.
        if (static_cast<std::size_t>(spot.wave) > waveCount) {
            node.Field("wave").Fail("wave " + std::to_string(spot.wave) + " is beyond the " +
                                    std::to_string(waveCount) + " waves of data/waves.json");
        }
        // Waves 1, 5, 10 pass, while 1, 5, 5 is refused, so no wave has two checkpoints. Prices
        // are not compared with each other.
        if (!checkpoints.spots.empty() && spot.wave <= checkpoints.spots.back().wave) {
            node.Field("wave").Fail("must be above the previous checkpoint's wave " +
                                    std::to_string(checkpoints.spots.back().wave));
        }
        // The first checkpoint is the menu's plain start: wave 1, nothing to pay.
        if (s == 0 && spot.wave != 1) {
            node.Field("wave").Fail("the first checkpoint must be wave 1");
        }
        if (s == 0 && spot.price != 0) {
            node.Field("price").Fail("the first checkpoint must be free (0)");
        }
        checkpoints.spots.push_back(spot);
    }
    return checkpoints;
}

}  // namespace

// Thresholds and names go to the spawner as separate lists that share the rank as index, so
// neither may skip or reorder a rank.
std::vector<std::int32_t> WaveData::HitsToRank() const {
    std::vector<std::int32_t> out;
    out.reserve(ranks.size());
    for (const Rank& r : ranks) {
        out.push_back(r.hitsToRank);
    }
    return out;
}

std::vector<std::string> WaveData::RankNames() const {
    std::vector<std::string> out;
    out.reserve(ranks.size());
    for (const Rank& r : ranks) {
        out.push_back(r.name);
    }
    return out;
}

// Files each text under the rank's name, the same string that RankNames gives the spawner, so that
// name serves as the term to look up.
void WaveData::InstallRankTerms() const {
    for (const Rank& r : ranks) {
        for (const auto& [language, text] : r.text) {
            engine::Localization::SetTerm(language, r.name, text);
        }
    }
}

// The data is built in a local and moved into the result only once both files have passed, so a
// bad checkpoint file leaves no waves behind either. Only DataError is caught here; another
// exception goes on to the caller.
WaveDataLoadResult WaveData::Load(const DataFileReader& read) {
    WaveDataLoadResult result;
    try {
        WaveData data;
        ReadWaves(ReadDataFile(read, kWavesFile).Root(), data);
        data.checkpoints =
            ReadCheckpoints(ReadDataFile(read, kCheckpointsFile).Root(), data.waves.size());
        result.data = std::move(data);
    } catch (const engine::DataError& e) {
        result.error = e.what();
    }
    return result;
}

const std::vector<std::string>& WaveData::FileNames() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names{std::string(kWavesFile),
                                                std::string(kCheckpointsFile)};
    return names;
}

// Replaces what the spawner held, and the sounds are cleared before being added, so a second call
// does not pile up entries.
void ConfigureWaveSpawner(SpawnController& spawner, const WaveData& data) {
    spawner.m_TimeToStartGame = data.timeToStartGame;
    spawner.waves = data.waves;
    spawner.m_HitsToRank = data.HitsToRank();
    spawner.m_RankName = data.RankNames();
    // Reaching rank r plays element r - 1; ranks beyond the synthesised sounds reuse the last.
    spawner.m_ComboSounds.clear();
    const std::size_t kinds = engine::ClipNames::kRankUp.size();
    // Starts at 1 because rank 0 is no rank and has no sound. If there were six ranks and four
    // sounds, ranks 1 to 5 would take clips 0, 1, 2, 3 and 3.
    for (std::size_t r = 1; r < data.ranks.size(); ++r) {
        spawner.m_ComboSounds.emplace_back(engine::ClipNames::kRankUp[std::min(r, kinds) - 1]);
    }
    data.InstallRankTerms();
}

// Puts the sound source and the spawner on one object and links them here, since
// ConfigureWaveSpawner fills in the data but leaves m_Audio alone.
SpawnController& AddWaveSpawner(engine::Scene& scene, const WaveData& data) {
    engine::GameObject& object = scene.CreateObject("SpawnController");
    auto& audio = object.AddComponent<engine::AudioSource>();
    SpawnController& spawner = object.AddComponent<SpawnController>();
    spawner.m_Audio = &audio;
    ConfigureWaveSpawner(spawner, data);
    return spawner;
}

}  // namespace dashfall
