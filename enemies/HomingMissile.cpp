/*
 * Flies a pooled missile along its own up direction and bends that direction towards the player
 * each frame. Activation starts two timers, one that arms it against barriers and one that ends
 * its life. A hit or the end of its life goes through Destroy, which leaves an explosion and
 * deactivates the object; that in turn stops both timers.
 */
#include "enemies/HomingMissile.h"

#include "enemies/Barrier.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider2D.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "run/Player.h"

namespace dashfall {

void HomingMissile::OnEnable() {
    // A reused missile may still be armed from its last flight, so the flag is cleared before the
    // timers restart.
    m_IsHitable = false;
    StartCoroutine(HitableRoutine());
    StartCoroutine(SelfDestruct());
}

void HomingMissile::OnDisable() {
    StopAllCoroutines();
}

void HomingMissile::Update() {
    const float dt = engine::Time::DeltaTime();
    engine::GameObject& go = gameObject();
    go.Translate(go.Up() * (m_MoveSpeed * dt));

    if (!Player::instance) {
        return;
    }
    // Only the heading is unit length, so distance sets the turn: at a factor of 0.04, a player 10
    // units to the side turns it about 23 degrees, one 2 units away about 5.
    const engine::Vector2 heading = go.Up().xy().Normalized();
    const engine::Vector2 toPlayer =
        Player::instance->gameObject().Position().xy() - go.Position().xy();
    // Lerp clamps the factor, so a factor over 1 points straight at the player.
    const engine::Vector2 steered = engine::Lerp(heading, toPlayer, dt * m_AngularVelocity);
    // A heading that cancels out exactly (player dead behind at the wrong distance) has
    // no direction: keep the old one rather than snap to the screen's up.
    if (steered.SqrMagnitude() > 1e-12f) {
        go.SetUp(steered);
    }
}

void HomingMissile::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& target = other.gameObject();
    if (target.CompareTag("Player")) {
        if (Player* player = target.GetComponent<Player>()) {
            player->TakeDamage(m_Damage);
        }
        Destroy();
    }
    // The player branch does not return, so the active test keeps a missile that is already spent
    // from hitting a barrier too.
    if (target.CompareTag("Barrier") && m_IsHitable && gameObject().ActiveInHierarchy()) {
        if (Barrier* barrier = target.GetComponent<Barrier>()) {
            barrier->TakeDamage(m_Damage);
        }
        Destroy();
    }
}

void HomingMissile::Destroy() {
    engine::GameObject& go = gameObject();
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (engine::GameObject* explosion = pool ? pool->GetPooledObject("Explosion") : nullptr) {
        explosion->SetPosition(go.Position());
        explosion->SetActive(true);
    }
    go.SetActive(false);
}

engine::Routine HomingMissile::HitableRoutine() {
    co_await engine::WaitForSeconds(m_TimeToBecomeHitable);
    m_IsHitable = true;
}

engine::Routine HomingMissile::SelfDestruct() {
    co_await engine::WaitForSeconds(m_LifeTime);
    Destroy();
}

}  // namespace dashfall
