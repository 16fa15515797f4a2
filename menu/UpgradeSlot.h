#pragma once

#include "platform/effects/Color.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class AudioSource;
class Button;
class Text;
}  // namespace engine

namespace dashfall {

class MainMenu;
class UpgradeScriptable;

/// One upgrade on the upgrade screen: its level, the price of its next level (greyed
/// while the balance is short) and the buy button, which buys on a full one-second hold.
class UpgradeSlot : public engine::Component {
public:
    /// The slot that last ran its first frame or was selected for a purchase; a failed
    /// purchase shows its error here.
    static inline UpgradeSlot* instance = nullptr;

    engine::AudioSource* m_Audio = nullptr;
    engine::Animator* m_Animator = nullptr;
    MainMenu* m_MainMenu = nullptr;
    /// Slot art supplied with the scene; no operation swaps them.
    std::string m_IconSprite_Locked;
    std::string m_IconSprite_Avaliable;
    std::string m_SlotBoxSprite_Locked;
    std::string m_SlotBoxSprite_Avaliable;
    /// The buy button; its parent holds the buy controls.
    engine::Button* m_InteractionButton = nullptr;
    /// Price of the next level.
    engine::Text* m_Price = nullptr;
    engine::Color m_EnabledBuyColor = engine::Color::White();
    engine::Color m_DisabledBuyColor = engine::Color::White();
    engine::Text* m_Level = nullptr;
    const UpgradeScriptable* m_UpgradeSettings = nullptr;
    /// "ExtraLife", "Damage", "HyperStrike", "Spark" or "CyberExplosion".
    std::string m_KeyName;
    /// True once the last level is bought (and until the first frame).
    bool m_IsLocked = true;
    /// The stored key name + "lock".
    std::int32_t isLockedInt = 0;
    /// 1 to 5.
    std::int32_t upgradeID = 0;
    /// Levels bought, 0 to the number of prices.
    std::int32_t currentLevel = 0;
    /// Held with the slot; nothing reads them.
    std::string m_MaxLevelLocalization;
    std::string m_LockedLocalization;

    engine::Text* Price() const { return m_Price; }
    void SetPrice(engine::Text* price) { m_Price = price; }
    const UpgradeScriptable* UpgradeSettings() const { return m_UpgradeSettings; }
    bool IsLocked() const { return m_IsLocked; }
    void SetIsLocked(bool locked) { m_IsLocked = locked; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    /// An immediate purchase without a hold.
    void Buy();
    /// The animation trigger "Error".
    void ErrorFeedback();
    /// Plays the slot's own source unless sounds are off.
    void UpgradeNoise();

    static void ResetStatics() { instance = nullptr; }

private:
    void ResetLevel();
};

}  // namespace dashfall
