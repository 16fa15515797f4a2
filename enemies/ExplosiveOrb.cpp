#include "enemies/ExplosiveOrb.h"

#include "enemies/GenericObjectPooling.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace dashfall {

void ExplosiveOrb::OnEnable() {
    StartCoroutine(Fire());
}

engine::Routine ExplosiveOrb::Fire() {
    co_await engine::WaitForSeconds(m_AntecipationTime);
    GenericObjectPooling* pool = GenericObjectPooling::instance;
    // A template with fewer points fires the ones it has rather than reading past them.
    const std::size_t guns = std::min<std::size_t>(m_Guns.size(), kBulletsPerBurst);
    for (std::size_t i = 0; i < guns; ++i) {
        engine::GameObject* gun = m_Guns[i];
        engine::GameObject* bullet = pool ? pool->GetPooledObject("BannerBullet") : nullptr;
        if (!gun || !bullet) {
            continue;
        }
        // The damage stays whatever the bullet last carried.
        bullet->SetPosition(gun->Position());
        bullet->SetRotation(gun->Rotation());
        bullet->SetActive(true);
    }
    gameObject().SetActive(false);
}

}  // namespace dashfall
