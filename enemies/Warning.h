#pragma once

#include "platform/scene/Component.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace dashfall {

/// The boss-warning sign. The boss wave shows it by activating its object; its animation
/// sounds the alarm (PlayAlarm) and hides the sign again when it ends.
class Warning : public engine::Component {
public:
    /// Set when the object is created.
    static inline Warning* instance = nullptr;

    /// The alarm sound.
    engine::AudioSource* m_Audio = nullptr;
    /// Found on the same object when it is created.
    engine::Animator* m_Animator = nullptr;
    /// Hides the sign on its first frame: a sign built before its scene starts must stay
    /// up until then to publish itself, and only a boss wave may show it.
    bool m_HideOnFirstFrame = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Plays the alarm unless sound effects are muted (an animation event).
    void PlayAlarm();

    static void ResetStatics() { instance = nullptr; }
};

}  // namespace dashfall
