#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace dashfall {

class UpgradeSlot;

/// The unlock panel over an upgrade that was never bought: holding its button fills a
/// slider in about 50 frames, and a full slider buys the first level.
class LockPanel : public engine::Component {
public:
    engine::Text* m_Price = nullptr;
    /// Plays "UnlockSuccess" and "UnlockError".
    engine::Animator* m_Animator = nullptr;
    /// The slot's buy button image under the panel; takes touches after an unlock.
    engine::Image* m_InteractionButtonImage = nullptr;
    std::string m_Successs;
    std::string m_Fail;
    /// The slot's first price.
    std::int32_t m_PriceToUnlock = 0;
    /// The panel object, hidden once the slot is unlocked.
    engine::GameObject* panel = nullptr;
    UpgradeSlot* upgradeSlot = nullptr;
    engine::AudioSource* m_Audio = nullptr;
    /// The slider being filled, handed over when the hold starts.
    engine::Slider* m_Slider = nullptr;
    bool m_IsHoldingButton = false;
    /// Slider step per frame.
    float m_valueToFill = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void OnPressingButton(engine::Slider* slider);
    void OnReleaseButton(engine::Slider* slider);

    /// The first level was bought here (the panel is on its way out).
    bool IsUnlocked() const { return m_Unlocked; }

private:
    void Unlock();
    engine::Routine DestroyPanel();
    void PlayClip(const std::string& clip);

    bool m_Unlocked = false;
    /// Shown again after an unlock whose hiding was cut short (its page was closed).
    bool m_ShownAfterUnlock = false;
};

}  // namespace dashfall
