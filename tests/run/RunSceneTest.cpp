/*
 * Opens the run scene and checks how a run begins: the start delay, the opening analytics events,
 * the pooled stock, the player's tuning and the response to taps. The tutorial flag and the saved
 * levels go into the store before the scene is opened, because the start of the run depends on
 * them. The tests then advance by frames, 60 to the second, and read the outcome from static
 * instances and global state, so the instances are asserted non-null before use.
 */
#include "tests/run/GameScenesFixture.h"

#include "enemies/HazardsData.h"
#include "platform/animation/Animator.h"
#include "run/SaveKeys.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dashfall::testing {
namespace {

class RunSceneTest : public GameScenesFixture {
protected:
    // The flag has to be stored before Open. A stored false means there is no tutorial to play,
    // while a missing key leaves it pending.
    void OpenRunWithoutTutorial() {
        SaveKeys::Tutorial.Set(false);
        Open(SceneList::kRun);
    }

    // Collects the matching events in the order they were recorded, so comparing the result with a
    // list checks names, values and order at once.
    std::vector<std::pair<std::string, float>> LevelStartEvents() const {
        std::vector<std::pair<std::string, float>> out;
        for (const engine::AnalyticsEvent& e : events.events) {
            if (e.kind == engine::AnalyticsEvent::Kind::Design &&
                e.name.rfind("levelstart:", 0) == 0) {
                // An event sent without a value becomes -1, which can't be mistaken for a genuine
                // level 0.
                out.emplace_back(e.name, e.value.value_or(-1.0f));
            }
        }
        return out;
    }
};

TEST_F(RunSceneTest, ThreeHundredFramesWithoutInputRunTheStartSequenceAndNothingElse) {
    OpenRunWithoutTutorial();
    // 300 frames are 5 s, well past the 3 s start delay, so the checks below see a run that is
    // fully under way.
    Tick(300);

    ASSERT_NE(Player::instance, nullptr);
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_FALSE(Player::IsDead);
    EXPECT_TRUE(SpawnController::CanSpawn);
    EXPECT_TRUE(SpawnController::CanCountProgress);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    const engine::Vector3 at = Player::instance->gameObject().Position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, -3.8f);

    // The pool holds its whole stock, all of it waiting but for the drifting rocks, which
    // drop from the first frame on whatever the run does: in 5 s at most one, as the
    // drops are at least 4 s apart.
    ASSERT_NE(GenericObjectPooling::instance, nullptr);
    ASSERT_NE(data.hazards, nullptr);
    ASSERT_GE(data.hazards->propsSpawn.minSpawnRange, 4.0f);
    // The expected size is summed from the pool data, so a change to the stock there needs no
    // change here.
    std::size_t stock = 0;
    for (const GameData::PoolItem& item : data.pool.itemsToPool) {
        stock += static_cast<std::size_t>(item.numberOfObjects);
    }
    const auto& pooled = GenericObjectPooling::instance->PooledObjects();
    EXPECT_EQ(pooled.size(), stock);
    int rocks = 0;
    for (const engine::GameObject* o : pooled) {
        if (o->tag == "aerolito") {
            // Rocks are counted instead of being required to wait, because one may already be
            // falling. The other tags must all be inactive.
            rocks += o->ActiveInHierarchy() ? 1 : 0;
        } else {
            EXPECT_FALSE(o->ActiveInHierarchy()) << o->tag;
        }
    }
    EXPECT_LE(rocks, 1);
    EXPECT_EQ(GenericObjectPooling::instance->EnemiesRef().size(), data.pool.enemiesRef.size());
}

TEST_F(RunSceneTest, TheSixLevelStartEventsArriveOnTheFirstFrameInOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::int32_t>> saved;
        std::vector<std::pair<std::string, float>> expected;
    };
    const std::vector<Case> cases = {
        {"fresh install",
         {},
         {{"levelstart:life", 0},
          {"levelstart:damage", 0},
          {"levelstart:spark", 0},
          {"levelstart:explosion", 0},
          {"levelstart:charge", 0},
          {"levelstart:shield", 0}}},
        {"upgraded, with a shield",
         {{"PlayerLife", 2},
          {"CurrentUpgradeLevelExtraDamage", 3},
          {"CurrentUpgradeLevelSpark", 1},
          {"CurrentUpgradeLevelCyberExplosion", 4},
          {"CurrentUpgradeLevelHyperStrike", 5},
          {"HaveShield", 1}},
         {{"levelstart:life", 2},
          {"levelstart:damage", 3},
          {"levelstart:spark", 1},
          {"levelstart:explosion", 4},
          {"levelstart:charge", 5},
          {"levelstart:shield", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Store, recorded events and statics outlive a scene, so all three are cleared before the
        // case's own values are saved. Otherwise the second case would still hold the six events
        // of the first.
        store.Clear();
        events.Clear();
        ResetGameStatics();
        for (const auto& [key, value] : c.saved) {
            store.SetInt(key, value);
        }
        OpenRunWithoutTutorial();
        // Loading the scene must send nothing yet; the events belong to the first frame.
        EXPECT_TRUE(LevelStartEvents().empty());
        Tick(1);
        EXPECT_EQ(LevelStartEvents(), c.expected);
        // Five more frames must leave the count at six, which shows that the events are not
        // repeated frame by frame.
        Tick(5);
        EXPECT_EQ(LevelStartEvents().size(), 6u) << "sent once per run";
    }
}

TEST_F(RunSceneTest, ThePlayerIsLetLooseThreeSecondsAfterTheFirstFrame) {
    OpenRunWithoutTutorial();
    Tick(1);
    ASSERT_NE(Player::instance, nullptr);
    EXPECT_FALSE(Player::instance->CanMove());
    EXPECT_FALSE(SpawnController::CanSpawn);
    // The delay is counted from the first frame: 178 more frames are 2.97 s, and the two after
    // them make 180, or 3 s.
    Tick(178);  // 2.97 s after the start
    EXPECT_FALSE(Player::instance->CanMove());
    EXPECT_FALSE(SpawnController::CanSpawn);
    Tick(2);
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_TRUE(SpawnController::CanSpawn);
}

TEST_F(RunSceneTest, WhileTheTutorialIsPendingTheRunDoesNotStartByItself) {
    Open(SceneList::kRun);  // no "Tutorial" key: the tutorial is still to be played
    Tick(300);
    ASSERT_NE(Player::instance, nullptr);
    // The player can already move for the tutorial's sake, so CanMove alone doesn't tell that a
    // run has started; CanSpawn does.
    EXPECT_TRUE(Player::instance->CanMove());
    EXPECT_FALSE(SpawnController::CanSpawn);
}

TEST_F(RunSceneTest, TheMachineTakesItsTuningFromTheData) {
    OpenRunWithoutTutorial();
    Tick(1);
    ASSERT_NE(Player::instance, nullptr);
    const Player& p = *Player::instance;
    // Compared with the loaded data and not with fixed numbers, so retuning the data file doesn't
    // break the test.
    EXPECT_FLOAT_EQ(p.m_DashRange, data.player.dashRange);
    EXPECT_FLOAT_EQ(p.m_DashSpeed, data.player.dashSpeed);
    EXPECT_FLOAT_EQ(p.m_WalkSpeed, data.player.walkSpeed);
    EXPECT_FLOAT_EQ(p.m_DashCoolDown, data.player.dashCoolDown);
    EXPECT_FLOAT_EQ(p.m_InitialLife, data.player.life);
    EXPECT_EQ(p.m_HitsToSpecialMove, data.player.hitsToSpecialMove);
    ASSERT_NE(p.m_DashTarget, nullptr);
    // The dash target hangs the dash range below the pivot.
    EXPECT_NEAR(p.m_DashTarget->LocalPosition().y, -data.player.dashRange, 1e-5f);
    EXPECT_EQ(p.gameObject().tag, "Player");
}

TEST_F(RunSceneTest, ATapDashesTheMachineToThePointAndATapOnPauseDoesNot) {
    OpenRunWithoutTutorial();
    // 200 frames are about 3.3 s, past the delay during which the machine can't move and a tap
    // would have no dash to show.
    Tick(200);
    ASSERT_TRUE(Player::instance->CanMove());
    // World (2, -1) is 100 px per unit from the screen centre (540, 960).
    const engine::Vector2 tap{740.0f, 860.0f};
    // The finger stays down for one frame before it lifts, so the press and the release are seen
    // in different frames. The 30 frames after that give the dash half a second to arrive.
    Engine().InputRaw().FingerDown(0, tap);
    Tick(1);
    Engine().InputRaw().FingerUp(0, tap);
    Tick(30);
    engine::Vector3 at = Player::instance->gameObject().Position();
    EXPECT_NEAR(at.x, 2.0f, 0.02f);
    EXPECT_NEAR(at.y, -1.0f, 0.02f);

    Tick(30);
    // The pause button sits in the top right corner; tapping it pauses and stays put.
    const engine::Vector2 pause{1080.0f - 100.0f, 1920.0f - 100.0f};
    Engine().InputRaw().FingerDown(0, pause);
    Tick(1);
    Engine().InputRaw().FingerUp(0, pause);
    Tick(30);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    at = Player::instance->gameObject().Position();
    EXPECT_NEAR(at.x, 2.0f, 0.02f);
    EXPECT_NEAR(at.y, -1.0f, 0.02f);
}

}  // namespace
}  // namespace dashfall::testing
