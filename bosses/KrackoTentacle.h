#pragma once

#include "bosses/BossBase.h"
#include "platform/routine/Routine.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace dashfall {

class BossLifeBar;
class Kracko;

/// One of Kracko's four tentacles: an enemy of its own whose damage also counts against
/// the boss's total life. Its streams of fire run on the boss and spin the body.
class KrackoTentacle : public BossBase {
public:
    Kracko* m_KrackoCenter = nullptr;
    /// Its bullets leave from here in its facing.
    engine::GameObject* m_FireSpot = nullptr;
    BossLifeBar* m_BossLifeBar = nullptr;
    /// Template; not read.
    float m_RotationSpeed = 0.0f;
    std::int32_t m_FireLoops = 0;
    float m_FireRate = 0.0f;

    /// True from the start of a stream until its spin share ends.
    bool IsShooting() const { return m_Shooting; }

    void TakeDamage(float damage) override;
    /// The tentacle's stream of fire; its boss starts it (it runs on the boss).
    engine::Routine Shoot();

protected:
    void CustomStart() override;
    engine::Routine Die() override;

private:
    bool m_Shooting = false;
};

}  // namespace dashfall
