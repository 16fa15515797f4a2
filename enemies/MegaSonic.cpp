/*
 * Drives the root object forward each frame and blends its heading towards the player, while the
 * gun on its child object runs its own firing loop. CustomStart hands the tuned fire rate to that
 * gun.
 */
#include "enemies/MegaSonic.h"

#include "enemies/MegaSonicGun.h"
#include "enemies/MegaSonicScriptable.h"
#include "platform/math/Vector2.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/Player.h"

namespace dashfall {

void MegaSonic::CustomStart() {
    const auto* asset = dynamic_cast<const MegaSonicScriptable*>(m_BasicSettings.get());
    if (!asset) {
        return;
    }
    m_MoveSpeed = asset->moveSpeed;
    m_AngularSpeed = asset->followAccuracy;
    if (m_Gun) {
        m_Gun->m_FireRate = asset->fireRate;
    }
}

void MegaSonic::Update() {
    if (!m_Parent) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    engine::GameObject& root = *m_Parent;
    // The factor of 2 is part of the speed's meaning: a moveSpeed of 3 covers 6 units per second.
    root.Translate(root.Up() * (2.0f * m_MoveSpeed * dt));

    // With no player it keeps flying straight on.
    if (!Player::instance) {
        return;
    }
    const engine::Vector2 toPlayer =
        Player::instance->gameObject().Position().xy() - root.Position().xy();
    const engine::Vector2 steered = engine::Lerp(root.Up().xy(), toPlayer, dt * m_AngularSpeed);
    // No direction at all (right on the player): hold the heading.
    if (steered.SqrMagnitude() > 1e-12f) {
        root.SetUp(steered);
    }
}

void MegaSonic::OnDisable() {
    StopAllCoroutines();
}

}  // namespace dashfall
