#pragma once

#include "platform/effects/Color.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dashfall {

class MainMenu;
class WaveSpotsScriptable;

/// One checkpoint button of the checkpoint panel: locked, open, or open but not
/// affordable. Pressing an open one starts the free first checkpoint at once, or opens
/// the confirmation that takes a paid one's price.
class MilestoneButton : public engine::Component {
public:
    /// The checkpoint's 1-based wave.
    std::int32_t m_KeyWave = 0;
    /// Its price in Data.
    std::int32_t m_Price = 0;
    /// Trigger "Error".
    engine::Animator* m_Animator = nullptr;
    engine::AudioSource* m_Audio = nullptr;
    /// Pop-up open and close sounds.
    std::string m_Open;
    std::string m_Close;
    engine::GameObject* m_ConfirmationPopUp = nullptr;
    /// Index of this button's checkpoint in the list; 0 is the first.
    std::int32_t m_MilestoneNumber = 0;
    const WaveSpotsScriptable* m_WaveSpots = nullptr;
    engine::Button* m_Button = nullptr;
    engine::Image* m_ButtonRenderer = nullptr;
    engine::Image* m_MarkRenderer = nullptr;
    engine::Image* m_CurrencyIcon = nullptr;
    std::string m_ButtonSprite_Locked;
    std::string m_ButtonSprite_Unlocked;
    std::string m_ButtonSprite_UnlockedNoData;
    std::string m_MarkSprite_Locked;
    std::string m_MarkSprite_Unlocked;
    std::string m_CurrencyIcon_Locked;
    std::string m_CurrencyIcon_Unlocked;
    /// Tints of the button face that go with its three pictures (the desktop art is
    /// drawn from colours).
    engine::Color m_ButtonColor_Locked = engine::Color::White();
    engine::Color m_ButtonColor_Unlocked = engine::Color::White();
    engine::Color m_ButtonColor_UnlockedNoData = engine::Color::White();
    engine::Text* m_Price_Text = nullptr;
    /// The price text of a locked checkpoint.
    engine::Color m_LockedPriceColor{0.5f, 0.5f, 0.55f, 1.0f};
    engine::Color m_PriceColor = engine::Color::White();
    MainMenu* m_MainMenu = nullptr;

    std::int32_t KeyWave() const { return m_KeyWave; }
    void SetKeyWave(std::int32_t wave) { m_KeyWave = wave; }
    std::int32_t Price() const { return m_Price; }
    void SetPrice(std::int32_t price) { m_Price = price; }

    /// The set-up: price and wave from the list, then the locked or open look.
    void OnEnable() override;

    /// The button's press.
    void ShowConfirmationPopUp();
    /// The pop-up's close control: the choice is dropped.
    void CloseConfirmationPopUp();
    /// Hands the choice to the confirmation and the run.
    void SendButtonInfo();
    /// The open look; the face says so when the balance is below price.
    void UnlockButton(std::int32_t price);

private:
    void PlayClip(const std::string& clip);
};

}  // namespace dashfall
