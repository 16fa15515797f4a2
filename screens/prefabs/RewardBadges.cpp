/*
 * Builds two reward widgets from the UI kit's panels and labels, each ending with a behaviour
 * component wired to the pieces made for it. For the shield button, the component and its audio
 * source are added to the button's own object, the click is routed to the component, and then its
 * sprite names, sound name and icons are filled in. The badge is a single captioned panel whose
 * component receives just two sprite names. The builders only set the starting look and return the
 * component rather than the object it sits on.
 */
#include "screens/prefabs/RewardBadges.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "run/prefabs/HudPalette.h"
#include "run/prefabs/UiKit.h"
#include "screens/DoubleRewardFeedback.h"
#include "screens/ShieldButton.h"

#include <cmath>
#include <string>

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::Color;

constexpr Color kShieldTint{0.45f, 0.9f, 1.0f, 1.0f};
constexpr Color kShieldOn{0.3f, 1.0f, 0.55f, 1.0f};
constexpr Color kCaption = hud::kCaption;
constexpr Color kBadgeText{1.0f, 1.0f, 1.0f, 1.0f};
// Locked: a plain plate; lit: the bright ring in the same gold.
constexpr Color kBadgeTint{1.0f, 0.8f, 0.2f, 0.9f};

// Borders and video symbols: a plain plate when locked, the bright ring when usable.
constexpr const char* kBorderLocked = "button_locked";
constexpr const char* kBorderUnlocked = "button";
constexpr const char* kVideoLocked = "video_locked";
// The badge's unlocked sprite has the same name, so replacing that art changes both widgets.
constexpr const char* kVideoUnlocked = "chargeready";
constexpr const char* kBadgeLocked = "double_locked";
constexpr const char* kBadgeUnlocked = "chargeready";

// Fixed, unlike the shield button, whose parts all scale with the size asked for.
constexpr engine::Vector2 kBadgeSize{120.0f, 120.0f};

}  // namespace

ShieldButton& BuildShieldButton(engine::Scene& scene, engine::GameObject& parent,
                                AnchorPreset preset, engine::Vector2 position, float size) {
    // Laid out for a 300 px button and scaled to the size asked for.
    const float k = size / 300.0f;
    // At size 150, k is 0.5, so px(150) gives 75.
    auto px = [k](float v) { return v * k; };
    // Rounds to the nearest whole size instead of cutting off: at size 100, font(44) is 14.67 and
    // becomes 15.
    auto font = [k](float v) { return static_cast<int>(std::lround(v * k)); };
    // The click callback is empty for now because the component that handles it can only be added
    // once the button's object exists.
    engine::Button& button =
        ui::Button(scene, parent, "ShieldButton", preset, position, {size, size}, "", [] {});
    engine::GameObject& object = button.gameObject();
    auto& audio = object.AddComponent<engine::AudioSource>();
    // Kept as a pointer so that the click listener can capture it by value; a captured reference
    // to this local would dangle after the return.
    ShieldButton* shield = &object.AddComponent<ShieldButton>();
    // Drops the empty callback, leaving the component's handler as the listener.
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([shield] { shield->AD_GetShieldButton(); });

    shield->m_Audio = &audio;
    shield->m_GetShieldFunfare = std::string(engine::ClipNames::kShieldFanfare);
    // This is the image on the button's own object, so the border sprites apply to the button's
    // plate and not to an icon.
    shield->m_ShieldButtonImage = object.GetComponent<engine::Image>();
    shield->m_BorderLockSprite = kBorderLocked;
    shield->m_BorderUnlockSprite = kBorderUnlocked;
    shield->m_VideoIconLockSprite = kVideoLocked;
    shield->m_VideoIconUnlockSprite = kVideoUnlocked;

    engine::Image& icon = ui::Panel(scene, object, "ShieldIcon", AnchorPreset::Center, {0, px(30)},
                                    {px(150), px(150)}, kShieldTint, "shield");
    icon.preserveAspect = true;
    shield->m_Icon = &icon.gameObject();

    // Shares its centre with the plain icon and is slightly larger, 170 against 150.
    engine::Image& on = ui::Panel(scene, object, "ShieldIconOn", AnchorPreset::Center, {0, px(30)},
                                  {px(170), px(170)}, kShieldOn, "playershield");
    on.preserveAspect = true;
    // A child of the shield-on icon, so it is hidden and shown along with it.
    ui::Label(scene, on.gameObject(), "ShieldIconOnText", AnchorPreset::Center, {0, 0},
              {px(160), px(70)}, "ON", font(52), kShieldOn);
    // A new button starts with the plain icon visible and this one hidden.
    on.gameObject().SetActive(false);
    shield->m_IconShieldOn = &on.gameObject();

    // The negative offsets pull the symbol inwards from the top right corner.
    engine::Image& video = ui::Panel(scene, object, "ShieldVideoIcon", AnchorPreset::TopRight,
                                     {px(-14), px(-14)}, {px(70), px(70)}, kCaption, kVideoLocked);
    ui::Label(scene, video.gameObject(), "ShieldVideoIconText", AnchorPreset::Stretch, {}, {}, "AD",
              font(28), kCaption);
    // The component gets the image itself here, whereas for the two icons it gets their objects.
    shield->m_VideoIcon = &video;

    ui::Label(scene, object, "ShieldCaption", AnchorPreset::Bottom, {0, px(20)}, {px(280), px(60)},
              "SHIELD", font(44), kCaption);
    return *shield;
}

DoubleRewardFeedback& BuildDoubleRewardIndicator(engine::Scene& scene, engine::GameObject& parent,
                                                 AnchorPreset preset, engine::Vector2 position) {
    engine::Image& badge = ui::Panel(scene, parent, "DoubleRewardFeedback", preset, position,
                                     kBadgeSize, kBadgeTint, kBadgeLocked);
    badge.preserveAspect = true;
    ui::Label(scene, badge.gameObject(), "DoubleRewardText", AnchorPreset::Stretch, {}, {}, "x2",
              48, kBadgeText);
    auto& feedback = badge.gameObject().AddComponent<DoubleRewardFeedback>();
    // Matches the sprite the panel was built with, so the badge already looks locked before the
    // component acts.
    feedback.m_LockedSprite = kBadgeLocked;
    feedback.m_UnlockedSprite = kBadgeUnlocked;
    return feedback;
}

}  // namespace dashfall
