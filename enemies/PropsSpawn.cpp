/*
 * Runs an endless loop that waits a random time, then places one pooled rock at a random screen
 * point turned into a world position.
 */
#include "enemies/PropsSpawn.h"

#include "enemies/GenericObjectPooling.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

void PropsSpawn::Start() {
    StartCoroutine(SpawnRocks());
}

engine::Routine PropsSpawn::SpawnRocks() {
    for (;;) {
        co_await engine::WaitForSeconds(engine::Random::Range(m_MinSpawnRange, m_MaxSpawnRange));
        SpawnRock();
    }
}

void PropsSpawn::SpawnRock() {
    // 200 px clear of the left and bottom edges, 100 of the right and 400 of the top.
    const int x = engine::Random::Range(200, engine::Screen::Width() - 100);
    // On a screen 1920 pixels high, y is drawn between 200 and 1520; the bounds need a height over
    // 600.
    const int y = engine::Random::Range(200, engine::Screen::Height() - 400);
    engine::Vector3 world = engine::Camera::ScreenToWorld(
        engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    world.z = 0.0f;
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    engine::GameObject* rock = pool ? pool->GetPooledObject("aerolito") : nullptr;
    if (!rock) {
        return;
    }
    // Placed before it is activated, so code that runs on activation already sees the new
    // position.
    rock->SetPosition(world);
    rock->SetActive(true);
}

}  // namespace dashfall
