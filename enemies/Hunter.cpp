/*
 * Moves the root object between random stops and starts a salvo on both guns at each one.
 * CustomStart copies the tuning into the hunter and its guns; enabling starts the endless travel
 * routine that reads those values, and disabling stops it.
 */
#include "enemies/Hunter.h"

#include "enemies/HunterGun.h"
#include "enemies/HunterScriptable.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/math/Random.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace dashfall {

void Hunter::CustomStart() {
    const auto* asset = dynamic_cast<const HunterScriptable*>(m_BasicSettings.get());
    if (!asset) {
        return;
    }
    m_AngularSpeed = asset->rotationSpeed;
    m_MoveSpeed = asset->moveSpeed;
    m_TimeToMove = asset->timeToMove;
    for (HunterGun* gun : {m_Gun_01, m_Gun_02}) {
        if (gun) {
            gun->m_FireRate = asset->fireRate;
            gun->m_BulletLoop = asset->fireLoops;
        }
    }
}

void Hunter::OnEnable() {
    StartCoroutine(SpecialBehaviour());
}

void Hunter::OnDisable() {
    StopAllCoroutines();
}

engine::Vector3 Hunter::PickStop() const {
    // The bounds stay in order only on a screen over 300 pixels wide and 550 high; at 1080 wide, x
    // is drawn between 200 and 980.
    const int x = engine::Random::Range(kLeftMargin, engine::Screen::Width() - kRightMargin);
    const int y = engine::Random::Range(kBottomMargin, engine::Screen::Height() - kTopMargin);
    const engine::Vector3 world = engine::Camera::ScreenToWorld(
        engine::Vector3{static_cast<float>(x), static_cast<float>(y), 0.0f});
    const float z = m_Parent ? m_Parent->Position().z : 0.0f;
    return {world.x, world.y, z};
}

engine::Routine Hunter::SpecialBehaviour() {
    for (;;) {
        const engine::Vector3 stop = PickStop();
        const float spin = engine::Random::Range(-m_AngularSpeed, m_AngularSpeed);
        // Each step covers a share of the distance left, so the tolerance is what ends the glide:
        // at 0.02 s and speed 2, 10 units become 9.6.
        while (m_Parent && engine::Distance(m_Parent->Position(), stop) > kArrivalDistance) {
            m_Parent->RotateZ(spin);
            m_Parent->SetPosition(
                engine::Lerp(m_Parent->Position(), stop, engine::Time::DeltaTime() * m_MoveSpeed));
            co_await engine::NextFrame();
        }
        // The salvos run on the guns, so a long one goes on while the hunter travels.
        for (HunterGun* gun : {m_Gun_01, m_Gun_02}) {
            if (gun) {
                gun->StartCoroutine(gun->Fire());
            }
        }
        // The pause counts from the start of the salvos, not from their end.
        co_await engine::WaitForSeconds(m_TimeToMove);
        co_await engine::NextFrame();
    }
}

}  // namespace dashfall
