#include "app/lib/SoakCheck.h"

#include "enemies/GenericObjectPooling.h"
#include "run/CameraShake.h"
#include "run/SpawnController.h"

namespace dashfall {
namespace {

constexpr float kCameraSlack = 0.5f;

}  // namespace

std::string SoakCheck::AfterFrame() {
    if (SpawnController::EnemiesOnScreen.Value() < 0) {
        return "EnemiesOnScreen is " + std::to_string(SpawnController::EnemiesOnScreen.Value());
    }
    // Between shakes the camera stands at rest, or the arena drifts off the screen.
    if (const CameraShake* shake = CameraShake::instance; shake && !shake->m_shouldShake) {
        const float off = shake->Offset().Magnitude();
        if (off > kCameraSlack) {
            return "the camera is " + std::to_string(off) + " world units off its rest position";
        }
    }
    const GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (pool != m_Pool) {
        m_Pool = pool;  // a new run scene
        m_Count = pool ? pool->m_PooledObjects.size() : 0;
        return {};
    }
    if (!pool) {
        return {};
    }
    const std::size_t n = pool->m_PooledObjects.size();
    // The list only empties as a whole, when the run interface ends the run.
    if (n < m_Count && n != 0) {
        return "the pool lost objects: " + std::to_string(m_Count) + " -> " + std::to_string(n);
    }
    m_Count = n;
    for (const engine::GameObject* o : pool->m_PooledObjects) {
        if (o == nullptr || o->IsDestroyed()) {
            return "a pooled object was destroyed during play";
        }
    }
    return {};
}

}  // namespace dashfall
