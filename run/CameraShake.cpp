#include "run/CameraShake.h"

#include "platform/camera/Camera.h"
#include "platform/routine/Waits.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace dashfall {

namespace {

const engine::Vector3 kRestPosition{0.0f, 0.0f, -10.0f};

}  // namespace

void CameraShake::Awake() {
    instance = this;
}

void CameraShake::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void CameraShake::Start() {
    engine::Camera* main = engine::Camera::Main();
    camera = main ? &main->gameObject() : &gameObject();
    initialDuration = duration;
    m_RestPosition = camera->LocalPosition();
    m_ResetPositionBody = ResetPosition();
}

engine::Vector3 CameraShake::Offset() const {
    return camera ? camera->LocalPosition() - m_RestPosition : engine::Vector3{};
}

void CameraShake::Update() {
    if (!camera) {
        return;
    }
    startPosition = camera->LocalPosition();
    if (!m_shouldShake) {
        return;
    }
    resetPositionRoutine.Stop();
    if (duration > 0.0f) {
        camera->SetLocalPosition(startPosition + InsideUnitSphere() * power);
        duration -= engine::Time::DeltaTime() * slowDownAmount;
    } else {
        m_shouldShake = false;
        duration = initialDuration;
        // Back to rest at once: left where the last offset put it, shake after shake the
        // view would wander off the arena.
        camera->SetLocalPosition(m_RestPosition);
        ResumeResetPosition();
    }
}

void CameraShake::ResumeResetPosition() {
    if (m_ResetPositionBody.Valid()) {
        resetPositionRoutine = StartCoroutine(std::move(m_ResetPositionBody));
    } else {
        // Resumes where it was stopped; once it has ended this does nothing.
        StartCoroutine(resetPositionRoutine);
    }
}

engine::Routine CameraShake::ResetPosition() {
    co_await engine::WaitForSeconds(2.0f);
    while (gameObject().Position() != kRestPosition) {
        const engine::Vector3 p = gameObject().Position();
        const float t = std::min(1.0f, engine::Time::DeltaTime());
        engine::Vector3 next = engine::Lerp(p, kRestPosition, t);
        // Near z = -10 a small fraction of a small gap rounds back to the same float, and
        // the camera would creep for ever without arriving: such a component has arrived.
        if (t > 0.0f) {
            next.x = next.x == p.x ? kRestPosition.x : next.x;
            next.y = next.y == p.y ? kRestPosition.y : next.y;
            next.z = next.z == p.z ? kRestPosition.z : next.z;
        }
        gameObject().SetPosition(next);
        co_await engine::NextFrame();
    }
}

engine::Vector3 CameraShake::InsideUnitSphere() {
    // Uniform in the ball's volume: rejection from the enclosing cube.
    for (;;) {
        const engine::Vector3 p{m_Random.Range(-1.0f, 1.0f), m_Random.Range(-1.0f, 1.0f),
                                m_Random.Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

}  // namespace dashfall
