/*
 * Runs a timed attack loop that bursts pooled bullets from a set of muzzles. Activation starts
 * Explode, which steps through rest, charge and warning before it calls Fire; deactivation stops
 * it at any point and hides both effects. CustomStart takes the two wait times from the tuning
 * asset, or leaves them as they are when no matching asset is set.
 */
#include "enemies/BombBat.h"

#include "enemies/GenericObjectPooling.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace dashfall {
namespace {

// Between lighting the charge and showing the ring.
constexpr float kChargeLead = 0.2f;
constexpr std::size_t kMuzzles = 4;

void Show(engine::GameObject* object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

}  // namespace

void BombBat::CustomStart() {
    const auto* settings = dynamic_cast<const BombBatScriptable*>(m_BasicSettings.get());
    if (!settings) {
        return;
    }
    m_FireRate = settings->fireRate;
    m_AntecipationTime = settings->antecipationTime;
}

void BombBat::OnEnable() {
    StartCoroutine(Explode());
}

void BombBat::OnDisable() {
    StopAllCoroutines();
    // A bat that falls mid-charge must not come back from the pool with its warning lit.
    Show(m_EnergyCircle, false);
    Show(m_ChargeParticle, false);
}

engine::Routine BombBat::Explode() {
    for (;;) {
        co_await engine::WaitForSeconds(m_FireRate);
        Show(m_ChargeParticle, true);
        co_await engine::WaitForSeconds(kChargeLead);
        Show(m_EnergyCircle, true);
        co_await engine::WaitForSeconds(m_AntecipationTime);
        Show(m_EnergyCircle, false);
        Show(m_ChargeParticle, false);
        Fire();
        co_await engine::NextFrame();
    }
}

void BombBat::Fire() {
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    if (!pool) {
        return;
    }
    // Six muzzles still give four bullets, and two give two. A null entry among the first four
    // loses its shot; no later muzzle takes its place.
    const std::size_t n = std::min(m_Guns.size(), kMuzzles);
    for (std::size_t i = 0; i < n; ++i) {
        if (m_Guns[i]) {
            pool->SpawnBullet(*m_Guns[i], m_Damage);
        }
    }
}

}  // namespace dashfall
