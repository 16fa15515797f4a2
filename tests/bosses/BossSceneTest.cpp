// The bosses and their display as the real run scene places them, from the real data.

#include "../run/GameScenesFixture.h"
#include "bosses/BossLifeBar.h"
#include "bosses/BossMark.h"
#include "bosses/Kracko.h"
#include "bosses/KrackoTentacle.h"
#include "run/SaveKeys.h"

namespace dashfall {
namespace {

// Runs the loaded run scene from a chosen wave and watches bosses through the pool, the spawn
// controller's statics and named HUD objects. Tests step in frames, 60 to the second, so Tick(60 *
// 16) is 16 s.
class BossSceneTest : public testing::GameScenesFixture {
protected:
    // The saved keys and the static flag must be set before Open, so that the scene finds them as
    // it starts.
    void OpenRunAtWave(int wave) {
        SaveKeys::Tutorial.Set(false);
        SaveKeys::ButtonInfoStartWave.Set(wave);
        SpawnController::StartFromWaveX = true;
        Open(SceneList::kRun);
    }
    // Counts by hierarchy, so a pooled object that is itself switched on under an inactive parent
    // does not count.
    int Active(const std::string& tag) {
        int n = 0;
        for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
            n += o->tag == tag && o->ActiveInHierarchy() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BossSceneTest, TheRunSceneStocksEveryBossAndShowsItsMarksAndBars) {
    OpenRunAtWave(1);
    Tick(2);
    ASSERT_NE(GenericObjectPooling::instance, nullptr);
    for (const char* tag : {"Kracko", "Oracle", "TwinEagle", "Drone"}) {
        bool stocked = false;
        for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
            stocked = stocked || o->tag == tag;
        }
        EXPECT_TRUE(stocked) << tag;
        // The drone is only checked for stock; the other three tags are also the prefixes of their
        // life bars' names.
        if (std::string(tag) != "Drone") {
            engine::GameObject* bar = ObjectNamed(std::string(tag) + "LifeBar");
            ASSERT_NE(bar, nullptr) << tag;
            EXPECT_NE(bar->GetComponent<BossLifeBar>(), nullptr) << tag;
            EXPECT_FALSE(bar->ActiveSelf()) << "hidden until its boss fights";
        }
    }
    ASSERT_NE(SpawnController::instance, nullptr);
    ASSERT_EQ(SpawnController::instance->m_BossMarks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(SpawnController::instance->m_BossMarks[static_cast<std::size_t>(i)], nullptr);
        EXPECT_NE(ObjectNamed("FinalBossMark" + std::to_string(i)), nullptr) << i;
    }
}

TEST_F(BossSceneTest, AStartAtWaveTenBringsKrackoAfterItsWarningAndTheWaveWaitsForIt) {
    OpenRunAtWave(10);
    Tick(60 * 16);
    ASSERT_EQ(Active("Kracko"), 1) << "spawned after the start sequence and the warning";
    // The saved start wave counts from 1 and CurrentWave from 0, so a start at 10 reads as 9.
    EXPECT_EQ(SpawnController::CurrentWave, 9.0f);
    engine::GameObject* bar = ObjectNamed("KrackoLifeBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->ActiveInHierarchy()) << "its bar shows while it fights";
    Tick(60 * 20);
    EXPECT_EQ(SpawnController::CurrentWave, 9.0f) << "the wave waits for the boss";
    // At least one rather than exactly one, since the boss may have called in minions by now.
    EXPECT_GE(SpawnController::EnemiesOnScreen, 1);
}

TEST_F(BossSceneTest, BeatingKrackoUnlocksItsMarkOnTheHudAndOnTheFinalScreen) {
    OpenRunAtWave(10);
    Tick(60 * 16);
    Kracko* k = nullptr;
    for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        if (o->tag == "Kracko" && o->ActiveInHierarchy()) {
            // The tag sits on the pooled root, so the component is looked for through its children
            // as well.
            k = o->GetComponentInChildren<Kracko>();
        }
    }
    ASSERT_NE(k, nullptr);
    // The tentacles go first, because the body's collider stays off while one of them lives. The
    // damage is far beyond their life, so one hit each is enough.
    for (KrackoTentacle* t : k->m_Tentacles) {
        t->TakeDamage(1.0e4f);
    }
    k->TakeDamage(1.0e4f);
    // Minions called in earlier still count: clear the screen as a player would.
    Tick(60 * 4);
    // Zeroed only after the 4 s above, which outlast the death's slow motion; done earlier, the
    // boss's own count-off would come after it and take the count below 0.
    SpawnController::EnemiesOnScreen = 0;
    Tick(10);
    auto* hud = ObjectNamed("BossMark0")->GetComponent<BossMark>();
    auto* final = ObjectNamed("FinalBossMark0")->GetComponent<BossMark>();
    EXPECT_TRUE(hud->IsUnlocked());
    EXPECT_TRUE(final->IsUnlocked());
    EXPECT_FALSE(ObjectNamed("BossMark1")->GetComponent<BossMark>()->IsUnlocked());
}

TEST_F(BossSceneTest, AStartBeyondABossUnlocksTheNextBossesMarkNotTheFirst) {
    OpenRunAtWave(20);
    Tick(60 * 16);
    ASSERT_EQ(Active("Oracle"), 1);
    for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        if (o->tag == "Oracle" && o->ActiveInHierarchy()) {
            // The boss is switched off rather than killed, so the mark has to follow from the
            // screen being empty, not from a death sequence.
            o->SetActive(false);
        }
    }
    SpawnController::EnemiesOnScreen = 0;
    Tick(10);
    // Oracle is the first boss met in this run, yet mark 1 opens and mark 0 stays shut: the mark
    // belongs to the boss's place in the order, not to how many were beaten.
    EXPECT_FALSE(ObjectNamed("BossMark0")->GetComponent<BossMark>()->IsUnlocked());
    EXPECT_TRUE(ObjectNamed("BossMark1")->GetComponent<BossMark>()->IsUnlocked());
}

}  // namespace
}  // namespace dashfall
