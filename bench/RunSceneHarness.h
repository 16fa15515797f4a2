#pragma once

// What the run-scene benches and the warm-run test share: the services of a run that
// neither shows the tutorial nor ends by the machine's death, and the crowd kept up in it.
#include "enemies/GenericObjectPooling.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "run/SpawnController.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dashfall::harness {

/// Installs store as the save (tutorial done, a life the window cannot wear down) with
/// the default services, and seeds the random stream.
inline void InstallRunServices(engine::MemoryStore& store, std::uint64_t seed) {
    store.SetInt("Tutorial", 0);
    store.SetInt("PlayerLife", 1'000'000);
    engine::Services::Reset();
    engine::Services::InstallStore(&store);
    engine::Services::InstallDefaults();
    engine::Random::InitState(seed);
}

/// The ordinary enemies the crowd is made of.
constexpr std::array<const char*, 7> kCrowdKinds{"Zealot",    "Hunter",    "BombBat",     "Banner",
                                                 "HyperFire", "MegaSonic", "FlyingSaucer"};

/// Keeps the arena full: enemies and bullets that died or hit come back at once, at random
/// places (bullets at random headings).
inline void TopUpCrowd(int enemies, int bullets) {
    int liveEnemies = 0;
    int liveBullets = 0;
    for (engine::GameObject* o : GenericObjectPooling::instance->m_PooledObjects) {
        if (!o->ActiveSelf()) {
            continue;
        }
        if (o->tag == "Bullet") {
            ++liveBullets;
        } else if (std::find(kCrowdKinds.begin(), kCrowdKinds.end(), o->tag) != kCrowdKinds.end()) {
            ++liveEnemies;
        }
    }
    for (int i = liveEnemies; i < enemies; ++i) {
        engine::GameObject* e = GenericObjectPooling::instance->GetPooledObject(
            kCrowdKinds[static_cast<std::size_t>(i) % kCrowdKinds.size()]);
        if (!e) {
            break;
        }
        e->SetPosition(
            {engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-9.0f, 9.0f), 0.0f});
        e->SetActive(true);
    }
    for (int i = liveBullets; i < bullets; ++i) {
        engine::GameObject* b = GenericObjectPooling::instance->GetPooledObject("Bullet");
        if (!b) {
            break;
        }
        b->SetPosition(
            {engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(-9.0f, 9.0f), 0.0f});
        b->SetRotation(engine::Quaternion::FromZ(engine::Random::Range(0.0f, 360.0f)));
        b->SetActive(true);
    }
}

/// The run must not end inside a timed window: the busiest ordinary wave, over and over.
inline void RepeatBusiestWave() {
    if (!SpawnController::instance || SpawnController::instance->Waves().empty()) {
        return;
    }
    std::vector<Wave>& waves = SpawnController::instance->Waves();
    const Wave* busiest = &waves.front();
    for (const Wave& w : waves) {
        if (!w.bossWave && w.enemiesPerWave > busiest->enemiesPerWave) {
            busiest = &w;
        }
    }
    const Wave keep = *busiest;
    waves.assign(10'000, keep);
}

}  // namespace dashfall::harness
