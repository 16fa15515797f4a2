// The wave list, combo ranks and checkpoints as the data folder gives them, and what a
// spawner takes from them.

#include "run/WaveData.h"

#include "ControllerTestScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Localization.h"
#include "run/Player.h"
#include "run/SpawnController.h"
#include "tests/support/EditedDataFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dashfall {
namespace {

// Has the signature WaveData::Load wants from its reader: a file name in, the text out, or nullopt
// when there is none. The small-file tests below pass a reader of the same shape that serves
// strings from memory, so the same loader runs in both.
std::optional<std::string> ReadShipped(const std::string& relativePath) {
    return testsupport::ReadSourceDataFile(relativePath);
}

// Loads on the first call and keeps the result for later callers in the same process. A failed
// load is reported in the test that asked first; later callers just get the empty WaveData, which
// is why the tests assert list sizes before they index into them.
const WaveData& Shipped() {
    static const WaveData data = [] {
        WaveDataLoadResult r = WaveData::Load(ReadShipped);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return one.
        EXPECT_TRUE(r.data) << r.error;
        return r.data ? *r.data : WaveData{};
    }();
    return data;
}

TEST(WaveDataTest, TheShippedRunHasThirtyWavesWithTheThreeBossesAtTenTwentyAndThirty) {
    const WaveData& data = Shipped();
    ASSERT_EQ(data.waves.size(), 30u);
    // Keys are zero-based positions in the list, so 9 is the tenth wave. The failure messages add
    // 1 to get back to the wave number.
    const std::map<std::size_t, Bosses> bosses = {
        {9, Bosses::Kracko}, {19, Bosses::Oracle}, {29, Bosses::TwinEagle}};
    for (std::size_t i = 0; i < data.waves.size(); ++i) {
        const Wave& w = data.waves[i];
        const auto boss = bosses.find(i);
        // Comparing the two booleans catches both mistakes: a boss missing from its place and a
        // boss wave anywhere else.
        ASSERT_EQ(w.bossWave, boss != bosses.end()) << "wave " << i + 1;
        if (w.bossWave) {
            EXPECT_EQ(w.bosses, boss->second) << "wave " << i + 1;
            continue;
        }
        // Both lists are indexed by combo rank, so a list shorter than the ranks would leave the
        // high ranks without a value. Extra elements are accepted here.
        EXPECT_GE(w.maxEnemiesOnScreen.size(), data.ranks.size()) << "wave " << i + 1;
        EXPECT_GE(w.spawnRate.size(), data.ranks.size()) << "wave " << i + 1;
        for (const Enemy& e : w.possibleEnemies) {
            EXPECT_NE(e.enemy, Enemies::Drone) << "drones come with the twin eagle only";
        }
    }
}

TEST(WaveDataTest, TheFirstWavesTeachOneKindAtATimeAndLaterOnesGetDenser) {
    const WaveData& data = Shipped();
    ASSERT_EQ(data.waves.size(), 30u);
    // The order in which kinds first appear, and each kind first comes alone.
    std::vector<Enemies> introduced;
    for (const Wave& w : data.waves) {
        for (const Enemy& e : w.possibleEnemies) {
            if (std::find(introduced.begin(), introduced.end(), e.enemy) != introduced.end()) {
                continue;
            }
            // Recorded before the check, so a kind that first appears in company is reported once
            // and not again for every later wave that has it.
            introduced.push_back(e.enemy);
            EXPECT_EQ(w.possibleEnemies.size(), 1u)
                << w.name << " brings " << EnemyTag(e.enemy) << " for the first time among others";
        }
    }
    // Comparing the whole list also checks completeness: a kind that is never used, or one not
    // named here, fails just as a wrong order does.
    const std::vector<Enemies> order = {
        Enemies::Zealot,    Enemies::Hunter,    Enemies::BombBat,     Enemies::Banner,
        Enemies::HyperFire, Enemies::MegaSonic, Enemies::FlyingSaucer};
    EXPECT_EQ(introduced, order);

    // Sums the spawns of the positions from up to, but not including, to. Boss waves count as 0.
    auto spawns = [&](std::size_t from, std::size_t to) {
        std::int32_t n = 0;
        for (std::size_t i = from; i < to; ++i) {
            n += data.waves[i].bossWave ? 0 : data.waves[i].SpawnCount();
        }
        return n;
    };
    // The blocks compared are nine waves long each, with the boss positions 9, 19 and 29 left out,
    // so a larger total really means denser waves.
    EXPECT_LT(spawns(0, 9), spawns(10, 19));
    EXPECT_LT(spawns(10, 19), spawns(20, 29));
}

TEST(WaveDataTest, TheShippedRanksAndCheckpointsFitTheRun) {
    const WaveData& data = Shipped();
    // Two ranks at least also keeps the unsigned size() - 1 below from wrapping round to a huge
    // number.
    ASSERT_GE(data.ranks.size(), 2u);
    // Each rank has a rank-up sound but rank 0.
    EXPECT_LE(data.ranks.size() - 1, engine::ClipNames::kRankUp.size());
    // The English key has to exist even if its text is empty: the spawner test below reads it with
    // at("en"), which throws on a missing key.
    for (const WaveData::Rank& r : data.ranks) {
        EXPECT_EQ(r.text.count("en"), 1u) << r.name;
    }
    const std::vector<Spots>& spots = data.checkpoints.spots;
    ASSERT_GE(spots.size(), 2u);
    EXPECT_EQ(spots[0].wave, 1);
    EXPECT_EQ(spots[0].price, 0);
    for (std::size_t s = 1; s < spots.size(); ++s) {
        EXPECT_GT(spots[s].price, spots[s - 1].price) << "prices rise";
        // Checkpoints count waves from 1 and the list counts from 0, hence the - 1. The loader
        // itself does not refuse a checkpoint on a boss (the small pair below has one at wave 2),
        // so this rule is held for the shipped data by this test.
        EXPECT_FALSE(data.waves[static_cast<std::size_t>(spots[s].wave - 1)].bossWave)
            << "checkpoint at wave " << spots[s].wave << " starts on a boss";
    }
}

// A small valid pair of files; each refusal case changes one piece of it.
const std::string kWaves = R"({
  "timeToStartGame": 3,
  "ranks": [
    {"name": "r0", "hitsToRank": 5, "text": {"en": ""}},
    {"name": "r1", "hitsToRank": 12, "text": {"en": "NICE"}}
  ],
  "waves": [
    {"name": "a", "bossWave": false, "enemiesPerWave": 2, "pauseBetweenWaves": 1,
     "maxEnemiesOnScreen": [2, 3], "spawnRate": [1.0, 0.5],
     "possibleEnemies": [{"enemy": "Zealot", "enemyWeight": 1}]},
    {"name": "b", "bossWave": true, "bosses": "Kracko", "pauseBetweenWaves": 3}
  ]
})";
// The second spot is the last of the two waves in kWaves, so raising it to 3 is enough to go out
// of range.
const std::string kCheckpoints =
    R"({"spots": [{"wave": 1, "price": 0}, {"wave": 2, "price": 100}]})";

// Left untouched it is the valid pair. A test replaces one text to plant a fault, or resets it to
// nullopt to play a missing file.
struct Files {
    std::optional<std::string> waves = kWaves;
    std::optional<std::string> checkpoints = kCheckpoints;
};

// The loader asks by bare file name; the "data/" in front of the names in its messages is not part
// of the path it requests.
WaveDataLoadResult LoadFiles(const Files& files) {
    return WaveData::Load([&files](const std::string& path) -> std::optional<std::string> {
        if (path == "waves.json") {
            return files.waves;
        }
        if (path == "checkpoints.json") {
            return files.checkpoints;
        }
        return std::nullopt;
    });
}

// Changes the first occurrence only, on a copy, so the shared constants stay valid for the next
// case. An empty to deletes the piece. A from that is not found fails the test; otherwise a case
// could go on with an unchanged, valid file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(WaveDataTest, TheSmallFilesLoad) {
    const WaveDataLoadResult r = LoadFiles({});
    ASSERT_TRUE(r.data) << r.error;
    const WaveData& d = *r.data;
    EXPECT_FLOAT_EQ(d.timeToStartGame, 3.0f);
    // Both helpers flatten the ranks into lists in file order, so the same index means the same
    // rank in either.
    EXPECT_EQ(d.HitsToRank(), (std::vector<std::int32_t>{5, 12}));
    EXPECT_EQ(d.RankNames(), (std::vector<std::string>{"r0", "r1"}));
    ASSERT_EQ(d.waves.size(), 2u);
    EXPECT_FLOAT_EQ(d.waves[0].enemiesPerWave, 2.0f);
    EXPECT_EQ(d.waves[0].maxEnemiesOnScreen, (std::vector<std::int32_t>{2, 3}));
    ASSERT_EQ(d.waves[0].possibleEnemies.size(), 1u);
    EXPECT_EQ(d.waves[0].possibleEnemies[0].enemy, Enemies::Zealot);
    EXPECT_TRUE(d.waves[1].bossWave);
    EXPECT_EQ(d.waves[1].bosses, Bosses::Kracko);
    // Wave "b" has no possibleEnemies field at all: for a boss wave that is an empty list and not
    // a refusal.
    EXPECT_TRUE(d.waves[1].possibleEnemies.empty());
    ASSERT_EQ(d.checkpoints.spots.size(), 2u);
    EXPECT_EQ(d.checkpoints.spots[1].price, 100);
}

TEST(WaveDataTest, AFaultyFileIsRefusedNamingTheFileAndTheField) {
    struct Case {
        bool inCheckpoints;
        std::string from;
        std::string to;
        std::string message;  // the start of the refusal
    };
    const std::vector<Case> cases = {
        {false, R"("timeToStartGame": 3)", R"("timeToStartGame": "3")",
         R"(data/waves.json: field "timeToStartGame": expected a number)"},
        {false, R"("timeToStartGame": 3,)", R"("timeToStartGame": 3)", "data/waves.json:3:"},
        {false, R"("hitsToRank": 5,)", R"("hitsToRank": 0,)",
         R"(data/waves.json: field "ranks[0].hitsToRank": must be a whole number of at least 1)"},
        {false, R"("hitsToRank": 12)", R"("hitsToRank": 5)",
         R"(data/waves.json: field "ranks[1].hitsToRank": must be above)"},
        {false, R"("name": "r1")", R"("name": "r0")",
         R"(data/waves.json: field "ranks[1].name": "r0" is listed twice)"},
        {false, R"({"en": "NICE"})", R"({"en": 4})",
         R"(data/waves.json: field "ranks[1].text.en": expected a string)"},
        {false, R"("bossWave": false)", R"("bossWave": 0)",
         R"(data/waves.json: field "waves[0].bossWave": expected true or false)"},
        {false, R"("enemiesPerWave": 2)", R"("enemyPerWave": 2)",
         R"(data/waves.json: field "waves[0].enemyPerWave": unexpected field)"},
        {false, R"("enemiesPerWave": 2)", R"("enemiesPerWave": -1)",
         R"(data/waves.json: field "waves[0].enemiesPerWave": must be a number of at least 0)"},
        {false, R"("maxEnemiesOnScreen": [2, 3])", R"("maxEnemiesOnScreen": [2])",
         R"(data/waves.json: field "waves[0].maxEnemiesOnScreen": needs an element for each)"},
        {false, R"("maxEnemiesOnScreen": [2, 3])", R"("maxEnemiesOnScreen": [0, 3])",
         R"(data/waves.json: field "waves[0].maxEnemiesOnScreen[0]": must be a whole number)"},
        {false, R"("spawnRate": [1.0, 0.5],)", "",
         R"(data/waves.json: field "waves[0].spawnRate": missing (expected an array))"},
        {false, R"("spawnRate": [1.0, 0.5])", R"("spawnRate": [1.0, 0])",
         R"(data/waves.json: field "waves[0].spawnRate[1]": must be a number of seconds above 0)"},
        {false, R"("enemy": "Zealot")", R"("enemy": "Dragon")",
         R"(data/waves.json: field "waves[0].possibleEnemies[0].enemy": "Dragon" is no enemy)"},
        {false, R"("enemyWeight": 1)", R"("enemyWeight": 0)",
         R"(data/waves.json: field "waves[0].possibleEnemies": needs at least one enemy kind)"},
        {false, R"("bosses": "Kracko")", R"("bosses": "Bowser")",
         R"(data/waves.json: field "waves[1].bosses": "Bowser" is no boss)"},
        {false, R"("bosses": "Kracko", )", "",
         R"(data/waves.json: field "waves[1].bosses": missing (expected a value))"},
        {true, R"({"wave": 1, "price": 0})", R"({"wave": 2, "price": 0})",
         R"(data/checkpoints.json: field "spots[0].wave": the first checkpoint must be wave 1)"},
        {true, R"("price": 0})", R"("price": 50})",
         R"(data/checkpoints.json: field "spots[0].price": the first checkpoint must be free)"},
        {true, R"({"wave": 2, "price": 100})", R"({"wave": 3, "price": 100})",
         R"(data/checkpoints.json: field "spots[1].wave": wave 3 is beyond the 2 waves)"},
        {true, R"({"wave": 2, "price": 100})", R"({"wave": 1, "price": 100})",
         R"(data/checkpoints.json: field "spots[1].wave": must be above)"},
        {true, R"("price": 100)", R"("price": -1)",
         R"(data/checkpoints.json: field "spots[1].price": must be a whole number of at least 0)"},
        {true, R"("price": 100)", R"("price": 1.5)",
         R"(data/checkpoints.json: field "spots[1].price": expected an integer)"},
    };
    for (const Case& c : cases) {
        // A fresh pair per case, so the planted fault is the only one and the message cannot come
        // from an earlier case.
        Files files;
        // A reference, so that the changed text lands in files and reaches the loader.
        std::optional<std::string>& text = c.inCheckpoints ? files.checkpoints : files.waves;
        text = Replaced(*text, c.from, c.to);
        const WaveDataLoadResult r = LoadFiles(files);
        EXPECT_FALSE(r.data) << c.message;
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // rest of the message is free to change.
        EXPECT_EQ(r.error.rfind(c.message, 0), 0u) << r.error;
    }

    Files noWaves;
    noWaves.waves.reset();
    EXPECT_EQ(LoadFiles(noWaves).error, "data/waves.json: file not found");
    // The wave file is still valid here, so the refusal can only be about the checkpoints.
    Files noCheckpoints;
    noCheckpoints.checkpoints.reset();
    EXPECT_EQ(LoadFiles(noCheckpoints).error, "data/checkpoints.json: file not found");
}

class WaveSpawnerSetupTest : public testing::ControllerTestScene {
protected:
    void TearDown() override {
        // The rank texts go into the global Localization, and a test also sets its language.
        // Resetting keeps both from reaching later tests.
        engine::Localization::Reset();
        ControllerTestScene::TearDown();
    }
};

TEST_F(WaveSpawnerSetupTest, TheSpawnerTakesTheDataAndTheRankNamesTheirTexts) {
    const WaveData& data = Shipped();
    SpawnController* spawner = nullptr;
    scene().Build([&] { spawner = &AddWaveSpawner(scene(), data); });
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->gameObject().name, "SpawnController");
    ASSERT_NE(spawner->m_Audio, nullptr);
    EXPECT_EQ(spawner->m_Audio, spawner->gameObject().GetComponent<engine::AudioSource>());
    EXPECT_FLOAT_EQ(spawner->m_TimeToStartGame, data.timeToStartGame);
    EXPECT_EQ(spawner->Waves().size(), data.waves.size());
    EXPECT_EQ(spawner->m_HitsToRank, data.HitsToRank());
    EXPECT_EQ(spawner->m_RankName, data.RankNames());
    // Rank 0 has no sound, so the list is one shorter than the ranks and sound r belongs to rank r
    // + 1.
    ASSERT_EQ(spawner->m_ComboSounds.size(), data.ranks.size() - 1);
    for (std::size_t r = 0; r < spawner->m_ComboSounds.size(); ++r) {
        EXPECT_EQ(spawner->m_ComboSounds[r], engine::ClipNames::kRankUp[r]);
    }
    // Get answers in the current language, so it is set before the texts are compared.
    engine::Localization::SetLanguage("en");
    for (const WaveData::Rank& r : data.ranks) {
        EXPECT_EQ(engine::Localization::Get(r.name), r.text.at("en"));
    }
}

TEST_F(WaveSpawnerSetupTest, TheShippedRanksAreReachedExactlyAtTheirThresholds) {
    const WaveData& data = Shipped();
    const std::vector<std::int32_t> thresholds = data.HitsToRank();
    ASSERT_GE(thresholds.size(), 2u);
    Player combo;  // only its combo is read
    Player::instance = &combo;
    SpawnController* spawner = nullptr;
    scene().Build([&] { spawner = &AddWaveSpawner(scene(), data); });
    Tick();

    // A combo at a threshold earns the rank above it, one below it does not; the rank
    // before the last threshold is the top one.
    const std::int32_t top = static_cast<std::int32_t>(thresholds.size()) - 1;
    struct Row {
        std::int32_t combo;
        std::int32_t rank;
    };
    std::vector<Row> rows;
    // With thresholds 5 and 12, top is 1 and the rows are combo 4 at rank 0, then 5, 11 and 12 at
    // rank 1: reaching the last threshold adds nothing. Thresholds rise, so the combo never falls
    // from row to row.
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        const std::int32_t at = static_cast<std::int32_t>(i);
        rows.push_back({thresholds[i] - 1, std::min(at, top)});
        rows.push_back({thresholds[i], std::min(at + 1, top)});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE("combo " + std::to_string(r.combo));
        combo.SetCurrentCombo(r.combo);
        // One rank at most is gained per frame.
        for (std::int32_t frame = 0; frame <= top; ++frame) {
            // The loop runs top + 1 frames, enough to climb from rank 0 to the top at one rank a
            // frame, with a frame over in which the rank must hold.
            const std::int32_t before = spawner->CurrentRank();
            Tick();
            ASSERT_LE(spawner->CurrentRank() - before, 1);
        }
        EXPECT_EQ(spawner->CurrentRank(), r.rank);
    }
    // instance is static and outlives combo, which is a local of this test.
    Player::instance = nullptr;
}

TEST_F(WaveSpawnerSetupTest, RanksBeyondTheSoundsReuseTheLastSound) {
    WaveData data;
    for (int r = 0; r < 9; ++r) {
        // Built by hand without the loader: nine ranks at 10 to 90 hits, with no texts.
        data.ranks.push_back({"r" + std::to_string(r), 10 * (r + 1), {}});
    }
    SpawnController spawner;  // not in a scene: only its fields are set
    ConfigureWaveSpawner(spawner, data);
    // Nine ranks need eight sounds. Index 5 is the last clip there is, so indexes 6 and 7 repeat
    // it instead of reading past the end of kRankUp.
    ASSERT_EQ(spawner.m_ComboSounds.size(), 8u);
    EXPECT_EQ(spawner.m_ComboSounds[5], engine::ClipNames::kRankUp[5]);
    EXPECT_EQ(spawner.m_ComboSounds[7], engine::ClipNames::kRankUp[5]);
}

}  // namespace
}  // namespace dashfall
