// Runs, play time and launches, kept in the store without explicit flushes.

#include "run/GamesController.h"
#include "run/SessionController.h"

#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <climits>

namespace dashfall {
namespace {

// Replaces the flush with a counter, so a test can prove that counting a run or a launch never
// asks for one.
class CountingStore : public engine::MemoryStore {
public:
    void Flush() override { ++flushes; }
    int flushes = 0;
};

class CountersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::Reset();
        engine::Services::InstallStore(&store);
        engine::Services::InstallDefaults();
        // The launch flag is static and outlives a test, so it is cleared both before and after
        // each one.
        SessionController::ResetStatics();
    }
    void TearDown() override {
        SessionController::ResetStatics();
        engine::Services::Reset();
    }
    CountingStore store;
};

TEST_F(CountersTest, GamesAndPlayTimeAddUp) {
    EXPECT_EQ(GamesController::GamesCount(), 0);
    EXPECT_EQ(GamesController::GamePlayTime(), 0.0f);
    GamesController::CountGame();
    GamesController::CountGame();
    GamesController::CountGamePlayTime(12.5f);
    GamesController::CountGamePlayTime(30.0f);
    // Reading by the literal key pins the stored names: renaming one would lose the counts players
    // already have.
    EXPECT_EQ(store.GetInt("GAMES_COUNT"), 2);
    EXPECT_FLOAT_EQ(store.GetFloat("GAME_PLAY_TIME_COUNT"), 42.5f);
    EXPECT_EQ(GamesController::GAMES_COUNT.Name(), "GAMES_COUNT");
    EXPECT_EQ(GamesController::GAME_PLAY_TIME_COUNT.Name(), "GAME_PLAY_TIME_COUNT");
    EXPECT_EQ(store.flushes, 0);
}

TEST_F(CountersTest, TheGameCountStopsAtTheTop) {
    // One more than INT_MAX would overflow, so the count has to stay where it is.
    store.SetInt("GAMES_COUNT", INT_MAX);
    GamesController::CountGame();
    EXPECT_EQ(GamesController::GamesCount(), INT_MAX);
}

TEST_F(CountersTest, ALaunchCountsOnceHoweverOftenTheMenuOpens) {
    store.SetInt("SESSION_COUNT", 4);
    // Three calls in one launch add one in total, from 4 to 5.
    SessionController::CountSession();
    SessionController::CountSession();
    SessionController::CountSession();
    EXPECT_EQ(SessionController::SessionCount(), 5);
    EXPECT_TRUE(SessionController::m_HasCountedThisSession);
    // Clearing the static flag stands in for a restart; the stored 5 survives it and becomes 6.
    SessionController::ResetStatics();  // the next launch
    SessionController::CountSession();
    EXPECT_EQ(store.GetInt("SESSION_COUNT"), 6);
    EXPECT_EQ(store.flushes, 0);
}

}  // namespace
}  // namespace dashfall
