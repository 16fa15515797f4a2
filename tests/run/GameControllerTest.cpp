/*
 * Checks the run controller's first frame, its currency arithmetic and its subscription to enemy
 * deaths. Values are put in the store before the controller is added, because it loads the balance
 * and sends its start events on the first tick, not when it is created. From then on the static
 * DataCurrency is the balance in use, and the store is not read again. The arithmetic can be
 * tested without a controller, since both the balance and SetScore are static.
 */
#include "run/GameController.h"

#include "ControllerTestScene.h"
#include "run/SaveKeys.h"

#include <climits>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::ControllerTestScene;

class GameControllerTest : public ControllerTestScene {
protected:
    // The scene owns the controller, so the reference is good only until TearDown destroys the
    // engine.
    GameController& AddController() {
        GameController* c = nullptr;
        scene().Build([&] { c = &scene().CreateObject("run").AddComponent<GameController>(); });
        return *c;
    }
    // Keeps the design events in the order they were sent. An event without a value is given -1,
    // so it cannot pass for one that carries the expected 0.
    std::vector<std::pair<std::string, float>> DesignEvents() const {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& e : events.events) {
            if (e.kind == engine::AnalyticsEvent::Kind::Design) {
                out.emplace_back(e.name, e.value.value_or(-1.0f));
            }
        }
        return out;
    }
};

TEST_F(GameControllerTest, TheFirstFrameSendsTheSixRunStartEventsInOrder) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::int32_t>> stored;
        std::vector<float> values;  // life, damage, spark, explosion, charge, shield
    };
    const std::vector<Case> cases = {
        {"fresh install", {}, {0, 0, 0, 0, 0, 0}},
        {"upgraded with a shield",
         {{"PlayerLife", 2},
          {"CurrentUpgradeLevelExtraDamage", 3},
          {"CurrentUpgradeLevelSpark", 1},
          {"CurrentUpgradeLevelCyberExplosion", 4},
          {"CurrentUpgradeLevelHyperStrike", 9},
          {"HaveShield", 1}},
         {2, 3, 1, 4, 9, 1}},
        {"a shield flag of 2 is no shield", {{"HaveShield", 2}}, {0, 0, 0, 0, 0, 0}},
        {"a cleared shield", {{"HaveShield", 0}, {"PlayerLife", 1}}, {1, 0, 0, 0, 0, 0}},
    };
    const std::vector<std::string> names = {"levelstart:life",   "levelstart:damage",
                                            "levelstart:spark",  "levelstart:explosion",
                                            "levelstart:charge", "levelstart:shield"};
    for (const Case& c : cases) {
        // Each row gets a fresh store, engine and statics by running the fixture's own steps by
        // hand. The pairs stay balanced, because the framework's SetUp came before the loop and
        // its TearDown follows it.
        TearDown();
        SetUp();
        for (const auto& [key, value] : c.stored) {
            store.SetInt(key, value);
        }
        AddController();
        EXPECT_TRUE(events.events.empty()) << c.what << ": nothing before the first frame";
        Tick();
        const auto sent = DesignEvents();
        // An ASSERT, because the loop below indexes six entries and must not run past a shorter
        // list.
        ASSERT_EQ(sent.size(), 6u) << c.what;
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(sent[i].first, names[i]) << c.what;
            EXPECT_EQ(sent[i].second, c.values[i]) << c.what << " " << names[i];
        }
        // Further frames must send nothing more.
        Tick(3);
        EXPECT_EQ(DesignEvents().size(), 6u) << c.what << ": once per run";
    }
}

TEST_F(GameControllerTest, TheBalanceIsLoadedOnTheFirstFrameAndNeverReadBack) {
    store.SetInt("DataCurrency", 250);
    // Memory and store start with different values, 7 and 250, so the checks show which of them is
    // in use before and after the first frame.
    GameController::DataCurrency = 7;
    GameController& c = AddController();
    EXPECT_EQ(GameController::instance, &c);
    EXPECT_EQ(GameController::DataCurrency, 7) << "not yet: only on the first frame";
    Tick();
    EXPECT_EQ(GameController::DataCurrency, 250);

    GameController::SetScore(30);
    // If the balance were read again, the 280 from 250 + 30 would turn into 1.
    store.SetInt("DataCurrency", 1);
    Tick(5);
    EXPECT_EQ(GameController::DataCurrency, 280);
    EXPECT_EQ(store.GetInt("DataCurrency"), 1) << "SetScore saves nothing";
}

TEST_F(GameControllerTest, DataCurrencyStopsAtTheThirtyTwoBitLimits) {
    struct Row {
        std::int32_t start;
        std::int32_t score;
        std::int32_t expected;
    };
    // Rows cover both limits and the mixed signs: INT_MIN + INT_MAX is -1 and must come out
    // exactly, while -1 + INT_MIN lies one below the range and stops at INT_MIN.
    const std::vector<Row> table = {
        {100, 7, 107},
        {100, -130, -30},
        {INT_MAX - 5, 10, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 3, -10, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN},
        {-1, INT_MIN, INT_MIN},
        {INT_MIN, INT_MAX, -1},
        {INT_MAX, INT_MIN, -1},
    };
    for (const Row& r : table) {
        GameController::DataCurrency = r.start;
        GameController::SetScore(r.score);
        EXPECT_EQ(GameController::DataCurrency, r.expected) << r.start << " + " << r.score;
    }

    // Direct spending and earning, as the menu and the continues do it.
    GameController::DataCurrency = INT_MIN + 1;
    // INT_MIN + 1 - 5 would be four below the lowest value, so it stops there.
    GameController::DataCurrency -= 5;
    EXPECT_EQ(GameController::DataCurrency, INT_MIN);
    GameController::DataCurrency = 10;
    // Taking away INT_MIN adds 2147483648, which no 32-bit int can hold as a positive number. The
    // sum from 10 passes the top by 11 and stops at INT_MAX.
    GameController::DataCurrency -= INT_MIN;
    EXPECT_EQ(GameController::DataCurrency, INT_MAX);
    GameController::DataCurrency = INT_MAX;
    ++GameController::DataCurrency;
    EXPECT_EQ(GameController::DataCurrency, INT_MAX);
    GameController::DataCurrency = 0;
    // Amounts may be 64 bits wide, so the limit has to hold even where a plain 64-bit sum would
    // overflow.
    GameController::DataCurrency += INT64_MAX;
    EXPECT_EQ(GameController::DataCurrency, INT_MAX);
    // INT64_MIN has no positive counterpart in 64 bits, so subtracting it cannot be done by
    // negating it and adding.
    GameController::DataCurrency -= INT64_MIN;
    EXPECT_EQ(GameController::DataCurrency, INT_MAX);
}

TEST_F(GameControllerTest, ListensToDeathFeedbackOnlyWhileEnabled) {
    GameController& c = AddController();
    Tick();
    EXPECT_EQ(EnemyBase::DeathFeedbackEvent.ListenerCount(), 1u);
    c.gameObject().SetActive(false);
    EXPECT_FALSE(EnemyBase::DeathFeedbackEvent.HasListeners());
    // Raising the event with no listeners must be harmless and leave the time scale at 1.
    EnemyBase::DeathFeedbackEvent.Raise();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    c.gameObject().SetActive(true);
    // One listener again, not two: switching off and on must not subscribe the controller twice.
    EXPECT_EQ(EnemyBase::DeathFeedbackEvent.ListenerCount(), 1u);
}

}  // namespace
}  // namespace dashfall
