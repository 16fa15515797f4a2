// The spawner's shared state and Spawn; the wave routine comes with the spawner's own work.

#include "run/SpawnController.h"

#include "../enemies/EnemyTestPool.h"
#include "platform/camera/Camera.h"

#include <string>
#include <vector>

namespace dashfall {
namespace {

using testing::EnemyTestPool;
using testing::TestEnemy;

class SpawnControllerTest : public EnemyTestPool {
protected:
    void SetUp() override {
        EnemyTestPool::SetUp();
        BuildPool({{"Hunter", 3}, {"Zealot", 1}});
        scene().Build(
            [&] { spawner = &scene().CreateObject("spawner").AddComponent<SpawnController>(); });
        Tick();
    }
    SpawnController* spawner = nullptr;
};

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
    }
    EXPECT_EQ(BossTag(Bosses::Kracko), "Kracko");
    EXPECT_EQ(BossTag(Bosses::TwinEagle), "TwinEagle");
    EXPECT_EQ(BossTag(Bosses::Oracle), "Oracle");
    EXPECT_EQ(static_cast<int>(Bosses::Kracko), 1);
    EXPECT_EQ(static_cast<int>(Bosses::TwinEagle), 2);
    EXPECT_EQ(static_cast<int>(Bosses::Oracle), 3);
    EXPECT_EQ(SpawnController::instance, spawner);
}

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
        const engine::Vector3 px = engine::Camera::WorldToScreen(o->Position());
        EXPECT_GE(px.x, 199.5f);
        EXPECT_LT(px.x, 980.5f);
        EXPECT_GE(px.y, 199.5f);
        EXPECT_LT(px.y, 1520.5f);
        EXPECT_FLOAT_EQ(o->Position().z, 0.0f);
    }
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(pool->m_PooledObjects[0]->GetComponentInChildren<TestEnemy>()->IsBossMinion);
    EXPECT_TRUE(pool->m_PooledObjects[1]->GetComponentInChildren<TestEnemy>()->IsBossMinion);
}

TEST_F(SpawnControllerTest, NothingSpawnsWhileSpawningIsOff) {
    SpawnController::CanSpawn = false;
    spawner->Spawn("Hunter", false);
    EXPECT_EQ(SpawnController::EnemiesOnScreen, 0);
    EXPECT_EQ(pool->GetPooledObject("Hunter"), pool->m_PooledObjects[0]);
}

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

}  // namespace
}  // namespace dashfall
