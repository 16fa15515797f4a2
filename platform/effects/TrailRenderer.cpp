#include "platform/effects/TrailRenderer.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <cmath>

namespace engine {

void TrailRenderer::Clear() {
    m_Head = 0;
    m_Count = 0;
    m_HasLast = false;
}

Vector3 TrailRenderer::HeadPosition() const {
    return gameObject().Position();
}

void TrailRenderer::OnEnable() {
    // Without this a reused object would draw a streak from where it was last seen.
    Clear();
}

void TrailRenderer::OnDisable() {
    Clear();
}

void TrailRenderer::Update() {
    Advance(Time::DeltaTime());
}

void TrailRenderer::Expire() {
    const double lifetime = time > 0.0f ? static_cast<double>(time) : 0.0;
    while (m_Count > 0 && m_Clock - Point(0).time >= lifetime) {
        --m_Count;
    }
}

void TrailRenderer::Advance(float dt) {
    if (dt > 0.0f && std::isfinite(dt)) {
        m_Clock += dt;
    }
    Expire();
    if (!emitting || !(time > 0.0f)) {
        return;
    }
    const Vector3 here = HeadPosition();
    // Measured from the last point recorded even if it has expired, so an object
    // standing still lets its trail fade out completely.
    if (m_HasLast && Distance(m_Last, here) < minVertexDistance) {
        return;
    }
    m_Last = here;
    m_HasLast = true;
    // A full buffer overwrites its oldest point: the ribbon gets shorter, never wrong.
    m_Points[m_Head] = TrailPoint{here, m_Clock};
    m_Head = (m_Head + 1) % kCapacity;
    if (m_Count < kCapacity) {
        ++m_Count;
    }
}

}  // namespace engine
