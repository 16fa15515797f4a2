/*
 * Copies the tuning asset's spin and firing values into the saucer and its gun, then turns the
 * parent object by a fixed step each frame while the saucer is enabled.
 */
#include "enemies/FlyingSaucer.h"

#include "enemies/FlyingSaucerGun.h"
#include "enemies/FlyingSaucerScriptable.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"

namespace dashfall {

void FlyingSaucer::CustomStart() {
    const auto* asset = dynamic_cast<const FlyingSaucerScriptable*>(m_BasicSettings.get());
    // An asset of another kind leaves the template's own spin and gun values in place.
    if (!asset) {
        return;
    }
    m_RotationSpeed = asset->rotationSpeed;
    if (m_Gun) {
        m_Gun->m_DelayToFire = asset->delayToFire;
        m_Gun->m_FireLoops = asset->fireLoop;
        m_Gun->m_FireRate = asset->fireRate;
    }
}

void FlyingSaucer::OnEnable() {
    StartCoroutine(SpecialBehaviour());
}

void FlyingSaucer::OnDisable() {
    StopAllCoroutines();
}

engine::Routine FlyingSaucer::SpecialBehaviour() {
    for (;;) {
        if (m_Parent) {
            m_Parent->RotateZ(m_RotationSpeed);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace dashfall
