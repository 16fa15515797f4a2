/*
 * Turns a drone's back to the player frame by frame while a separate routine fires a pooled bullet
 * from its gun at a fixed interval, from activation until it is disabled.
 */
#include "bosses/TwinEagleDrone.h"

#include "enemies/DroneScriptable.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/Player.h"

namespace dashfall {

void TwinEagleDrone::CustomStart() {
    if (const auto* a = dynamic_cast<const DroneScriptable*>(m_BasicSettings.get())) {
        m_AngularSpeed = a->aimAccuracy;
        m_FireRate = a->fireRate;
    }
}

void TwinEagleDrone::OnEnable() {
    StartCoroutine(ShootTowardsPlayer());
}

void TwinEagleDrone::OnDisable() {
    StopAllCoroutines();
}

engine::Routine TwinEagleDrone::ShootTowardsPlayer() {
    for (;;) {
        // The wait comes first, so a freshly activated drone holds its fire for one full interval.
        co_await engine::WaitForSeconds(m_FireRate);
        if (GenericObjectPooling::instance && m_Gun) {
            GenericObjectPooling::instance->SpawnBullet(*m_Gun, m_Damage);
        }
        co_await engine::NextFrame();
    }
}

void TwinEagleDrone::Update() {
    if (!Player::instance) {
        return;
    }
    engine::GameObject& root = m_Parent ? *m_Parent : gameObject();
    // Points from the player to the drone; swapping the operands would turn its front to the
    // player and its rear-facing gun away.
    const engine::Vector2 away =
        root.Position().xy() - Player::instance->gameObject().Position().xy();
    const engine::Vector2 turned =
        engine::Lerp(root.Up().xy(), away, engine::Time::DeltaTime() * m_AngularSpeed);
    if (turned.SqrMagnitude() > 1e-12f) {
        root.SetUp(turned);
    }
}

}  // namespace dashfall
