/*
 * Runs the turret's attack cycle as a chain of coroutines for as long as it is enabled. Activation
 * starts SpecialBehaviour, which awaits each stage in turn, so the charge waits for the opening
 * swing and the shot waits for the charge. Both swings go through TurnHinges and differ only in
 * target angles and speed. The bullet comes from the shared pool and flies by itself once
 * activated.
 */
#include "enemies/Banner.h"

#include "enemies/BannerScriptable.h"
#include "enemies/BulletBase.h"
#include "enemies/GenericObjectPooling.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace dashfall {

void Banner::CustomStart() {
    if (const auto* asset = dynamic_cast<const BannerScriptable*>(m_BasicSettings.get())) {
        m_FireRate = asset->fireRate;
    }
    // One charge effect lasts exactly one charge.
    if (m_Orb) {
        m_Orb->startLifetime = m_FireRate;
        m_Orb->duration = m_FireRate;
    }
}

void Banner::OnEnable() {
    m_CanFire = true;
    StartCoroutine(SpecialBehaviour());
    if (m_Parent) {
        m_Parent->SetRotation(
            engine::Quaternion::FromZ(static_cast<float>(engine::Random::Range(0, 360))));
    }
}

// Drops the cycle at whatever stage it has reached, so the next activation begins again with the
// opening swing.
void Banner::OnDisable() {
    StopAllCoroutines();
}

void Banner::EnableParticle() {
    if (m_Particle) {
        m_Particle->SetActive(true);
    }
}

void Banner::StartCoolDown() {
    StartCoroutine(CoolDown());
}

engine::Routine Banner::CoolDown() {
    co_await engine::WaitForSeconds(m_FireRate);
    m_CanFire = true;
}

engine::Routine Banner::SpecialBehaviour() {
    for (;;) {
        co_await StartCoroutine(PrepareToFire());
        if (m_OrbGameobject) {
            m_OrbGameobject->SetActive(true);
        }
        co_await engine::WaitForSeconds(m_FireRate);
        co_await StartCoroutine(Fire());
    }
}

engine::Routine Banner::PrepareToFire() {
    return TurnHinges(engine::Quaternion::FromZ(m_Axis01_MaxRotation),
                      engine::Quaternion::FromZ(m_Axis02_MaxRotation), m_AntecipationTime);
}

engine::Routine Banner::Fire() {
    EnableParticle();
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    // Without a pool or a pooled bullet the shot is skipped, but the parts still close and the
    // cycle goes on.
    if (engine::GameObject* bullet = pool ? pool->GetPooledObject("BannerBullet") : nullptr) {
        if (auto* b = bullet->GetComponent<BulletBase>()) {
            b->SetDamage(m_Damage);
        }
        if (m_FireReference) {
            bullet->SetPosition(m_FireReference->Position());
            bullet->SetRotation(m_FireReference->Rotation());
        }
        // Activation comes last because the bullet's OnEnable starts its lifetime and hit delay;
        // damage and placement must be set by then.
        bullet->SetActive(true);
    }
    co_await StartCoroutine(CloseAfterFire());
}

engine::Routine Banner::CloseAfterFire() {
    return TurnHinges(engine::Quaternion::FromZ(kClosedAxis01),
                      engine::Quaternion::FromZ(kClosedAxis02), kCloseSpeed);
}

engine::Routine Banner::TurnHinges(engine::Quaternion target01, engine::Quaternion target02,
                                   float speed) {
    // A banner built without its hinges has nothing to swing.
    if (!m_Axis_01 || !m_Axis_02) {
        co_return;
    }
    while (m_Axis_01->LocalRotation() != target01 && m_Axis_02->LocalRotation() != target02) {
        // The step is a share of the turn still left, so the swing slows towards its target. At a
        // speed of 10 and a frame of 0.02 s, t is 0.2, a fifth of what remains.
        const float t = speed * engine::Time::DeltaTime();
        m_Axis_01->SetLocalRotation(engine::Lerp(m_Axis_01->LocalRotation(), target01, t));
        m_Axis_02->SetLocalRotation(engine::Lerp(m_Axis_02->LocalRotation(), target02, t));
        co_await engine::NextFrame();
    }
}

}  // namespace dashfall
