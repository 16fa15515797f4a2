/*
 * Builds the double-reward offer as scene objects and wires its buttons to a BonusVIPController.
 * The controller sits on its own holder object beside the popup, so hiding the popup does not
 * deactivate the controller. The popup is built hidden and then handed to the controller, which
 * shows it later. The final-screen variant reuses the same build and passes the controller on to a
 * GameOver component.
 */
#include "screens/BonusVIPPopup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "run/GameOver.h"
#include "run/prefabs/UiKit.h"
#include "screens/BonusVIPController.h"

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::Color;

constexpr Color kCover{0.0f, 0.0f, 0.0f, 0.72f};
constexpr Color kCard{0.05f, 0.09f, 0.2f, 0.97f};
constexpr Color kCardEdge{0.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kHeadline{1.0f, 0.85f, 0.25f, 1.0f};
constexpr Color kBody{0.85f, 0.95f, 1.0f, 1.0f};

}  // namespace

BonusVIPController& BuildBonusVIPPopup(engine::Scene& scene, engine::GameObject& parent,
                                       bool showAtStart) {
    engine::GameObject& holder = scene.CreateObject("BonusVIP", &parent);
    auto& controller = holder.AddComponent<BonusVIPController>();
    controller.m_ShowAtStart = showAtStart;

    engine::Image& cover =
        ui::Panel(scene, parent, "BonusVIPPopup", AnchorPreset::Stretch, {}, {}, kCover, "", true);
    engine::GameObject& popup = cover.gameObject();
    engine::Image& edge = ui::Panel(scene, popup, "BonusVIPFrame", AnchorPreset::Center, {0, 40},
                                    {900, 980}, kCardEdge, "", true);
    ui::Panel(scene, edge.gameObject(), "BonusVIPCard", AnchorPreset::Stretch, {}, {-16, -16},
              kCard);
    // This is the frame, not the inner card panel: the labels and buttons are siblings of that
    // panel, and their offsets count from the centre of the frame.
    engine::GameObject& card = edge.gameObject();
    ui::Label(scene, card, "BonusVIPTitle", AnchorPreset::Center, {0, 370}, {820, 110}, "FREE", 96,
              kHeadline);
    ui::Label(scene, card, "BonusVIPSubtitle", AnchorPreset::Center, {0, 260}, {820, 100},
              "DOUBLE REWARD", 80, kCardEdge);
    // The text is fixed when the popup is built: the default of 3 gives "3 DAYS OF DOUBLE DATA",
    // and a later change of m_DaysActive does not reach this label.
    ui::Label(scene, card, "BonusVIPDays", AnchorPreset::Center, {0, 130}, {820, 90},
              std::to_string(controller.m_DaysActive) + " DAYS OF DOUBLE DATA", 52, kBody);
    ui::Label(scene, card, "BonusVIPText", AnchorPreset::Center, {0, 40}, {820, 80},
              "EVERY ENEMY PAYS TWICE", 44, kBody);
    // The callbacks refer to the component itself, not to the local name, so they outlive this
    // function but need the controller to live as long as the buttons.
    ui::Button(scene, card, "BonusVIPClaimButton", AnchorPreset::Center, {0, -150}, {640, 170},
               "CLAIM", [&controller] {
                   controller.GiveBonus();
                   controller.HidePopup();
               });
    ui::Button(scene, card, "BonusVIPCloseButton", AnchorPreset::Center, {0, -350}, {480, 120},
               "NO THANKS", [&controller] { controller.HidePopup(); });
    popup.SetActive(false);
    controller.m_Popup = &popup;
    return controller;
}

BonusVIPController& AttachBonusVIPToFinalScreen(engine::Scene& scene, engine::GameObject& canvas,
                                                engine::GameObject& result) {
    // No offer on the first frame: the GameOver component added below gets the controller instead.
    BonusVIPController& controller = BuildBonusVIPPopup(scene, canvas, false);
    result.AddComponent<GameOver>().m_Controller = &controller;
    return controller;
}

}  // namespace dashfall
