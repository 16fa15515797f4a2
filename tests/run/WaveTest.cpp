// A wave's spawn count and its per-rank lists; the checkpoint list's lookup.

#include "run/Wave.h"

#include "run/WaveSpotsScriptable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace dashfall {
namespace {

// SpawnCount gives this largest 32-bit value for counts too big to hold, and MaxEnemiesAt gives it
// when there is no cap.
constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();

TEST(WaveTest, SpawnCountTakesEveryWholeNumberUpToAndIncludingTheCount) {
    struct Case {
        float enemiesPerWave;
        std::int32_t spawns;
    };
    // For counts from 0 up, the result is the whole part plus one, because 0 is counted too: 2.5
    // takes in 0, 1 and 2, so 3 spawns. Negative counts and NaN give 0, while 1e12 and infinity
    // stop at kTop.
    const std::vector<Case> cases = {
        {0.0f, 1},  {2.5f, 3},     {10.0f, 11},        {0.999f, 1},      {-0.5f, 0},
        {-3.0f, 0}, {1e12f, kTop}, {std::nanf(""), 0}, {INFINITY, kTop},
    };
    for (const Case& c : cases) {
        Wave w;
        w.enemiesPerWave = c.enemiesPerWave;
        EXPECT_EQ(w.SpawnCount(), c.spawns) << c.enemiesPerWave;
    }
}

TEST(WaveTest, RankListsHoldTheirLastValueBeyondTheirEnd) {
    Wave w;
    w.maxEnemiesOnScreen = {2, 4, 6};
    w.spawnRate = {1.5f, 1.0f};
    struct Case {
        std::int32_t rank;
        std::int32_t cap;
        float rate;
    };
    // The two lists differ in length, so rank 2 reads its own cap of 6 but the held rate of 1.0.
    // Rank -1 reads the first entries.
    const std::vector<Case> cases = {
        {0, 2, 1.5f}, {1, 4, 1.0f}, {2, 6, 1.0f}, {6, 6, 1.0f}, {-1, 2, 1.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(w.MaxEnemiesAt(c.rank), c.cap) << c.rank;
        EXPECT_FLOAT_EQ(w.SpawnRateAt(c.rank), c.rate) << c.rank;
    }
    const Wave empty;
    EXPECT_EQ(empty.MaxEnemiesAt(0), kTop) << "no cap";
    EXPECT_FLOAT_EQ(empty.SpawnRateAt(3), 0.0f);
}

TEST(WaveTest, ACheckpointIsLookedUpByItsIndex) {
    WaveSpotsScriptable list;
    // Each entry is a wave and its price. At takes a position in the list, not a wave number, and
    // returns null on either side of it.
    list.spots = {{1, 0}, {6, 200}};
    ASSERT_NE(list.At(0), nullptr);
    EXPECT_EQ(list.At(0)->wave, 1);
    ASSERT_NE(list.At(1), nullptr);
    EXPECT_EQ(list.At(1)->price, 200);
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
}

}  // namespace
}  // namespace dashfall
