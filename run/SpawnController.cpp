#include "run/SpawnController.h"

#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

std::string_view EnemyTag(Enemies enemy) {
    switch (enemy) {
        case Enemies::Zealot:
            return "Zealot";
        case Enemies::Hunter:
            return "Hunter";
        case Enemies::HyperFire:
            return "HyperFire";
        case Enemies::BombBat:
            return "BombBat";
        case Enemies::Banner:
            return "Banner";
        case Enemies::MegaSonic:
            return "MegaSonic";
        case Enemies::FlyingSaucer:
            return "FlyingSaucer";
        case Enemies::Drone:
            return "Drone";
    }
    return {};
}

std::string_view BossTag(Bosses boss) {
    switch (boss) {
        case Bosses::Kracko:
            return "Kracko";
        case Bosses::TwinEagle:
            return "TwinEagle";
        case Bosses::Oracle:
            return "Oracle";
    }
    return {};
}

void SpawnController::Start() {
    instance = this;
}

void SpawnController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SpawnController::Spawn(std::string_view enemyTag, bool bossMinion) {
    if (!CanSpawn) {
        return;
    }
    // 200 px clear of the left and bottom edges, 100 of the right and 400 of the top.
    const int x = engine::Random::Range(200, engine::Screen::Width() - 100);
    const int y = engine::Random::Range(200, engine::Screen::Height() - 400);
    const engine::Vector3 world = engine::Camera::ScreenToWorld(
        engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    engine::GameObject* enemy = pool ? pool->GetPooledObject(enemyTag) : nullptr;
    if (!enemy) {
        return;
    }
    if (auto* e = enemy->GetComponentInChildren<EnemyBase>(true)) {
        e->IsBossMinion = bossMinion;
    }
    enemy->SetPosition(world);
    enemy->SetActive(true);
    ++EnemiesOnScreen;
}

void SpawnController::ResetStatics() {
    ChangeBackgroundEvent.Clear();
    OnWavesEnded.Clear();
    instance = nullptr;
    CanSpawn = false;
    StartFromWaveX = false;
    EnemiesOnScreen = 0;
    CanCountProgress = false;
    EnemiesDefeated = 0;
    CurrentWave = 0.0f;
    BeatedGame = false;
}

}  // namespace dashfall
