// Counts every heap allocation of the test program (the benches' counter).
#include "bench/AllocationCounter.h"
#include "bench/RunSceneHarness.h"
#include "tests/support/EditedDataFiles.h"

#include "app/lib/Bot.h"
#include "app/lib/InputScript.h"
#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/time/Time.h"
#include "run/Bosses.h"
#include "run/GameData.h"
#include "run/Player.h"
#include "run/SceneList.h"
#include "run/SpawnController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace dashfall {
namespace {

// Once the run scene is warm (the pool stocked, its objects lent out and back, the routine
// and particle stores at their peak), a frame of play must not touch the heap: the bot
// plays through the same touches a person makes, and the machine cannot die inside the
// window, so the run goes on. With a boss, it comes in after the warm-up the way its wave
// brings it, fights for a while, and must then fight on without allocating either.
void ExpectNoAllocationInAWarmRun(std::optional<Bosses> boss) {
    GameDataLoadResult loaded = GameData::Load(testsupport::ReadSourceDataFile);
    ASSERT_TRUE(loaded.data) << loaded.error;
    engine::MemoryStore store;
    harness::InstallRunServices(store, 3);
    InstallSceneList(*loaded.data);
    {
        engine::Engine engine;
        engine.LoadFirstScene(SceneList::kRun);
        InputFeed feed(engine.InputRaw());
        Bot bot(BotSkill::For(BotLevel::Expert), 3);
        // Only the engine's frame is counted: the bot is the test's player, not the game.
        std::uint64_t inFrames = 0;
        auto frame = [&] {
            feed.SetFrame(engine::Time::FrameCount() + 1);
            bot.Think(feed);
            const std::uint64_t before = g_Allocations;
            engine.Tick(1.0 / 60.0);
            inFrames += g_Allocations - before;
        };
        frame();  // the pool stocks itself on the first frame
        // Every pooled object lent out once and given back, as a long run would have done:
        // first use fills per-object stores (particle buffers, routine lists).
        ASSERT_NE(GenericObjectPooling::instance, nullptr);
        const std::vector<engine::GameObject*> pooled =
            GenericObjectPooling::instance->PooledObjects();
        std::vector<engine::GameObject*> parts;
        for (engine::GameObject* o : pooled) {
            o->SetActive(true);
            // Parts that the object's behaviour shows later (a banner's flame) too.
            parts.assign(o->Children().begin(), o->Children().end());
            for (std::size_t k = 0; k < parts.size(); ++k) {
                engine::GameObject* part = parts[k];
                parts.insert(parts.end(), part->Children().begin(), part->Children().end());
                if (!part->ActiveSelf()) {
                    part->SetActive(true);
                    part->SetActive(false);
                }
            }
            o->SetActive(false);
        }
        for (int i = 0; i < 3600; ++i) {  // waves have turned, crowds have peaked
            frame();
        }
        if (boss) {
            ASSERT_NE(SpawnController::instance, nullptr);
            SpawnController::instance->Spawn(BossTag(*boss), false);
            frame();
            // It must outlast the window: its parts' lives are out of reach.
            for (engine::GameObject* o : GenericObjectPooling::instance->PooledObjects()) {
                if (o->tag != BossTag(*boss) || !o->ActiveSelf()) {
                    continue;
                }
                parts.assign(1, o);
                for (std::size_t k = 0; k < parts.size(); ++k) {
                    parts.insert(parts.end(), parts[k]->Children().begin(),
                                 parts[k]->Children().end());
                    if (auto* part = parts[k]->GetComponent<EnemyBase>()) {
                        part->SetInitialLife(1e9f);
                        part->SetLife(1e9f);
                    }
                }
            }
            for (int i = 0; i < 1200; ++i) {  // its routines and attacks have all come round
                frame();
            }
            // A boss fight's crowd outgrows an ordinary wave's: the pool is stocked to twice
            // what the fight has needed so far, each new copy lent out once.
            GenericObjectPooling& pool = *GenericObjectPooling::instance;
            std::vector<engine::GameObject*> held;
            for (const PoolTemplate& t : pool.EnemiesRef()) {
                std::size_t have = 0;
                for (const engine::GameObject* o : pool.PooledObjects()) {
                    have += o->tag == t.tag ? 1 : 0;
                }
                for (std::size_t made = 0; made < have;) {
                    const std::size_t size = pool.PooledObjects().size();
                    engine::GameObject* o = pool.GetPooledObject(t.tag);
                    ASSERT_NE(o, nullptr);
                    made += pool.PooledObjects().size() - size;
                    o->SetPosition({100.0f + 6.0f * static_cast<float>(held.size()), 100.0f, 0.0f});
                    o->SetActive(true);
                    held.push_back(o);
                }
            }
            frame();
            for (engine::GameObject* o : held) {
                o->SetActive(false);
            }
            for (int i = 0; i < 600; ++i) {
                frame();
            }
        }
        inFrames = 0;
        for (int i = 0; i < 600; ++i) {
            frame();
        }
        EXPECT_EQ(inFrames, 0u);
        ASSERT_NE(Player::instance, nullptr);
        EXPECT_GT(Player::instance->Life(), 0.0f) << "the run went on through the window";
        if (boss) {
            EXPECT_GT(SpawnController::EnemiesOnScreen, 0) << "the boss fought through the window";
        }
    }
    engine::Services::Reset();
}

TEST(WarmRunAllocationTest, AWarmRunSceneSteppedWithTheBotMakesNoHeapAllocation) {
    ExpectNoAllocationInAWarmRun(std::nullopt);
}

TEST(WarmRunAllocationTest, AWarmBossFightMakesNoHeapAllocation) {
    for (Bosses boss : {Bosses::Kracko, Bosses::TwinEagle, Bosses::Oracle}) {
        SCOPED_TRACE(std::string(BossTag(boss)));
        ExpectNoAllocationInAWarmRun(boss);
    }
}

// The headless recorder a warm run reports to: a wave's start and end, hundreds of times
// over, must not grow its log inside a frame.
TEST(WarmRunAllocationTest, TheHeadlessRecorderTakesAWarmRunsEventsWithoutAllocating) {
    engine::RecordingAnalytics recorder;
    recorder.DesignEvent("level_start_from:start");
    const std::string wave = "wave_12";
    const std::uint64_t before = g_Allocations;
    for (int i = 0; i < 1000; ++i) {
        recorder.ProgressionEvent(engine::ProgressionStatus::Complete, "Run", wave);
        recorder.DesignEvent("combo", 4.0f);
    }
    EXPECT_EQ(g_Allocations - before, 0u);
    EXPECT_EQ(recorder.events.size(), 2001u);
}

}  // namespace
}  // namespace dashfall
