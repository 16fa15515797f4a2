#pragma once

#include "platform/effects/VisualRandom.h"
#include "platform/math/Vector3.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace engine {
class GameObject;
}

namespace dashfall {

/// Shakes the main camera. The offsets of a shake add up from frame to frame (the start
/// point is re-read every frame); when a shake ends the camera is put back where it stood
/// on its first frame, so shakes never add up to a drift off the arena.
class CameraShake : public engine::Component {
public:
    /// Set when the object is created.
    static inline CameraShake* instance = nullptr;

    /// Radius of the random offset per frame, world units.
    float power = 0.1f;
    /// Remaining shake time, seconds; counts down while shaking.
    float duration = 0.5f;
    /// Factor on the countdown.
    float slowDownAmount = 1.0f;
    /// The main camera's object, found on the first frame.
    engine::GameObject* camera = nullptr;
    /// The camera's local position as last read.
    engine::Vector3 startPosition;
    /// What duration is restored to after a shake; taken from duration on the first frame.
    float initialDuration = 0.5f;
    /// A shake is in progress or requested.
    bool m_shouldShake = false;
    /// The one ResetPosition routine, created on the first frame and started (resumed)
    /// at the end of every shake.
    engine::RoutineHandle resetPositionRoutine;

    float Duration() const { return duration; }
    /// Where the camera rests between shakes: its local position on its first frame.
    engine::Vector3 RestPosition() const { return m_RestPosition; }
    /// How far a running shake has moved the camera off its rest position.
    engine::Vector3 Offset() const;
    void SetDuration(float v) { duration = v; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Asks for a shake; during a shake it only keeps it going.
    void ShakeScreen() { m_shouldShake = true; }

    static void ResetStatics() { instance = nullptr; }

private:
    engine::Routine ResetPosition();
    /// Starts the routine the first time, resumes it afterwards.
    void ResumeResetPosition();
    engine::Vector3 InsideUnitSphere();

    // Created on the first frame, handed to the scheduler at its first start.
    engine::Routine m_ResetPositionBody;
    engine::Vector3 m_RestPosition{0.0f, 0.0f, -10.0f};
    engine::VisualRandom m_Random{0xCA4E5A4E};
};

}  // namespace dashfall
