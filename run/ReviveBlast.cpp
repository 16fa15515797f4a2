#include "run/ReviveBlast.h"

#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace dashfall {

void ReviveBlast::OnEnable() {
    StartCoroutine(SlowMotion());
}

void ReviveBlast::OnDisable() {
    if (m_IsSlowing) {
        m_IsSlowing = false;
        engine::Time::SetTimeScale(1.0f);
    }
}

engine::Routine ReviveBlast::SlowMotion() {
    m_IsSlowing = true;
    engine::Time::SetTimeScale(kSlowTimeScale);
    co_await engine::WaitForSeconds(m_Duration);
    // Normal speed whatever another effect set meanwhile: the last writer wins.
    m_IsSlowing = false;
    engine::Time::SetTimeScale(1.0f);
    gameObject().SetActive(false);
}

}  // namespace dashfall
