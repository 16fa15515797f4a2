#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {
class AudioSource;
class GameObject;
class Image;
}  // namespace engine

namespace dashfall {

/// Sells the one-hit shield for the next run for a rewarded video (a button outside the
/// run). The saved "HaveShield" and the static HaveShield that the player reads are the
/// two forms of the shield: the button makes them agree when it is enabled, and sets
/// both when a video grants the shield; the player clears both when the shield takes a
/// hit. While a shield is owned the button stays locked with the shield-on icon.
class ShieldButton : public engine::Component {
public:
    /// The player owns a shield; it is shown at the start of a run and spent on the next hit.
    static inline bool HaveShield = false;

    /// Plays the fanfare.
    engine::AudioSource* m_Audio = nullptr;
    /// Clip name, played when the shield is granted.
    std::string m_GetShieldFunfare;
    /// The plain shield icon.
    engine::GameObject* m_Icon = nullptr;
    /// The icon shown while a shield is owned.
    engine::GameObject* m_IconShieldOn = nullptr;
    /// Sprite names of the border when the button cannot / can be used.
    std::string m_BorderLockSprite;
    std::string m_BorderUnlockSprite;
    /// The small video symbol on the button.
    engine::Image* m_VideoIcon = nullptr;
    /// Sprite names of the video symbol when no video is / a video is ready.
    std::string m_VideoIconLockSprite;
    std::string m_VideoIconUnlockSprite;
    /// The button's border image.
    engine::Image* m_ShieldButtonImage = nullptr;

    void OnEnable() override;
    void OnDestroy() override;

    /// Bound to the button: shows the shield video when it is ready.
    void AD_GetShieldButton();
    /// The video's reward: the shield is owned from now on.
    void GetShield();
    void LockButton();
    void UnlockButton();

    static void ResetStatics() { HaveShield = false; }

private:
    void InactiveButton(bool haveShield);
    void ActiveButton();
    engine::Routine WaitForVideoReady();
    static bool IsVideoReady();

    void SetBorder(const std::string& sprite);
    void SetVideoIcon(const std::string& sprite);
    void ShowShieldOnIcon(bool shieldOn);

    engine::RoutineHandle m_WaitForVideo;
};

}  // namespace dashfall
