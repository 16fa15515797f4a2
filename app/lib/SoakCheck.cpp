#include "app/lib/SoakCheck.h"

#include "enemies/EnemyBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/scene/GameObject.h"
#include "run/CameraShake.h"
#include "run/Player.h"
#include "run/SpawnController.h"
#include "screens/UIController.h"

namespace dashfall {
namespace {

constexpr float kCameraSlack = 0.5f;

bool IsBossTag(const std::string& tag) {
    return tag == "Kracko" || tag == "Oracle" || tag == "TwinEagle";
}

}  // namespace

std::string SoakCheck::Summary() const {
    return "soak: " + std::to_string(m_GameOvers) + " game overs, " + std::to_string(m_Continues) +
           " continues, " +
           (!m_FinalScreen ? "no final screen"
            : m_Won        ? "final screen after the last wave"
                           : "final screen after a game over");
}

std::string SoakCheck::AfterFrame() {
    // A death is a game over; coming back to life in the same run is a continue.
    if (Player::IsDead && !m_WasDead) {
        ++m_GameOvers;
    } else if (!Player::IsDead && m_WasDead && GenericObjectPooling::instance == m_Pool &&
               m_Pool != nullptr) {
        ++m_Continues;
    }
    m_WasDead = Player::IsDead;
    if (UIController::instance &&
        UIController::instance->EndState() == UIController::RunEnd::Final) {
        m_FinalScreen = true;
        m_Won = SpawnController::BeatedGame;
    }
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
    // The final screen ends the run and destroys the pool's objects; the pool's
    // invariants hold while a run is played.
    if (m_FinalScreen) {
        return {};
    }
    const GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (pool != m_Pool) {
        m_Pool = pool;  // a new run scene
        m_Count = pool ? pool->m_PooledObjects.size() : 0;
        m_Bosses.clear();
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
    m_Bosses.clear();
    for (const engine::GameObject* o : pool->m_PooledObjects) {
        if (o == nullptr || o->IsDestroyed()) {
            return "a pooled object was destroyed during play";
        }
        if (IsBossTag(o->tag)) {
            m_Bosses.push_back(o);
        }
    }
    // A boss whose root is back in the pool has died (or never came): nothing of it runs.
    for (const engine::GameObject* boss : m_Bosses) {
        if (boss->ActiveInHierarchy()) {
            continue;
        }
        m_Parts.clear();
        boss->GetComponentsInChildren<EnemyBase>(m_Parts, true);
        for (const EnemyBase* part : m_Parts) {
            if (part->LiveRoutineCount() > 0) {
                return "a routine of " + boss->tag + " runs after its death";
            }
        }
    }
    return {};
}

}  // namespace dashfall
