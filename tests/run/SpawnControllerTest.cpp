// The wave spawner: placing enemies, the wave routine, the checkpoint start, the combo
// ranks and the progression events.

#include "run/SpawnController.h"

#include "../enemies/EnemyTestPool.h"
#include "bosses/BossMark.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/math/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Text.h"
#include "run/Player.h"
#include "run/SaveKeys.h"
#include "screens/SuccessMessage.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::EnemyTestPool;
using testing::TestEnemy;

// Turns waits in seconds into ticks: 8 s is 480.
constexpr int kFramesPerSecond = 60;

// Builds a wave whose pace and cap each have one entry; a test that needs a value per combo rank
// replaces the lists. The count is an upper bound that is itself included, so 0 still spawns one
// enemy and 4 spawns five.
Wave Ordinary(float enemiesPerWave, std::vector<Enemy> kinds, float spawnRate,
              std::int32_t cap = 100, float pause = 0.0f) {
    Wave w;
    w.name = "test";
    w.enemiesPerWave = enemiesPerWave;
    w.possibleEnemies = std::move(kinds);
    w.spawnRate = {spawnRate};
    w.maxEnemiesOnScreen = {cap};
    w.pauseBetweenWaves = pause;
    return w;
}

// Builds a boss wave; the fields for kinds, pace and cap are left at their defaults.
Wave Boss(Bosses boss, float pause = 0.0f) {
    Wave w;
    w.name = "boss";
    w.bossWave = true;
    w.bosses = boss;
    w.pauseBetweenWaves = pause;
    return w;
}

const std::vector<Enemy> kZealots = {{Enemies::Zealot, 1}};
// No banner is ever stocked: such a wave runs its course and puts nothing on screen.
const std::vector<Enemy> kNobody = {{Enemies::Banner, 1}};

// ---------------------------------------------------------------------------------------
// Spawn and the shared state.

class SpawnControllerTest : public EnemyTestPool {
protected:
    // The pool is built before the spawner, which takes its enemies from it. The tick then gives
    // the spawner its first frame, so tests start with it running.
    void SetUp() override {
        EnemyTestPool::SetUp();
        // Three hunters come first in the pool's list, then a single zealot; tests below rely on
        // this order and on the stock running out.
        BuildPool({{"Hunter", 3}, {"Zealot", 1}});
        scene().Build(
            [&] { spawner = &scene().CreateObject("spawner").AddComponent<SpawnController>(); });
        Tick();
    }
    SpawnController* spawner = nullptr;
};

// The names are looked up as pool tags, so a misspelt one would spawn nothing. The numbers matter
// too: enemies count from 0 and bosses from 1, and the boss number appears in the analytics names,
// as in "boss:boss3reached" for the Oracle.
TEST_F(SpawnControllerTest, NamesAreThePoolTags) {
    const std::vector<std::pair<Enemies, std::string>> enemies = {
        {Enemies::Zealot, "Zealot"},
        {Enemies::Hunter, "Hunter"},
        {Enemies::HyperFire, "HyperFire"},
        {Enemies::BombBat, "BombBat"},
        {Enemies::Banner, "Banner"},
        {Enemies::MegaSonic, "MegaSonic"},
        {Enemies::FlyingSaucer, "FlyingSaucer"},
        {Enemies::Drone, "Drone"}};
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(static_cast<int>(enemies[i].first), static_cast<int>(i));
        EXPECT_EQ(EnemyTag(enemies[i].first), enemies[i].second);
        EXPECT_EQ((Enemy{enemies[i].first, 1}.Tag()), enemies[i].second);
    }
    EXPECT_EQ(BossTag(Bosses::Kracko), "Kracko");
    EXPECT_EQ(BossTag(Bosses::TwinEagle), "TwinEagle");
    EXPECT_EQ(BossTag(Bosses::Oracle), "Oracle");
    EXPECT_EQ(static_cast<int>(Bosses::Kracko), 1);
    EXPECT_EQ(static_cast<int>(Bosses::TwinEagle), 2);
    EXPECT_EQ(static_cast<int>(Bosses::Oracle), 3);
    EXPECT_EQ(SpawnController::instance, spawner);
}

// A spawn that finds stock raises the count by one; a spawn without stock leaves it alone.
// Counting an enemy that never appeared would leave a wave waiting for a clear screen that never
// comes.
TEST_F(SpawnControllerTest, SpawnPlacesCountsAndMarksAnEnemy) {
    SpawnController::CanSpawn = true;
    struct Case {
        const char* tag;
        bool minion;
        std::int32_t onScreen;
    };
    const std::vector<Case> cases = {
        {"Hunter", false, 1},
        {"Hunter", true, 2},
        {"Zealot", false, 3},
        {"Zealot", false, 3},
        {"Banner", false, 3}};  // the zealot stock is empty; no banner is stocked
    for (const Case& c : cases) {
        spawner->Spawn(c.tag, c.minion);
        EXPECT_EQ(SpawnController::EnemiesOnScreen, c.onScreen) << c.tag;
    }
    int seen = 0;
    for (engine::GameObject* o : pool->m_PooledObjects) {
        if (!o->ActiveInHierarchy()) {
            continue;
        }
        ++seen;
        // Positions are judged in screen pixels: 200 to 980 across and 200 to 1520 up, with half a
        // pixel to spare for rounding in the conversion.
        const engine::Vector3 px = engine::Camera::WorldToScreen(o->Position());
        EXPECT_GE(px.x, 199.5f);
        EXPECT_LT(px.x, 980.5f);
        EXPECT_GE(px.y, 199.5f);
        EXPECT_LT(px.y, 1520.5f);
        EXPECT_FLOAT_EQ(o->Position().z, 0.0f);
    }
    EXPECT_EQ(seen, 3);
    // The first two pooled objects are the two hunters, taken in order, so the first must be an
    // ordinary enemy and the second a boss minion.
    EXPECT_FALSE(pool->m_PooledObjects[0]->GetComponentInChildren<TestEnemy>()->IsBossMinion);
    EXPECT_TRUE(pool->m_PooledObjects[1]->GetComponentInChildren<TestEnemy>()->IsBossMinion);
}

TEST_F(SpawnControllerTest, NothingSpawnsWhileSpawningIsOff) {
    SpawnController::CanSpawn = false;
    spawner->Spawn("Hunter", false);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
    // The pool still offers its first hunter, so the refused spawn did not use one up.
    EXPECT_EQ(pool->GetPooledObject("Hunter"), pool->m_PooledObjects[0]);
}

// The counter is public and others lower it, so it can drop below 0. The spawner brings it back
// within a frame, since a negative count would let more enemies in than the cap allows.
TEST_F(SpawnControllerTest, ANegativeCountOnScreenIsClampedEveryFrame) {
    SpawnController::EnemiesOnScreen = -3;
    Tick();
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
}

// Each static is first given a value other than its initial one, so a field forgotten by the reset
// shows up. The instance pointer is cleared as well, although the spawner object still exists.
TEST_F(SpawnControllerTest, ResetStaticsGivesAFreshProgram) {
    SpawnController::CanSpawn = true;
    SpawnController::StartFromWaveX = true;
    SpawnController::EnemiesOnScreen = 4;
    SpawnController::EnemiesDefeated = 9;
    SpawnController::CurrentWave = 3.0f;
    SpawnController::BeatedGame = true;
    SpawnController::CanCountProgress = true;
    SpawnController::ResetStatics();
    EXPECT_FALSE(SpawnController::CanSpawn);
    EXPECT_FALSE(SpawnController::StartFromWaveX);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
    EXPECT_EQ(SpawnController::EnemiesDefeated, 0);
    EXPECT_EQ(SpawnController::CurrentWave, 0.0f);
    EXPECT_FALSE(SpawnController::BeatedGame);
    EXPECT_FALSE(SpawnController::CanCountProgress);
    EXPECT_EQ(SpawnController::instance, nullptr);
}

// ---------------------------------------------------------------------------------------
// The wave routine.

class WaveRoutineTest : public EnemyTestPool {
protected:
    // The random seed is fixed so the draws repeat from run to run. The tutorial is switched off
    // because a spawner that finds it on does not start the waves itself, and spawning is allowed
    // because it would otherwise pass over every enemy.
    void SetUp() override {
        EnemyTestPool::SetUp();
        engine::Random::InitState(7);
        SaveKeys::Tutorial.Set(false);
        SpawnController::CanSpawn = true;
    }

    /// Stocks the pool and builds the spawner; its first frame (the next tick) starts
    /// the waves.
    void Build(std::vector<Wave> waves,
               std::vector<std::pair<std::string, int>> stock = {{"Hunter", 20}, {"Zealot", 20}},
               const std::function<void(SpawnController&)>& configure = {}) {
        BuildPool(stock);
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("spawner");
            // The waves and any further settings are filled in right after the component is added,
            // before the first tick starts the routine that reads them.
            spawner = &o.AddComponent<SpawnController>();
            spawner->waves = std::move(waves);
            if (configure) {
                configure(*spawner);
            }
        });
        // Subscribing after the build loses nothing, since no frame has run yet.
        SpawnController::OnWavesEnded.Subscribe(this, [this] { ++wavesEnded; });
        SpawnController::ChangeBackgroundEvent.Subscribe(this, [this] { ++backgroundChanges; });
    }

    /// Ticks until done holds; the ticks it took, or -1 past the limit.
    int TickUntil(const std::function<bool()>& done, int limit = 100 * kFramesPerSecond) {
        // The condition is tested after each tick, so the result is at least 1 and can be compared
        // with an exact number of frames. The default limit is 100 s, or 6000 ticks.
        for (int n = 1; n <= limit; ++n) {
            Tick();
            if (done()) {
                return n;
            }
        }
        return -1;
    }

    /// Progression events so far as "start 00003".
    std::vector<std::string> Progress() const {
        // Flattens the events to a status and the wave text, so a whole run can be compared with a
        // list. Other kinds of event are left out.
        std::vector<std::string> out;
        for (const engine::AnalyticsEvent& e : events.events) {
            if (e.kind != engine::AnalyticsEvent::Kind::Progression) {
                continue;
            }
            const char* status = e.status == engine::ProgressionStatus::Start      ? "start"
                                 : e.status == engine::ProgressionStatus::Complete ? "complete"
                                                                                   : "fail";
            out.push_back(std::string(status) + " " + e.level2);
        }
        return out;
    }
    bool Sent(const std::string& progress) const {
        for (const std::string& p : Progress()) {
            if (p == progress) {
                return true;
            }
        }
        return false;
    }
    // The names of the design events in the order sent; the boss tests compare them as a sequence.
    std::vector<std::string> DesignNames() const {
        std::vector<std::string> out;
        for (const engine::AnalyticsEvent& e : events.events) {
            if (e.kind == engine::AnalyticsEvent::Kind::Design) {
                out.push_back(e.name);
            }
        }
        return out;
    }

    /// A fresh scene and clean statics for the next case of a table.
    void Restart() {
        // Runs the fixture's own teardown and setup by hand, because GoogleTest does so only once
        // per test. The spawner belonged to the old scene, so its pointer is dropped until Build
        // makes another, and the event counts start again at 0.
        TearDown();
        SetUp();
        spawner = nullptr;
        wavesEnded = 0;
        backgroundChanges = 0;
    }

    SpawnController* spawner = nullptr;
    int wavesEnded = 0;
    int backgroundChanges = 0;
};

// The loop counts 0, 1, 2 and so on while not above the wave's number. For 2.5 that is 0, 1 and 2,
// three spawns; 0.99 gives one, and 4 gives five.
TEST_F(WaveRoutineTest, AnOrdinaryWaveSpawnsOnceForEachWholeNumberUpToItsCount) {
    struct Case {
        float enemiesPerWave;
        std::int32_t spawns;
    };
    const std::vector<Case> cases = {{0.0f, 1}, {2.5f, 3}, {4.0f, 5}, {0.99f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemiesPerWave);
        // The first case uses the setup GoogleTest has already made.
        if (&c != &cases.front()) {
            Restart();
        }
        Build({Ordinary(c.enemiesPerWave, kZealots, 0.1f)});
        ASSERT_GT(TickUntil([&] { return Sent("complete 00000"); }), 0);
        // Both the counter and the objects on screen are checked, since a spawn without stock
        // would make them differ.
        EXPECT_EQ(SpawnController::EnemiesOnScreen, c.spawns);
        EXPECT_EQ(ActiveWithTag("Zealot"), c.spawns);
    }
}

// The bag is refilled for each spawn, one wait per unit of weight, so the time between enemies is
// the pace times the total weight and not the pace alone. Raising a weight slows the wave down.
TEST_F(WaveRoutineTest, EverySpawnFillsTheWholeBagFirst) {
    // Weights 3 and 1 at 2 s each: 4 waits of 2 s before each spawn.
    Build({Ordinary(1.0f, {{Enemies::Hunter, 3}, {Enemies::Zealot, 1}}, 2.0f)});
    ASSERT_GT(TickUntil([&] { return Sent("start 00000"); }), 0);
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 1; }),
              8 * kFramesPerSecond);
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 2; }),
              8 * kFramesPerSecond);
    // Nothing waits after the last spawn, so the wave completes within two ticks.
    EXPECT_GT(TickUntil([&] { return Sent("complete 00000"); }, 2), 0);
}

// A count of 39 gives 40 spawns. Weights 3 and 1 lead to about 30 hunters and 10 zealots; the test
// asks only for more than twice as many hunters, which leaves room for chance.
TEST_F(WaveRoutineTest, TheBagIsDrawnFromByWeight) {
    // Forty of each are stocked, so no draw can fail for want of an enemy, however the picks fall.
    Build({Ordinary(39.0f, {{Enemies::Hunter, 3}, {Enemies::Zealot, 1}}, 0.01f)},
          {{"Hunter", 40}, {"Zealot", 40}});
    ASSERT_GT(TickUntil([&] { return Sent("complete 00000"); }), 0);
    const int hunters = ActiveWithTag("Hunter");
    const int zealots = ActiveWithTag("Zealot");
    EXPECT_EQ(hunters + zealots, 40);
    EXPECT_GT(zealots, 0);
    EXPECT_GT(hunters, 2 * zealots);
}

// With a cap of 1 the second spawn cannot be prepared while the first enemy lives. The time spent
// at the cap does not count towards the pace: the full second starts once there is room.
TEST_F(WaveRoutineTest, TheCapHoldsTheBagUntilAnEnemyFalls) {
    Build({Ordinary(1.0f, kZealots, 1.0f, 1)});
    ASSERT_GT(TickUntil([] { return SpawnController::EnemiesOnScreen == 1; }), 0);
    Tick(10 * kFramesPerSecond);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 1);
    EXPECT_EQ(ActiveWithTag("Zealot"), 1);

    // Only the counter is lowered; the object stays active. That is why two zealots are active at
    // the end while the counter says 1.
    SpawnController::EnemiesOnScreen = 0;  // the zealot was paid out
    // One frame to see the room, then the pace's second.
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 1; }),
              kFramesPerSecond + 1);
    EXPECT_EQ(ActiveWithTag("Zealot"), 2);
}

// Cap and pace are lists indexed by the combo rank, read again at each wait and not once per wave.
// A better combo therefore speeds up a wave already in progress.
TEST_F(WaveRoutineTest, TheRankPicksTheCapAndThePaceAtEachWait) {
    Player combo;  // only its combo is read
    Player::instance = &combo;
    Wave wave = Ordinary(3.0f, kZealots, 1.0f);
    wave.maxEnemiesOnScreen = {1, 5};
    wave.spawnRate = {1.0f, 0.5f};
    // The first threshold is 2, so a combo of 3 gives rank 1. The 50 is the last entry, which
    // leads to no further rank.
    Build({wave}, {{"Zealot", 10}}, [](SpawnController& s) { s.m_HitsToRank = {2, 50}; });

    ASSERT_GT(TickUntil([] { return SpawnController::EnemiesOnScreen == 1; }), 0);
    Tick(3 * kFramesPerSecond);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 1) << "held at the rank-0 cap";

    combo.SetCurrentCombo(3);  // rank 1 from the next frame: a cap of 5 and half a second
    // One frame to pick up the new rank and find room, then half a second: 31 ticks. The spawn
    // after it needs just the 30.
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 2; }),
              1 + kFramesPerSecond / 2);
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 3; }),
              kFramesPerSecond / 2);
    // The player lives on this function's stack, so the global pointer must not outlast it.
    Player::instance = nullptr;
}

TEST_F(WaveRoutineTest, AWaveWaitsForTheScreenToClearBeforeItBegins) {
    // Set before the spawner exists, and creating the spawner does not clear it.
    SpawnController::EnemiesOnScreen = 2;  // left over from the wave before
    Build({Ordinary(0.0f, kZealots, 0.5f)});
    Tick(5 * kFramesPerSecond);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 2);
    EXPECT_EQ(ActiveWithTag("Zealot"), 0);
    SpawnController::EnemiesOnScreen = 0;
    // One frame to see the clear screen, then the half-second pace: 31 ticks.
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 1; }),
              1 + kFramesPerSecond / 2);
}

// A game over does not stop the routine. It keeps its pace and uses up its spawns without placing
// anything, so a continue resumes where the clock has got to, not where the player fell.
TEST_F(WaveRoutineTest, WhileThePlayerIsDownSpawnsAreSkippedAndAContinueCarriesOn) {
    // A count of 5 means six spawns: two are placed, three pass while the player is down, and one
    // is left, which makes three on screen.
    Build({Ordinary(5.0f, kZealots, 1.0f)});
    ASSERT_GT(TickUntil([] { return SpawnController::EnemiesOnScreen == 2; }), 0);

    SpawnController::CanSpawn = false;  // the machine is destroyed
    Player::GameOverEvent.Raise(false);
    Tick(3 * kFramesPerSecond);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 2) << "three spawns passed uncounted";

    SpawnController::CanSpawn = true;  // a continue
    ASSERT_GT(TickUntil([&] { return Sent("complete 00000"); }), 0);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 3) << "only the last spawn was left";
    EXPECT_EQ(wavesEnded, 0);
    // This wave has no pause, so the end follows one tick after its completion.
    Tick();
    EXPECT_EQ(wavesEnded, 1) << "the same routine went on to the end";
}

TEST_F(WaveRoutineTest, TheLastWaveEndsTheRunAndProgressionIsReportedPerWave) {
    // Nothing reaches the screen, so the second wave need not wait for enemies to fall and the
    // pauses of 1 s and 2 s can be timed.
    Build({Ordinary(0.0f, kNobody, 0.5f, 100, 1.0f), Ordinary(0.0f, kNobody, 0.5f, 100, 2.0f)});
    Tick();
    EXPECT_FALSE(SpawnController::BeatedGame);
    ASSERT_GT(TickUntil([&] { return Sent("complete 00001"); }), 0);
    EXPECT_EQ(wavesEnded, 0);
    EXPECT_FALSE(SpawnController::BeatedGame);
    // The second wave's pause comes before the end.
    EXPECT_EQ(TickUntil([&] { return wavesEnded == 1; }), 2 * kFramesPerSecond);
    EXPECT_TRUE(SpawnController::BeatedGame);
    // The index stays on the last wave and does not step past it, so the later "fail" still names
    // wave 1.
    EXPECT_FLOAT_EQ(SpawnController::CurrentWave, 1.0f);

    // A win is a game over too: the wave routine reports it as "fail".
    SpawnController::CanCountProgress = true;
    Player::GameOverEvent.Raise(true);
    // Handling the game over switches progress counting off, for a victory as well.
    EXPECT_FALSE(SpawnController::CanCountProgress);

    // "start" names the wave index before it moves on: the previous wave for the second.
    const std::vector<std::string> expected = {"start 00000", "complete 00000", "start 00000",
                                               "complete 00001", "fail 00001"};
    EXPECT_EQ(Progress(), expected);
    for (const engine::AnalyticsEvent& e : events.events) {
        if (e.kind == engine::AnalyticsEvent::Kind::Progression) {
            EXPECT_EQ(e.level1, DASHFALL_VERSION);
        }
    }
    // Ten more seconds show that the end is announced once and the routine does not start over.
    Tick(10 * kFramesPerSecond);
    EXPECT_EQ(wavesEnded, 1);
}

TEST_F(WaveRoutineTest, ADeathSendsFailForTheCurrentWaveAndOnlyWhileEnabled) {
    SpawnController::CurrentWave = 0.0f;
    Build({Ordinary(0.0f, kZealots, 0.5f)});
    Tick();
    // Set by hand to show that the report reads the wave at the moment of death and pads it to
    // five digits.
    SpawnController::CurrentWave = 12.0f;
    Player::GameOverEvent.Raise(false);
    EXPECT_EQ(Progress().back(), "fail 00012");
    const std::size_t sent = Progress().size();
    // An inactive spawner must not answer the event; the number of reports stays as it was.
    spawner->gameObject().SetActive(false);
    Player::GameOverEvent.Raise(false);
    EXPECT_EQ(Progress().size(), sent);
}

// Follows one boss wave on the clock: 9 s of warning, the boss, its fall, 3 s to the background
// change, a 1 s pause to "complete" and another to the end of the run.
TEST_F(WaveRoutineTest, ABossWaveWarnsBringsItsBossAndMovesOnWhenItFalls) {
    std::vector<BossMark*> marks;
    engine::GameObject* warning = nullptr;
    Build({Boss(Bosses::Kracko, 1.0f)}, {{"Kracko", 1}}, [&](SpawnController& s) {
        warning = &scene().CreateObject("warning");
        // Starts hidden, so finding it active later shows that the wave switched it on.
        warning->SetActive(false);
        s.m_Warning = warning;
        for (int m = 0; m < 3; ++m) {
            engine::GameObject& o = scene().CreateObject("mark");
            // Three marks, of which the first boss to fall may change only the first; the others
            // keep "locked".
            auto& mark = o.AddComponent<BossMark>();
            mark.m_Renderer = &o.AddComponent<engine::Image>();
            mark.m_Renderer->sprite = "locked";
            mark.m_Unlocked_Sprite = "unlocked";
            marks.push_back(&mark);
        }
        s.m_BossMarks = marks;
    });
    ASSERT_GT(TickUntil([&] { return Sent("start 00000"); }), 0);
    EXPECT_TRUE(warning->ActiveSelf());

    // 9 s are 540 ticks from the start of the wave to the boss on screen.
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 1; }),
              9 * kFramesPerSecond);
    EXPECT_EQ(ActiveWithTag("Kracko"), 1);
    EXPECT_EQ(DesignNames(), std::vector<std::string>{"boss:boss1reached"});

    Tick(kFramesPerSecond);
    EXPECT_EQ(DesignNames().size(), 1u) << "still fighting";
    // Clears the objects away, but the counter set next is what the wave watches to learn that its
    // boss is gone.
    for (engine::GameObject* o : pool->m_PooledObjects) {
        o->SetActive(false);
    }
    SpawnController::EnemiesOnScreen = 0;  // the boss fell
    Tick();
    EXPECT_EQ(DesignNames(), (std::vector<std::string>{"boss:boss1reached", "boss:boss1killed"}));
    EXPECT_EQ(marks[0]->m_Renderer->sprite, "unlocked");
    EXPECT_EQ(marks[1]->m_Renderer->sprite, "locked");
    // Counts the bosses passed so far and so points at the next mark to unlock.
    EXPECT_EQ(spawner->m_CurrentBossIndex, 1);

    EXPECT_EQ(TickUntil([&] { return backgroundChanges == 1; }), 3 * kFramesPerSecond);
    // The pause comes twice: after the background change and at the common end.
    EXPECT_EQ(TickUntil([&] { return Sent("complete 00000"); }), kFramesPerSecond);
    EXPECT_EQ(TickUntil([&] { return wavesEnded == 1; }), kFramesPerSecond);
}

// The warning runs on after a death, and its end finds spawning off. The wave must not wait for a
// boss that never came, or a continue would find the run stuck.
TEST_F(WaveRoutineTest, ADeathDuringTheBossWarningLetsTheWavePassWithoutItsBoss) {
    Build({Boss(Bosses::Oracle), Ordinary(0.0f, kZealots, 0.5f)}, {{"Oracle", 1}, {"Zealot", 1}});
    ASSERT_GT(TickUntil([&] { return Sent("start 00000"); }), 0);
    Tick(4 * kFramesPerSecond);
    SpawnController::CanSpawn = false;  // the player is down during the warning
    const int frames = TickUntil([&] { return !DesignNames().empty(); });
    // Four of the nine seconds had passed, so five remain: 300 ticks.
    EXPECT_EQ(frames, 5 * kFramesPerSecond);
    EXPECT_EQ(ActiveWithTag("Oracle"), 0);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
    // Nothing to wait for: "reached" and "killed" come in the same frame.
    EXPECT_EQ(DesignNames(), (std::vector<std::string>{"boss:boss3reached", "boss:boss3killed"}));
    // The Oracle is boss number 3, yet the index is 1: it counts boss waves passed and not which
    // boss it was.
    EXPECT_EQ(spawner->m_CurrentBossIndex, 1);
}

// The index chooses the mark to unlock, so it must not run past the three that exist. A fourth
// boss wave still sends its events and changes the background.
TEST_F(WaveRoutineTest, TheBossIndexStopsAtThreeAndExtraBossesUnlockNothing) {
    // With spawning off no boss appears and each wave passes as soon as its warning is over, so
    // four waves finish within the 100 s limit.
    SpawnController::CanSpawn = false;
    std::vector<BossMark*> marks;
    Build(
        {Boss(Bosses::Kracko), Boss(Bosses::Oracle), Boss(Bosses::TwinEagle), Boss(Bosses::Kracko)},
        {{"Kracko", 1}}, [&](SpawnController& s) {
            for (int m = 0; m < 3; ++m) {
                engine::GameObject& o = scene().CreateObject("mark");
                auto& mark = o.AddComponent<BossMark>();
                mark.m_Renderer = &o.AddComponent<engine::Image>();
                // A sprite of its own for each mark shows that they unlock in the order the boss
                // waves come, even though the Oracle, number 3, is second here.
                mark.m_Unlocked_Sprite = "unlocked" + std::to_string(m);
                marks.push_back(&mark);
            }
            s.m_BossMarks = marks;
        });
    ASSERT_GT(TickUntil([&] { return wavesEnded == 1; }), 0);
    EXPECT_EQ(spawner->m_CurrentBossIndex, 3);
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(marks[m]->m_Renderer->sprite, "unlocked" + std::to_string(m));
    }
    EXPECT_EQ(backgroundChanges, 4);
    const std::vector<std::string> expected = {
        "boss:boss1reached", "boss:boss1killed", "boss:boss3reached", "boss:boss3killed",
        "boss:boss2reached", "boss:boss2killed", "boss:boss1reached", "boss:boss1killed"};
    EXPECT_EQ(DesignNames(), expected);
}

// An empty list is not a run that was won: neither the end event nor BeatedGame may follow from
// it.
TEST_F(WaveRoutineTest, WithoutWavesTheRoutineEndsWithoutAVictory) {
    Build({});
    Tick(kFramesPerSecond);
    EXPECT_EQ(wavesEnded, 0);
    EXPECT_FALSE(SpawnController::BeatedGame);
}

// While the tutorial is on the spawner exists and can be found through its instance, but sends and
// spawns nothing until StartSpawnWaves is called. From then on the timing is that of a normal
// start.
TEST_F(WaveRoutineTest, TheTutorialHoldsTheRoutineBackUntilItStartsIt) {
    SaveKeys::Tutorial.Set(true);
    Build({Ordinary(0.0f, kZealots, 0.5f)});
    Tick(5 * kFramesPerSecond);
    EXPECT_TRUE(Progress().empty());
    EXPECT_EQ(SpawnController::instance, spawner);
    spawner->StartSpawnWaves();
    EXPECT_EQ(TickUntil([] { return SpawnController::EnemiesOnScreen == 1; }),
              1 + kFramesPerSecond / 2);
}

// ---------------------------------------------------------------------------------------
// The checkpoint start, when the spawner is created.

TEST_F(WaveRoutineTest, ACheckpointStartIsResolvedWhenTheSpawnerIsCreated) {
    // Marks a case in which no key is stored; no row uses this number as a saved wave.
    constexpr std::int32_t kAbsent = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        bool startFromWaveX;
        std::int32_t savedWave;  // kAbsent: no key
        float currentWave;
        std::int32_t savedAfter;
    };
    // The saved wave counts from 1 and CurrentWave from 0, so 12 becomes 11 and 1 becomes 0.
    // Values below 1 start at the first wave; the smallest 32-bit number is there because taking 1
    // from it would overflow. A checkpoint start uses the key up and leaves 0, while a plain start
    // leaves it alone, so 7 stays 7.
    const std::vector<Case> cases = {
        {"a plain start ignores the key", false, 7, 0.0f, 7},
        {"wave 1 is a normal start", true, 1, 0.0f, 0},
        {"wave 12", true, 12, 11.0f, 0},
        {"no key starts at the first wave", true, kAbsent, 0.0f, 0},
        {"a cleared key starts at the first wave", true, 0, 0.0f, 0},
        {"a nonsense key starts at the first wave", true, std::numeric_limits<std::int32_t>::min(),
         0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != &cases.front()) {
            Restart();
        }
        SaveKeys::Tutorial.Set(true);  // the routine is not under test here
        // A leftover from an earlier run: a plain start has to reset it too.
        SpawnController::CurrentWave = 5.0f;
        SpawnController::StartFromWaveX = c.startFromWaveX;
        if (c.savedWave != kAbsent) {
            SaveKeys::ButtonInfoStartWave.Set(c.savedWave);
        }
        // Only builds the object. Tests and other components may read CurrentWave before the first
        // tick, so it has to be right by then.
        scene().Build([&] { scene().CreateObject("spawner").AddComponent<SpawnController>(); });
        // No frame has run yet.
        EXPECT_FLOAT_EQ(SpawnController::CurrentWave, c.currentWave);
        EXPECT_EQ(SaveKeys::ButtonInfoStartWave.Get(), c.savedAfter);
        // The request is good for one start; left on, it would turn the next plain run into a
        // checkpoint start.
        EXPECT_FALSE(SpawnController::StartFromWaveX);
    }
}

// Saved wave 3 is index 2, the last of the three, so the earlier waves are neither run nor
// reported. The first wave of a run names its own index at the start, which is why "start" and
// "complete" agree here.
TEST_F(WaveRoutineTest, ACheckpointRunBeginsAtItsWave) {
    SpawnController::StartFromWaveX = true;
    SaveKeys::ButtonInfoStartWave.Set(3);
    Build({Ordinary(0.0f, kZealots, 0.1f), Ordinary(0.0f, kZealots, 0.1f),
           Ordinary(0.0f, kZealots, 0.1f)});
    ASSERT_GT(TickUntil([&] { return wavesEnded == 1; }), 0);
    const std::vector<std::string> expected = {"start 00002", "complete 00002"};
    EXPECT_EQ(Progress(), expected);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 1);
}

// ---------------------------------------------------------------------------------------
// Combo ranks.

class ComboRankTest : public EnemyTestPool {
protected:
    // Builds a spawner with every part of the combo display attached and a player who holds
    // nothing but a combo. The spawner has no waves, so only the rank logic is at work.
    void SetUp() override {
        EnemyTestPool::SetUp();
        for (int r = 1; r <= 3; ++r) {
            const std::string name = "rank_up_" + std::to_string(r);
            // The clip library may already hold these from an earlier test in the process, so each
            // is added only if it is missing.
            if (!engine::AudioSource::Library().Contains(name)) {
                engine::AudioSource::Library().Add(
                    engine::AudioClip::Create(name, 1, std::vector<float>(441, 0.0f)));
            }
        }
        engine::Localization::SetTerm("en", "rank.0", "");
        engine::Localization::SetTerm("en", "rank.1", "NICE");
        engine::Localization::SetTerm("en", "rank.2", "GREAT");
        engine::Localization::SetTerm("en", "rank.3", "AWESOME");
        Player::instance = &combo;
        scene().Build([&] {
            engine::GameObject& o = scene().CreateObject("spawner");
            audio = &o.AddComponent<engine::AudioSource>();
            spawner = &o.AddComponent<SpawnController>();
            spawner->m_Audio = audio;
            spawner->m_ComboSounds = {"rank_up_1", "rank_up_2", "rank_up_3"};
            // A combo past entry r lifts rank r to r + 1. The fourth entry leads to no rank: it is
            // only the divisor for the bar at rank 3.
            spawner->m_HitsToRank = {5, 12, 22, 35};
            spawner->m_RankName = {"rank.0", "rank.1", "rank.2", "rank.3"};
            spawner->m_ComboBar = &scene().CreateObject("bar").AddComponent<engine::Image>();
            spawner->m_ComboRank = &scene().CreateObject("name").AddComponent<engine::Text>();
            spawner->m_RankAnima = &scene().CreateObject("emblem").AddComponent<engine::Animator>();
            spawner->m_RankScreenMessage =
                &scene().CreateObject("message").AddComponent<engine::Animator>();
            engine::GameObject& success = scene().CreateObject("success");
            successText = &success.AddComponent<engine::Text>();
            success.AddComponent<SuccessMessage>().m_SuccessText = successText;
            // Starts hidden; a rank-up has to switch it on.
            success.SetActive(false);
            spawner->m_SuccessMessage = &success;
        });
        Tick();
    }
    // Terms and message state are global and would leak into later tests; the base class takes its
    // own scene down last.
    void TearDown() override {
        engine::Localization::Reset();
        SuccessMessage::ResetStatics();
        EnemyTestPool::TearDown();
    }

    Player combo;  // only its combo is read
    SpawnController* spawner = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::Text* successText = nullptr;
};

// A combo of 25 is already past 5, 12 and 22, but each frame compares it with one threshold, so
// three frames are needed. The parts of the display are not in step: the message's float trails
// the rank by one, and the emblem's "Rank" moves only in the fourth frame, when no rank-up
// happens.
TEST_F(ComboRankTest, AComboPastSeveralThresholdsClimbsOneRankPerFrame) {
    struct Frame {
        std::int32_t rank;
        float fill;
        float comboRank;  // the rank message's float
        float emblem;     // the emblem's "Rank"
        const char* name;
        const char* sound;
    };
    combo.SetCurrentCombo(25);
    // The fill is the combo beyond the rank's threshold over the next entry. In the first frame
    // that is 20 / 12, about 1.67: the raw field may exceed 1. Then come 13 / 22 and 3 / 35.
    const std::vector<Frame> frames = {
        {1, (25.0f - 5.0f) / 12.0f, 0.0f, 0.0f, "NICE", "rank_up_1"},
        {2, (25.0f - 12.0f) / 22.0f, 1.0f, 0.0f, "GREAT", "rank_up_2"},
        {3, (25.0f - 22.0f) / 35.0f, 2.0f, 0.0f, "AWESOME", "rank_up_3"},
        {3, (25.0f - 22.0f) / 35.0f, 2.0f, 1.0f, "AWESOME", "rank_up_3"},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        const Frame& e = frames[f];
        // Cleared before each tick, so a set trigger can only come from this frame: the first
        // three have a rank-up, the fourth has none.
        spawner->m_RankAnima->ResetTrigger("ChangeRank");
        Tick();
        EXPECT_EQ(spawner->CurrentRank(), e.rank);
        EXPECT_FLOAT_EQ(spawner->m_ComboBar->fillAmount, e.fill);
        EXPECT_FLOAT_EQ(spawner->m_RankScreenMessage->GetFloat("ComboRank"), e.comboRank);
        EXPECT_FLOAT_EQ(spawner->m_RankAnima->GetFloat("Rank"), e.emblem);
        EXPECT_EQ(spawner->m_RankAnima->IsTriggerSet("ChangeRank"), f < 3);
        EXPECT_EQ(successText->text, e.name);
        ASSERT_NE(audio->Clip(), nullptr);
        EXPECT_EQ(audio->Clip()->Name(), e.sound);
    }
    EXPECT_TRUE(spawner->m_SuccessMessage->ActiveSelf());
    // The threshold of the last rank gained, from which the bar is measured.
    EXPECT_FLOAT_EQ(spawner->m_lastHitsToCombo, 22.0f);
}

// The divisor is the next threshold itself, 12, and not the distance from 5 to 12. A combo of 8
// fills 3 / 12, a quarter of the bar.
TEST_F(ComboRankTest, TheBarShowsTheComboSinceTheRankOverTheNextRanksTotal) {
    combo.SetCurrentCombo(8);
    Tick();
    ASSERT_EQ(spawner->CurrentRank(), 1);
    EXPECT_FLOAT_EQ(spawner->m_ComboBar->fillAmount, (8.0f - 5.0f) / 12.0f);
    EXPECT_EQ(spawner->m_ComboRank->text, "");  // read before this frame's rank-up
    Tick();
    EXPECT_EQ(spawner->m_ComboRank->text, "NICE");
}

TEST_F(ComboRankTest, TheRankFallsToNothingTheFrameAfterTheComboDrops) {
    combo.SetCurrentCombo(15);
    // Two frames climb to rank 2 and the third settles there, since 15 is short of 22.
    Tick(3);
    ASSERT_EQ(spawner->CurrentRank(), 2);
    combo.SetCurrentCombo(0);
    Tick();
    EXPECT_EQ(spawner->CurrentRank(), 2) << "the combo read last frame was 15";
    // The new combo is now the one being judged. The rank drops from 2 straight to 0, not one step
    // per frame, and the bar's starting point goes back to 0 with it.
    Tick();
    EXPECT_EQ(spawner->CurrentRank(), 0);
    EXPECT_FLOAT_EQ(spawner->m_lastHitsToCombo, 0.0f);
    EXPECT_FLOAT_EQ(spawner->m_ComboBar->fillAmount, 0.0f);
}

// Ten frames at a combo of 1000 do not lead past rank 3. The bar's field holds 978 / 35, about
// 27.9, while FillAmount() limits what is shown to 1.
TEST_F(ComboRankTest, TheTopRankIsTheLastButOneThreshold) {
    combo.SetCurrentCombo(1000);
    Tick(10);
    EXPECT_EQ(spawner->CurrentRank(), 3);
    EXPECT_FLOAT_EQ(spawner->m_ComboBar->fillAmount, (1000.0f - 22.0f) / 35.0f);
    EXPECT_FLOAT_EQ(spawner->m_ComboBar->FillAmount(), 1.0f);
}

// The sound setting silences the rank-up but does not stop it: the rank still rises, and the
// source is not even given a clip.
TEST_F(ComboRankTest, MutedSoundsLeaveTheRankSourceAlone) {
    SaveKeys::Sound.Set(false);
    combo.SetCurrentCombo(6);
    Tick();
    EXPECT_EQ(spawner->CurrentRank(), 1);
    EXPECT_EQ(audio->Clip(), nullptr);
    EXPECT_FALSE(audio->IsPlaying());
}

// The spawner keeps running between players, so a missing one must count as a combo of 0 and not
// be dereferenced.
TEST_F(ComboRankTest, WithoutAPlayerTheComboIsNothing) {
    Player::instance = nullptr;
    Tick(3);
    EXPECT_EQ(spawner->CurrentRank(), 0);
    EXPECT_FLOAT_EQ(spawner->m_ComboBar->fillAmount, 0.0f);
}

}  // namespace
}  // namespace dashfall
