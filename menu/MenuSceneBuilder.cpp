/*
 * Builds the whole menu scene in code: objects, labels, buttons and components, with the pointers
 * and handlers that tie them together. BuildMenuScene creates the audio controller, the canvas and
 * MainMenu, then a Builder adds the screens and stores each one in the MainMenu field that shows
 * or hides it. Siblings added later draw on top, so the order of creation is also the order of
 * layers. Where a layer must lie low but needs something built later, its empty group is made
 * first and filled afterwards. Handlers capture plain pointers to scene components and assets, so
 * both must outlive the buttons.
 */
#include "menu/MenuSceneBuilder.h"

#include "menu/LockPanel.h"
#include "menu/MainMenu.h"
#include "menu/MenuEscape.h"
#include "menu/Options.h"
#include "menu/SkillDetailsPanel.h"
#include "menu/UpgradeSlot.h"
#include "menu/UpgradeTabs.h"
#include "menu/UpgradesController.h"
#include "menu/UpgradesData.h"
#include "menu/UpgradesPossibleCounter.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipNames.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "run/BonusTier.h"
#include "run/CheckpointConfirmationPopUp.h"
#include "run/CheckpointPanel.h"
#include "run/GameData.h"
#include "run/MilestoneButton.h"
#include "run/SaveKeys.h"
#include "run/prefabs/RunInterface.h"
#include "run/prefabs/UiKit.h"
#include "screens/AudioController.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace dashfall {
namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::TextAnchor;
using engine::Vector2;
using menu::Options;

// The run's neon on near-black: one bright colour per upgrade, cyan for navigation.
constexpr Color kBackdrop{0.02f, 0.03f, 0.07f, 1.0f};
// Nearly opaque, so the screen under a card barely shows through.
constexpr Color kDim{0.01f, 0.02f, 0.05f, 0.95f};
constexpr Color kTitle{0.45f, 0.95f, 1.0f, 1.0f};
constexpr Color kSubtitle{1.0f, 0.35f, 0.75f, 1.0f};
constexpr Color kBalance{1.0f, 0.85f, 0.25f, 1.0f};
constexpr Color kText{0.8f, 0.95f, 1.0f, 1.0f};
constexpr Color kMuted{0.5f, 0.55f, 0.65f, 1.0f};
constexpr Color kCyan{0.25f, 0.9f, 1.0f, 1.0f};
constexpr Color kMagenta{1.0f, 0.3f, 0.8f, 1.0f};
constexpr Color kYellow{1.0f, 0.85f, 0.25f, 1.0f};
constexpr Color kRed{1.0f, 0.3f, 0.35f, 1.0f};
constexpr Color kGreen{0.3f, 1.0f, 0.5f, 1.0f};
// For a price the balance cannot pay; the lower alpha also sets it back from the yellow of an
// affordable one.
constexpr Color kPriceShort{1.0f, 0.35f, 0.35f, 0.75f};
constexpr Color kLockedFace{0.4f, 0.42f, 0.5f, 1.0f};
// Mostly transparent, so the button's plate stays visible through the growing bar.
constexpr Color kFill{1.0f, 1.0f, 1.0f, 0.3f};

// Plates draw as neon frames; this name matches no sprite art.
constexpr const char* kPlate = "ui_plate";
// The locked and open marks are used both along the checkpoint progress bar and on the checkpoint
// buttons.
constexpr const char* kMarkLocked = "generic";
constexpr const char* kMarkOpen = "chargeready";

constexpr int kButtonFont = 56;

// A std::string does not convert implicitly from a string_view, so the clip names are copied
// explicitly for the string fields.
std::string Clip(std::string_view name) {
    return std::string(name);
}

/// A button with its own tint and caption size; onClick runs fn when given.
engine::Button& NeonButton(engine::Scene& scene, engine::GameObject& parent,
                           const std::string& name, Vector2 position, Vector2 size,
                           const std::string& caption, Color tint, std::function<void()> fn,
                           int fontSize = kButtonFont,
                           const std::function<void(engine::GameObject&)>& underCaption = {}) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<engine::UIRect>().Place(AnchorPreset::Center, position, size);
    auto& plate = object.AddComponent<engine::Image>();
    plate.color = tint;
    plate.sprite = kPlate;
    // The plate is what receives the touch for the button.
    plate.raycastTarget = true;
    auto& button = object.AddComponent<engine::Button>();
    // Buttons that work by holding pass no function and add pointer-down and pointer-up listeners
    // to the returned button instead.
    if (fn) {
        button.onClick.AddListener(std::move(fn));
    }
    // Runs before the caption is created, so whatever it adds lies between the plate and the text.
    if (underCaption) {
        underCaption(object);
    }
    ui::Label(scene, object, name + "Label", AnchorPreset::Stretch, {}, {}, caption, fontSize,
              tint);
    return button;
}

/// A full-screen layer that keeps touches from what lies under it, with a framed card.
engine::GameObject& Card(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                         Vector2 size, Color frame) {
    // Returns the full-screen layer, not the frame: content is added to the layer and placed from
    // its centre. Since it comes after the dim sheet and the frame, it draws over both.
    engine::GameObject& layer = ui::Group(scene, parent, name, AnchorPreset::Stretch, {}, {});
    // The last argument makes the sheet take touches, so buttons outside the frame cannot be
    // pressed through it.
    ui::Panel(scene, layer, name + "Dim", AnchorPreset::Stretch, {}, {}, kDim, "", true);
    ui::Panel(scene, layer, name + "Frame", AnchorPreset::Center, {}, size, frame, kPlate, true);
    return layer;
}

/// Keeps a fill image level with a slider (the engine draws no sliders itself).
class SliderFill : public engine::Component {
public:
    engine::Slider* slider = nullptr;
    engine::Image* fill = nullptr;
    void Update() override {
        // Copies the value every frame, so whoever moves the slider need not know about the image.
        if (slider && fill) {
            fill->fillAmount = slider->NormalizedValue();
        }
    }
};

/// The caption of an on/off switch.
class ToggleCaption : public engine::Component {
public:
    engine::Toggle* toggle = nullptr;
    engine::Text* text = nullptr;
    // The fixed part of the caption: "SOUND" is shown as "SOUND  ON" or "SOUND  OFF".
    std::string name;
    void Update() override {
        // Reads the switch's state each frame rather than on a change event, so a value set from
        // code shows as well.
        if (toggle && text) {
            text->text = name + (toggle->IsOn() ? "  ON" : "  OFF");
        }
    }
};

/// The menu's music loop; the music switch mutes its source.
class MenuMusic : public engine::Component {
public:
    engine::AudioSource* source = nullptr;
    // Starts the loop whatever the music setting is; BuildMenuScene puts the source on the audio
    // controller's music list.
    void Start() override {
        if (source) {
            source->SetClip(engine::ClipNames::kMenuTheme);
            source->SetLoop(true);
            source->Play();
        }
    }
};

// Ties a tab to its upgrade. Upgrades() picks the tab's handler by comparing tab, and finds the
// asset by keyName, which also names the slot's saved level.
struct UpgradeLook {
    const char* tab;
    const char* tabCaption;
    std::string_view keyName;
    const char* title;
    const char* blurb;
    Color tint;
};

// Tab order on screen; the Life tab opens first.
const std::array<UpgradeLook, 5>& Looks() {
    // Position in this array sets the place on screen: index 0 is the leftmost tab. It does not
    // follow the upgrade ids, as MainMenu::Upgrade takes 4 for Spark and 5 for the explosion.
    static const std::array<UpgradeLook, 5> looks{{
        {"Life", "LIFE", SaveKeys::SLOT_EXTRA_LIFE, "EXTRA LIFE", "ONE MORE HIT EACH RUN", kGreen},
        {"Damage", "DMG", SaveKeys::SLOT_DAMAGE, "EXTRA DAMAGE", "HARDER DASHES", kRed},
        {"Charge", "CHARGE", SaveKeys::SLOT_HYPER_STRIKE, "EXTRA CHARGE",
         "FASTER, STRONGER CHARGED DASH", kCyan},
        {"Explosion", "BLAST", SaveKeys::SLOT_CYBER_EXPLOSION, "CYBER EXPLOSION",
         "BLASTS ON SPECIAL MOVES", kYellow},
        {"Spark", "SPARK", SaveKeys::SLOT_SPARK, "SPARK", "A ZAPPING COMPANION", kMagenta},
    }};
    return looks;
}

// Carries what the screen-building methods share. It is a short-lived local of BuildMenuScene, so
// handlers copy the pointers they need instead of capturing this. It is filled by position, so
// reordering the fields means changing the initialisers in BuildMenuScene too.
struct Builder {
    engine::Scene& scene;
    const GameData& data;
    MainMenu& menu;
    engine::GameObject& canvas;
    // Sources collected while the screens are built, later handed to the audio controller as its
    // sound list.
    std::vector<engine::AudioSource*> sounds;
    // Null until Details() has run; InfoOf copies it, so the slots have to be built after that.
    SkillDetailsPanel* details = nullptr;
    /// Closes the shared checkpoint confirmation.
    MilestoneButton* confirmationCloser = nullptr;

    // Adds a source and records it. One added directly to an object would be missing from the
    // controller's list unless it is put there by hand, as BuildMenuScene does with the menu's
    // own.
    engine::AudioSource& SoundSource(engine::GameObject& object) {
        auto& source = object.AddComponent<engine::AudioSource>();
        sounds.push_back(&source);
        return source;
    }

    std::function<void()> InfoOf(std::string_view keyName) {
        // A local copy for the lambdas: the Builder is gone by the time a player presses the
        // button.
        SkillDetailsPanel* panel = details;
        if (keyName == SaveKeys::SLOT_EXTRA_LIFE) {
            return [panel] { panel->ExtraLifeInfo(); };
        }
        if (keyName == SaveKeys::SLOT_DAMAGE) {
            return [panel] { panel->DamageInfo(); };
        }
        if (keyName == SaveKeys::SLOT_HYPER_STRIKE) {
            return [panel] { panel->HyperStrike(); };
        }
        if (keyName == SaveKeys::SLOT_SPARK) {
            return [panel] { panel->SparkInfo(); };
        }
        // The explosion has no test of its own, so an unknown key would land here as well.
        return [panel] { panel->CyberExplosion(); };
    }

    engine::GameObject& Currency() {
        engine::GameObject& currency =
            ui::Group(scene, canvas, "CurrencyPanel", AnchorPreset::Top, {0, -60}, {900, 120});
        ui::Label(scene, currency, "DataCaption", AnchorPreset::Left, {0, 0}, {300, 120}, "DATA",
                  56, kTitle, TextAnchor::MiddleLeft);
        // The "0" is a placeholder: MainMenu::Update writes the real balance on its first pass,
        // because its remembered value starts at -1.
        menu.m_DataCurrency =
            &ui::Label(scene, currency, "DataCurrencyText", AnchorPreset::Right, {0, 0}, {600, 120},
                       "0", 72, kBalance, TextAnchor::MiddleRight);
        menu.m_CurrencyPanel = &currency;
        return currency;
    }

    // Hangs the title under this Builder's canvas, which for the title is a layer of its own near
    // the bottom of the draw order. The options component must already exist, since the third
    // button opens it.
    engine::GameObject& Title(Options& options) {
        engine::GameObject& title =
            ui::Group(scene, canvas, "TitleScreen", AnchorPreset::Stretch, {}, {});
        ui::Label(scene, title, "Title", AnchorPreset::Center, {0, 480}, {1040, 240}, "DASHFALL",
                  170, kTitle);
        ui::Label(scene, title, "Tagline", AnchorPreset::Center, {0, 320}, {1000, 90},
                  "TAP TO DASH - DRAG TO MOVE", 48, kSubtitle);
        // Copied to a local so the handlers hold the menu's address and not the Builder's.
        MainMenu* m = &menu;
        NeonButton(
            scene, title, "PlayButton", {0, 0}, {700, 210}, "PLAY", kCyan,
            [m] { m->ShowMilestonePanel(); }, 84);
        NeonButton(scene, title, "ShopButton", {0, -250}, {700, 170}, "UPGRADES", kMagenta,
                   [m] { m->OpenStatus(); });
        Options* o = &options;
        NeonButton(scene, title, "OptionsButton", {0, -460}, {700, 150}, "OPTIONS", kYellow,
                   [o] { o->OpenOptionsScreen(); });
        menu.m_TitleScreen = &title;
        return title;
    }

    // Builds one upgrade's page: the description, the level, the affordable-levels badge, the
    // hold-to-buy controls and the lock cover. The key at the end of the object names keeps the
    // five pages' objects apart.
    void Slot(engine::GameObject& page, const UpgradeLook& look, const UpgradeScriptable& asset) {
        const std::string key(look.keyName);
        engine::GameObject& slotObject =
            ui::Group(scene, page, "UpgradeSlot:" + key, AnchorPreset::Center, {}, {960, 860});
        ui::Panel(scene, slotObject, "SlotBox:" + key, AnchorPreset::Stretch, {}, {}, look.tint,
                  kPlate);
        SoundSource(slotObject).SetClip(engine::ClipNames::kUpgradeNoise);
        slotObject.AddComponent<engine::Animator>().AddTrigger("Error");
        auto& slot = slotObject.AddComponent<UpgradeSlot>();
        slot.m_MainMenu = &menu;
        slot.m_UpgradeSettings = &asset;
        slot.m_KeyName = key;
        // MainMenu::Upgrade switches on this number to decide which saved values a purchase
        // writes.
        slot.upgradeID = asset.id;
        slot.m_EnabledBuyColor = kBalance;
        slot.m_DisabledBuyColor = kPriceShort;
        // Locked and available use the same plate, so a change of state swaps in an identical
        // sprite.
        slot.m_IconSprite_Locked = slot.m_IconSprite_Avaliable = kPlate;
        slot.m_SlotBoxSprite_Locked = slot.m_SlotBoxSprite_Avaliable = kPlate;
        slot.m_MaxLevelLocalization = "Level.MAX";
        slot.m_LockedLocalization = "LOCKED";

        // The title box runs from -440 to 220 and the info button starts at 230, so a long title
        // has no more than 10 units to spare.
        ui::Label(scene, slotObject, "SlotName:" + key, AnchorPreset::Center, {-110, 330},
                  {660, 100}, look.title, 60, look.tint, TextAnchor::MiddleLeft);
        ui::Label(scene, slotObject, "SlotBlurb:" + key, AnchorPreset::Center, {-110, 260},
                  {660, 70}, look.blurb, 32, kText, TextAnchor::MiddleLeft);
        NeonButton(scene, slotObject, "InfoButton:" + key, {340, 320}, {220, 130}, "INFO", kCyan,
                   InfoOf(look.keyName), 48);
        slot.m_Level = &ui::Label(scene, slotObject, "LevelText:" + key, AnchorPreset::Center,
                                  {-60, 190}, {600, 110}, "Level.0", 80, kText);

        // The badge: how many next levels the balance pays for.
        engine::Image& badge = ui::Panel(scene, slotObject, "Badge:" + key, AnchorPreset::Center,
                                         {340, 190}, {130, 100}, kYellow, kPlate);
        auto& counter = slotObject.AddComponent<UpgradesPossibleCounter>();
        // The same key MainMenu::TryToBuy writes after a purchase, so the badge counts from the
        // level that was really saved.
        counter.m_UpgradeKey = SaveKeys::SlotLevel(look.keyName).Name();
        counter.m_UpgradeSettings = &asset;
        counter.m_CounterObject = &badge.gameObject();
        // The number is a child of the badge, so hiding the badge hides it too.
        counter.m_Count = &ui::Label(scene, badge.gameObject(), "BadgeCount:" + key,
                                     AnchorPreset::Stretch, {}, {}, "0", 60, kYellow);

        engine::GameObject& controls = ui::Group(scene, slotObject, "BuyControls:" + key,
                                                 AnchorPreset::Center, {0, -120}, {900, 420});
        // The hold's bar fills under the caption.
        engine::Image* fillPtr = nullptr;
        // The callback runs inside NeonButton, before it returns, so fillPtr is set by the time
        // the listeners below copy it. No click function is passed, because buying is done by
        // holding.
        engine::Button& buy =
            NeonButton(scene, controls, "BuyButton:" + key, {0, 40}, {700, 190}, "HOLD TO BUY",
                       look.tint, {}, 64, [&](engine::GameObject& button) {
                           fillPtr = &ui::Panel(scene, button, "BuyFill:" + key,
                                                AnchorPreset::Stretch, {}, {}, kFill);
                           // Starts empty: MainMenu::UpdateHold treats a bar that is already full
                           // as a finished hold and would buy at once.
                           fillPtr->fillAmount = 0.0f;
                       });
        MainMenu* m = &menu;
        engine::GameObject* slotPtr = &slotObject;
        // The bar is set first and the slot bound second, so both are in place when the menu's
        // next update advances the hold.
        buy.onPointerDown.AddListener([m, slotPtr, fillPtr] {
            m->m_CurrentSlider = fillPtr;
            m->OnHoldUpgradeButton(slotPtr);
        });
        // Gets the same bar back to empty it, whether the hold was completed or broken off.
        buy.onPointerUp.AddListener([m, fillPtr] { m->OnReleaseUpgradeButton(fillPtr); });
        slot.m_InteractionButton = &buy;
        // The right-aligned caption ends at -20 and the left-aligned price begins at 20, so the
        // two keep a 40 unit gap however long the number grows.
        ui::Label(scene, controls, "PriceCaption:" + key, AnchorPreset::Center, {-170, -120},
                  {300, 90}, "PRICE", 48, kMuted, TextAnchor::MiddleRight);
        slot.m_Price =
            &ui::Label(scene, controls, "PriceText:" + key, AnchorPreset::Center, {220, -120},
                       {400, 100}, "0", 72, kBalance, TextAnchor::MiddleLeft);

        // Added last so that it draws over the buy controls and catches their touches.
        LockOver(slotObject, slot, look, buy);
    }

    // Covers a slot's buy controls with the unlock panel, which has its own price, button and
    // progress bar.
    void LockOver(engine::GameObject& slotObject, UpgradeSlot& slot, const UpgradeLook& look,
                  engine::Button& buy) {
        const std::string key(look.keyName);
        // Centred like the buy controls but larger, 920 by 500 against 900 by 420, so it overlaps
        // them by 10 at each side and 40 above and below. The last argument makes it take touches.
        engine::Image& cover =
            ui::Panel(scene, slotObject, "LockPanel:" + key, AnchorPreset::Center, {0, -120},
                      {920, 500}, Color{0.02f, 0.03f, 0.08f, 0.97f}, "", true);
        engine::GameObject& panelObject = cover.gameObject();
        ui::Panel(scene, panelObject, "LockFrame:" + key, AnchorPreset::Stretch, {}, {}, kMuted,
                  kPlate);
        SoundSource(panelObject);
        // LockPanel fires these two triggers by name, so the names must match its own.
        auto& animator = panelObject.AddComponent<engine::Animator>();
        animator.AddTrigger("UnlockSuccess");
        animator.AddTrigger("UnlockError");
        auto& lock = panelObject.AddComponent<LockPanel>();
        lock.m_Animator = &animator;
        // NeonButton puts the image on the button's own object, so the lookup finds the plate that
        // takes touches.
        lock.m_InteractionButtonImage = buy.gameObject().GetComponent<engine::Image>();
        lock.m_Successs = Clip(engine::ClipNames::kUnlockSuccess);
        lock.m_Fail = Clip(engine::ClipNames::kUnlockFail);
        // The component sits on the very object it hides.
        lock.panel = &panelObject;
        lock.upgradeSlot = &slot;
        ui::Label(scene, panelObject, "LockedText:" + key, AnchorPreset::Center, {0, 180},
                  {800, 100}, "LOCKED", 72, kMuted);
        ui::Label(scene, panelObject, "UnlockCaption:" + key, AnchorPreset::Center, {-170, 85},
                  {300, 90}, "UNLOCK", 48, kMuted, TextAnchor::MiddleRight);
        lock.m_Price =
            &ui::Label(scene, panelObject, "UnlockPriceText:" + key, AnchorPreset::Center,
                       {220, 85}, {400, 100}, "0", 72, kBalance, TextAnchor::MiddleLeft);

        // The slider only shows the fill; the button beside it takes the hold.
        engine::Image& track =
            ui::Panel(scene, panelObject, "UnlockSlider:" + key, AnchorPreset::Center, {0, -5},
                      {700, 50}, Color{0.1f, 0.15f, 0.25f, 1.0f});
        auto& slider = track.gameObject().AddComponent<engine::Slider>();
        // Keeps a finger from dragging the value; LockPanel moves it while the button is held.
        slider.interactable = false;
        engine::Image& sliderFill = ui::Panel(scene, track.gameObject(), "UnlockFill:" + key,
                                              AnchorPreset::Stretch, {}, {}, look.tint);
        sliderFill.fillAmount = 0.0f;
        // Links the value to the visible bar: LockPanel changes the slider, and this component
        // copies the result to the image.
        auto& shown = track.gameObject().AddComponent<SliderFill>();
        shown.slider = &slider;
        shown.fill = &sliderFill;

        // Created with no click function; the two pointer listeners below make it a hold button.
        engine::Button& unlock = NeonButton(scene, panelObject, "UnlockButton:" + key, {0, -140},
                                            {700, 180}, "HOLD TO UNLOCK", look.tint, {}, 60);
        LockPanel* l = &lock;
        engine::Slider* s = &slider;
        // The press passes in the slider to be filled, and the release passes the same one, so
        // LockPanel needs no slider at build time.
        unlock.onPointerDown.AddListener([l, s] { l->OnPressingButton(s); });
        unlock.onPointerUp.AddListener([l, s] { l->OnReleaseButton(s); });
    }

    // Builds the card that compares an upgrade's current and next level in four rows. It ends by
    // storing the panel in details, which the info buttons of the slots depend on.
    void Details(engine::GameObject& parent) {
        engine::GameObject& layer = Card(scene, parent, "SkillDetailsPanel", {980, 1100}, kCyan);
        SkillDetailsPanel& panel = layer.AddComponent<SkillDetailsPanel>();
        panel.m_Audio = &SoundSource(layer);
        panel.m_OpenSound = Clip(engine::ClipNames::kPanelOpen);
        panel.m_CloseSound = Clip(engine::ClipNames::kPanelClose);
        panel.m_Green = kGreen;
        panel.m_SkillName = &ui::Label(scene, layer, "SkillNameText", AnchorPreset::Center,
                                       {0, 430}, {900, 120}, "", 80, kTitle);
        // The order matters: the index of a row is used below to give each text to its field, so 0
        // is damage, 1 chance, 2 duration and 3 fire rate.
        const std::array<const char*, 4> rows{"Damage", "Chance", "Duration", "FireRate"};
        std::array<engine::Text*, 4> current{};
        std::array<engine::Text*, 4> next{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows step down by 150 from 250, giving 250, 100, -50 and -200.
            const float y = 250.0f - 150.0f * static_cast<float>(i);
            // Across a row, the current value spans -460 to 60, the arrow 70 to 170 and the next
            // value 170 to 470, all inside the 980 wide frame.
            current[i] = &ui::Label(scene, layer, std::string("CurrentInfo:") + rows[i],
                                    AnchorPreset::Center, {-200, y}, {520, 110}, "", 54, kText,
                                    TextAnchor::MiddleLeft);
            panel.m_Arrows.push_back(&ui::Label(scene, layer, "Arrow:" + std::to_string(i),
                                                AnchorPreset::Center, {120, y}, {100, 110}, ">", 60,
                                                kCyan)
                                          .gameObject());
            next[i] =
                &ui::Label(scene, layer, std::string("NextInfo:") + rows[i], AnchorPreset::Center,
                           {320, y}, {300, 110}, "", 54, kGreen, TextAnchor::MiddleLeft);
            // The texts go in as pairs, current before next, so entries 2i and 2i + 1 belong to
            // row i.
            panel.m_AllTextInfo.push_back(current[i]);
            panel.m_AllTextInfo.push_back(next[i]);
        }
        panel.m_Text_CurrentLevel_DamageInfo = current[0];
        panel.m_Text_CurrentLevel_ChanceToSpawnInfo = current[1];
        panel.m_Text_CurrentLevel_DurationInfo = current[2];
        panel.m_Text_CurrentLevel_FireRateInfo = current[3];
        panel.m_Text_NextLevel_DamageInfo = next[0];
        panel.m_Text_NextLevel_ChanceToSpawnInfo = next[1];
        panel.m_Text_NextLevel_DurationInfo = next[2];
        panel.m_Text_NextLevel_FireRateInfo = next[3];
        // Dereferenced without a test, so the game data must have its upgrades set. The panel
        // keeps addresses inside them, so the data must also outlive the scene.
        const UpgradesData& upgrades = *data.upgrades;
        panel.m_ChargeAttack = &upgrades.hyperStrike;
        panel.m_CyberExplosion = &upgrades.cyberExplosion;
        panel.m_ExtraDamage = &upgrades.extraDamage;
        panel.m_ExtraLife = &upgrades.extraLife;
        panel.m_Spark = &upgrades.spark;
        SkillDetailsPanel* p = &panel;
        NeonButton(scene, layer, "CloseDetailsButton", {0, -420}, {600, 150}, "CLOSE", kCyan,
                   [p] { p->ClosePanel(); });
        // Built hidden; the info buttons of the slots call its methods.
        layer.SetActive(false);
        details = &panel;
    }

    // Makes three stacked groups first and fills them afterwards, so the layers keep their order
    // whatever is built when. Each pass of the loop then makes a tab button, its underline and its
    // page, and hands the last two to UpgradeTabs.
    engine::GameObject& Upgrades() {
        engine::GameObject& screen =
            ui::Group(scene, canvas, "UpgradesScreen", AnchorPreset::Stretch, {}, {});
        ui::Label(scene, screen, "UpgradesTitle", AnchorPreset::Center, {0, 720}, {1000, 120},
                  "UPGRADES", 96, kMagenta);
        // The details panel comes last so it draws over the pages; the slots need it first.
        engine::GameObject& pages =
            ui::Group(scene, screen, "UpgradePages", AnchorPreset::Stretch, {}, {});
        engine::GameObject& controls =
            ui::Group(scene, screen, "UpgradeControls", AnchorPreset::Stretch, {}, {});
        engine::GameObject& overlay =
            ui::Group(scene, screen, "UpgradeOverlay", AnchorPreset::Stretch, {}, {});
        // Goes into the top group yet is built before the pages, because InfoOf needs the panel's
        // address while the slots are made.
        Details(overlay);

        auto& tabs = screen.AddComponent<UpgradeTabs>();
        const UpgradesData& upgrades = *data.upgrades;
        for (std::size_t i = 0; i < Looks().size(); ++i) {
            const UpgradeLook& look = Looks()[i];
            const std::string tab(look.tab);
            // Puts the tabs at -432, -216, 0, 216 and 432; with buttons 204 wide, neighbours are
            // 12 apart.
            const float x = -432.0f + 216.0f * static_cast<float>(i);
            UpgradeTabs* t = &tabs;
            std::function<void()> open;
            // These point at the UpgradeTabs fields to fill, so the branches choose the fields and
            // the shared code after them stores the objects.
            engine::GameObject** line = nullptr;
            engine::GameObject** content = nullptr;
            if (tab == "Life") {
                open = [t] { t->LifeTab(); };
                line = &tabs.m_TabLineLife;
                content = &tabs.m_TabContentLife;
            } else if (tab == "Damage") {
                open = [t] { t->DamageTab(); };
                line = &tabs.m_TabLineDamage;
                content = &tabs.m_TabContentDamage;
            } else if (tab == "Charge") {
                open = [t] { t->ChargeTab(); };
                line = &tabs.m_TabLineCharge;
                content = &tabs.m_TabContentCharge;
            } else if (tab == "Explosion") {
                open = [t] { t->ExplosionTab(); };
                line = &tabs.m_TabLineExplosion;
                content = &tabs.m_TabContentExplosion;
            } else {
                // The last branch takes whatever tab is left, which is Spark with the present
                // table. A sixth entry would need a branch of its own, or it would overwrite
                // Spark's fields.
                open = [t] { t->SparkTab(); };
                line = &tabs.m_TabLineSpark;
                content = &tabs.m_TabContentSpark;
            }
            NeonButton(scene, controls, "Tab:" + tab, {x, 600}, {204, 140}, look.tabCaption,
                       look.tint, open, 36);
            *line = &ui::Panel(scene, controls, "TabLine:" + tab, AnchorPreset::Center, {x, 510},
                               {180, 14}, look.tint)
                         .gameObject();
            engine::GameObject& page = ui::Group(scene, pages, "TabContent:" + tab,
                                                 AnchorPreset::Center, {0, -40}, {960, 860});
            const UpgradeScriptable* asset = nullptr;
            for (std::int32_t id = 1; id <= 5; ++id) {
                // Matches by key, because tab order and id order differ. ById must give an asset
                // for each id from 1 to 5, since the result is used without a test.
                if (upgrades.ById(id)->keyName == look.keyName) {
                    asset = upgrades.ById(id);
                }
            }
            // Without a matching asset the tab still opens, but its page stays empty.
            if (asset) {
                Slot(page, look, *asset);
            }
            *content = &page;
        }
        MainMenu* m = &menu;
        NeonButton(scene, controls, "CloseUpgradesButton", {0, -800}, {600, 150}, "BACK", kCyan,
                   [m] { m->CloseStatus(); });
        menu.m_UpgradesScreen = &screen;
        return screen;
    }

    // Builds the checkpoint list with its progress bar, then the confirmation that its buttons
    // share. The number of marks and buttons follows the checkpoint data, and an empty list still
    // gives working panels.
    engine::GameObject& Checkpoints() {
        const WaveSpotsScriptable& spots = data.waves.checkpoints;
        engine::GameObject& layer = Card(scene, canvas, "CheckpointPanel", {1000, 1460}, kCyan);
        ui::Label(scene, layer, "CheckpointTitle", AnchorPreset::Center, {0, 620}, {900, 120},
                  "CHECKPOINTS", 88, kCyan);
        ui::Label(scene, layer, "CheckpointHint", AnchorPreset::Center, {0, 530}, {900, 70},
                  "START A RUN FURTHER ON", 40, kText);

        // Best progress so far, with a mark where each checkpoint lies.
        constexpr float kBarWidth = 860.0f;
        engine::Image& bar = ui::Panel(scene, layer, "CheckpointProgressBar", AnchorPreset::Center,
                                       {0, 420}, {kBarWidth, 40}, Color{0.1f, 0.15f, 0.25f, 1.0f});
        engine::Image& fill = ui::Panel(scene, bar.gameObject(), "CheckpointProgressFill",
                                        AnchorPreset::Stretch, {}, {}, kCyan);
        fill.fillAmount = 0.0f;
        // The component gets the image to fill and sits on the layer itself.
        layer.AddComponent<CheckpointPanel>().m_ProgressBarFill = &fill;
        const float waveCount = static_cast<float>(data.waves.waves.size());
        for (std::size_t i = 0; i < spots.spots.size(); ++i) {
            // A mark stands where the waves before its checkpoint end. With 50 waves, a checkpoint
            // at wave 11 gives 10 / 50 = 0.2, which puts it at -430 + 860 * 0.2 = -258. No waves
            // at all gives 0 instead of a division by zero.
            const float at =
                waveCount > 0.0f ? static_cast<float>(spots.spots[i].wave - 1) / waveCount : 0.0f;
            engine::Image& markImage =
                ui::Panel(scene, bar.gameObject(), "CheckpointPanelMark" + std::to_string(i),
                          AnchorPreset::Center, {-kBarWidth * 0.5f + kBarWidth * at, 0}, {56, 56},
                          kText, kMarkLocked);
            auto& mark = markImage.gameObject().AddComponent<BonusTier>();
            mark.m_Waves = &spots;
            mark.m_Image = &markImage;
            mark.m_Locked_Sprite = kMarkLocked;
            mark.m_Avaliable_Sprite = kMarkOpen;
            // An index into the checkpoint list, not a wave number.
            mark.m_ProgressNumber = static_cast<std::int32_t>(i);
        }

        // Created ahead of the buttons because each one stores its address. It is a sibling of the
        // list on the canvas, made later, so it draws above the list.
        engine::GameObject& popUp =
            Card(scene, canvas, "CheckpointConfirmation", {900, 820}, kYellow);
        std::vector<MilestoneButton*> buttons;
        for (std::size_t i = 0; i < spots.spots.size(); ++i) {
            // Fills two columns from left to right, then moves down. Checkpoint 3 gets column 1
            // and row 1, which is x 230 and y 0. Steps of 460 and 230 leave 30 between buttons
            // that are 430 by 200.
            const auto column = static_cast<float>(i % 2);
            const std::size_t rowIndex = i / 2;
            const auto row = static_cast<float>(rowIndex);
            const std::string n = std::to_string(i);
            const Spots& spot = spots.spots[i];
            // The caption is empty because the wave, the price and the icons are added below as
            // separate children, and the click is attached once the component it calls exists.
            engine::Button& button = NeonButton(scene, layer, "CheckpointButton:" + n,
                                                {-230.0f + 460.0f * column, 230.0f - 230.0f * row},
                                                {430, 200}, "", kCyan, {});
            engine::GameObject& object = button.gameObject();
            ui::Label(scene, object, "CheckpointWave:" + n, AnchorPreset::Center, {0, 40},
                      {400, 80}, "WAVE " + std::to_string(spot.wave), 56, kText);
            engine::Image& icon =
                ui::Panel(scene, object, "CheckpointIcon:" + n, AnchorPreset::Center, {-110, -45},
                          {44, 44}, kBalance, kMarkOpen);
            engine::Image& markImage =
                ui::Panel(scene, object, "CheckpointMark:" + n, AnchorPreset::Center, {-175, 40},
                          {40, 40}, kText, kMarkLocked);
            auto& milestone = object.AddComponent<MilestoneButton>();
            milestone.m_Audio = &SoundSource(object);
            auto& animator = object.AddComponent<engine::Animator>();
            animator.AddTrigger("Error");
            milestone.m_Animator = &animator;
            milestone.m_Open = Clip(engine::ClipNames::kPopupOpen);
            milestone.m_Close = Clip(engine::ClipNames::kPopupClose);
            milestone.m_ConfirmationPopUp = &popUp;
            // The position in the list, counted from 0; the wave itself comes from the checkpoint
            // data.
            milestone.m_MilestoneNumber = static_cast<std::int32_t>(i);
            milestone.m_WaveSpots = &spots;
            milestone.m_Button = &button;
            milestone.m_ButtonRenderer = object.GetComponent<engine::Image>();
            milestone.m_MarkRenderer = &markImage;
            milestone.m_CurrencyIcon = &icon;
            // Three faces for three states: locked, open, and open with too little Data. Each has
            // its own sprite name and colour.
            milestone.m_ButtonSprite_Locked = "ui_plate_locked";
            milestone.m_ButtonSprite_Unlocked = kPlate;
            milestone.m_ButtonSprite_UnlockedNoData = "ui_plate_short";
            milestone.m_ButtonColor_Locked = kLockedFace;
            milestone.m_ButtonColor_Unlocked = kCyan;
            milestone.m_ButtonColor_UnlockedNoData = kRed;
            milestone.m_MarkSprite_Locked = kMarkLocked;
            milestone.m_MarkSprite_Unlocked = kMarkOpen;
            milestone.m_CurrencyIcon_Locked = kMarkLocked;
            milestone.m_CurrencyIcon_Unlocked = kMarkOpen;
            // Left empty here, unlike the wave label, which gets its text straight from the data.
            milestone.m_Price_Text =
                &ui::Label(scene, object, "CheckpointPrice:" + n, AnchorPreset::Center, {20, -45},
                           {300, 80}, "", 52, kBalance);
            milestone.m_PriceColor = kBalance;
            milestone.m_MainMenu = &menu;
            MilestoneButton* mb = &milestone;
            button.onClick.AddListener([mb] { mb->ShowConfirmationPopUp(); });
            buttons.push_back(&milestone);
        }
        MainMenu* m = &menu;
        NeonButton(scene, layer, "CloseCheckpointsButton", {0, -600}, {600, 150}, "BACK", kCyan,
                   [m] { m->CloseMilestonePanel(); });
        engine::GameObject& loading =
            ui::Group(scene, layer, "LoadingPanel", AnchorPreset::Center, {0, -470}, {900, 80});
        ui::Label(scene, loading, "LoadingText", AnchorPreset::Stretch, {}, {}, "LOADING...", 44,
                  kText);
        // Starts hidden, and MainMenu::CloseMilestonePanel hides it again when the list is left.
        loading.SetActive(false);

        // The confirmation draws over the panel.
        auto& confirm = popUp.AddComponent<CheckpointConfirmationPopUp>();
        // The pop-up needs an animator of its own for "Error", apart from those on the buttons.
        auto& confirmAnimator = popUp.AddComponent<engine::Animator>();
        confirmAnimator.AddTrigger("Error");
        confirm.m_Animator = &confirmAnimator;
        ui::Label(scene, popUp, "ConfirmTitle", AnchorPreset::Center, {0, 300}, {800, 100},
                  "START AT WAVE", 64, kYellow);
        confirm.m_Wave_Text = &ui::Label(scene, popUp, "ConfirmWaveText", AnchorPreset::Center,
                                         {0, 170}, {800, 160}, "0", 140, kTitle);
        ui::Label(scene, popUp, "ConfirmPriceCaption", AnchorPreset::Center, {-150, 30}, {300, 90},
                  "PRICE", 48, kMuted, TextAnchor::MiddleRight);
        confirm.m_Price_Text =
            &ui::Label(scene, popUp, "ConfirmPriceText", AnchorPreset::Center, {210, 30},
                       {400, 100}, "0", 72, kBalance, TextAnchor::MiddleLeft);
        CheckpointConfirmationPopUp* c = &confirm;
        NeonButton(
            scene, popUp, "ConfirmCheckpointButton", {0, -130}, {640, 170}, "START", kGreen,
            [c] { c->StartGameFromWaveX(); }, 64);
        // Every button's close does the same; any of them serves the shared pop-up.
        MilestoneButton* closer = buttons.empty() ? nullptr : buttons.back();
        // Kept so that the Escape key can close the pop-up by the same call as the cancel button.
        confirmationCloser = closer;
        // popUp is a reference to the scene object, so capturing it by reference stays valid after
        // this method returns. The plain hide covers a list without checkpoints, where no button
        // exists to do the closing.
        NeonButton(scene, popUp, "CloseConfirmationButton", {0, -310}, {640, 150}, "CANCEL", kRed,
                   [closer, &popUp] {
                       if (closer) {
                           closer->CloseConfirmationPopUp();
                       } else {
                           popUp.SetActive(false);
                       }
                   });
        // MainMenu hides these through its fields. The list and the confirmation are built
        // visible, and MainMenu::FirstFrame closes them.
        menu.m_MilestonePanel = &layer;
        menu.m_ConfirmationPopUp = &popUp;
        menu.m_LoadingPanel = &loading;
        menu.m_WaveSpots = &spots;
        return layer;
    }

    // Makes one on/off row that can be touched across its full plate. It is built by hand because
    // NeonButton would add a Button instead of a Toggle.
    engine::Toggle& Switch(engine::GameObject& parent, const std::string& name,
                           const std::string& caption, Vector2 position, Color tint,
                           Options& options) {
        engine::GameObject& object = scene.CreateObject(name, &parent);
        object.AddComponent<engine::UIRect>().Place(AnchorPreset::Center, position, {700, 170});
        auto& plate = object.AddComponent<engine::Image>();
        plate.color = tint;
        plate.sprite = kPlate;
        plate.raycastTarget = true;
        auto& toggle = object.AddComponent<engine::Toggle>();
        Options* o = &options;
        // The new value is ignored: both switches call the same method, which takes no argument
        // and so has to read the toggles itself.
        toggle.onValueChanged.AddListener([o](bool) { o->UpdateToggles(); });
        auto& label = ui::Label(scene, object, name + "Label", AnchorPreset::Stretch, {}, {},
                                caption, 64, tint);
        auto& shown = object.AddComponent<ToggleCaption>();
        shown.toggle = &toggle;
        shown.text = &label;
        // ToggleCaption adds the state to this text every frame, so the label's first content is
        // soon replaced.
        shown.name = caption;
        return toggle;
    }

    // Returns the layer and hands the component out through out, because the title's button and
    // the Escape list need the component.
    engine::GameObject& OptionsScreen(Options*& out, AudioController& audio) {
        engine::GameObject& layer = Card(scene, canvas, "OptionsScreen", {1000, 1460}, kYellow);
        Options& options = layer.AddComponent<Options>();
        options.m_Open = Clip(engine::ClipNames::kOptionsOpen);
        options.m_Close = Clip(engine::ClipNames::kOptionsClose);
        options.m_AudioController = &audio;
        ui::Label(scene, layer, "OptionsTitle", AnchorPreset::Center, {0, 600}, {900, 120},
                  "OPTIONS", 96, kYellow);
        options.m_SoundToggle = &Switch(layer, "SoundToggle", "SOUND", {0, 380}, kCyan, options);
        options.m_MusicToggle = &Switch(layer, "MusicToggle", "MUSIC", {0, 170}, kMagenta, options);
        Options* o = &options;
        NeonButton(scene, layer, "AboutButton", {0, -40}, {700, 150}, "ABOUT", kCyan,
                   [o] { o->OpenAbout(); });
        NeonButton(scene, layer, "ResetButton", {0, -240}, {700, 150}, "RESET PROGRESS", kRed,
                   [o] { o->OpenResetConfirmationPopUp(); });
        NeonButton(scene, layer, "CloseOptionsButton", {0, -560}, {600, 150}, "BACK", kYellow,
                   [o] { o->CloseOptionsScreen(); });

        // A child of the options layer, made after its buttons: it draws over them and disappears
        // with the layer.
        engine::GameObject& about = Card(scene, layer, "AboutScreen", {940, 1100}, kCyan);
        ui::Label(scene, about, "AboutTitle", AnchorPreset::Center, {0, 400}, {860, 120},
                  "DASHFALL", 110, kTitle);
        const std::array<const char*, 5> lines{
            "A ONE-FINGER ARCADE GAME", "DRAG TO MOVE", "TAP TO DASH THROUGH ENEMIES",
            "SPEND DATA ON UPGRADES", "MADE WITH THE TALBROOK TOOLKIT"};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Lines step down by 100, from 220 to -180, which keeps the last one clear of the
            // close button at -420.
            ui::Label(scene, about, "AboutLine" + std::to_string(i), AnchorPreset::Center,
                      {0, 220.0f - 100.0f * static_cast<float>(i)}, {880, 90}, lines[i], 40, kText);
        }
        NeonButton(scene, about, "CloseAboutButton", {0, -420}, {600, 150}, "CLOSE", kCyan,
                   [o] { o->CloseAbout(); });
        options.m_AboutScreen = &about;

        // Also a child of the options layer, and made after the about card, so it would lie above
        // that one.
        engine::GameObject& reset = Card(scene, layer, "ResetConfirmation", {940, 800}, kRed);
        ui::Label(scene, reset, "ResetQuestion", AnchorPreset::Center, {0, 240}, {860, 110},
                  "RESET PROGRESS?", 80, kRed);
        ui::Label(scene, reset, "ResetDetail", AnchorPreset::Center, {0, 120}, {860, 80},
                  "UPGRADES AND CHECKPOINTS GO", 44, kText);
        ui::Label(scene, reset, "ResetDetail2", AnchorPreset::Center, {0, 50}, {860, 80},
                  "YOUR DATA STAYS", 44, kText);
        NeonButton(scene, reset, "ResetYesButton", {0, -110}, {640, 160}, "YES, RESET", kRed,
                   [o] { o->ResetProgress(); });
        NeonButton(scene, reset, "ResetNoButton", {0, -290}, {640, 150}, "NO", kCyan,
                   [o] { o->CloseResetConfirmationPopUp(); });
        options.m_ResetConfirmationPopUp = &reset;
        // Through this field MainMenu::CloseAllScreens hides the options, which are built visible.
        menu.m_OptionsPanel = &layer;
        out = &options;
        return layer;
    }
};

}  // namespace

// Assembles the menu and returns the handles to its main parts. The data is kept by address in
// many components, so it must live at least as long as the scene.
MenuScene BuildMenuScene(engine::Scene& scene, const GameData& data, int runSceneIndex,
                         int menuSceneIndex) {
    // Made first because the options screen stores its address; its source lists are filled in
    // near the end.
    AudioController& audio = scene.CreateObject("AudioController").AddComponent<AudioController>();
    engine::GameObject& canvas = ui::Canvas(scene, "MenuCanvas", 0);
    // Added before MainMenu on the same object, where MainMenu::OnEnable looks it up.
    auto& menuSource = canvas.AddComponent<engine::AudioSource>();
    MainMenu& menu = canvas.AddComponent<MainMenu>();
    // The scene that LoadGame opens, in contrast to the menu's own index given to the upgrades
    // controller below.
    menu.m_GameScene = runSceneIndex;
    menu.m_OpenButtonClick = Clip(engine::ClipNames::kButtonOpen);
    menu.m_CloseButtonClick = Clip(engine::ClipNames::kButtonClose);
    menu.m_FillUpgradeBar = Clip(engine::ClipNames::kFillUpgradeBar);
    menu.m_StartGameClick = Clip(engine::ClipNames::kStartGameClick);
    menu.m_UpgradeNoise = Clip(engine::ClipNames::kUpgradeNoise);
    menu.m_UpgradeFanfare = Clip(engine::ClipNames::kUpgradeFanfare);
    menu.m_ErrorNoise = Clip(engine::ClipNames::kErrorNoise);
    menu.m_MaxLevelFanfare = Clip(engine::ClipNames::kMaxLevelFanfare);

    // The menu's source is put on the sound list by hand, as it was not made through SoundSource.
    // The two nulls are details and confirmationCloser, which Details() and Checkpoints() set.
    Builder b{scene, data, menu, canvas, {&menuSource}, nullptr, nullptr};
    // The first child of the canvas, so everything else draws over it.
    ui::Panel(scene, canvas, "Backdrop", AnchorPreset::Stretch, {}, {}, kBackdrop);

    const UpgradesData& upgrades = *data.upgrades;
    auto& controller = canvas.AddComponent<UpgradesController>();
    // Despite the field's name, it receives the menu scene's index here and not the run's.
    controller.m_GameScene = menuSceneIndex;
    controller.m_WaveSpots = &data.waves.checkpoints;
    controller.m_HyperStrike = &upgrades.hyperStrike;
    controller.m_CyberExplosion = &upgrades.cyberExplosion;
    controller.m_Damage = &upgrades.extraDamage;
    controller.m_Spark = &upgrades.spark;

    // Draw order: title, upgrades, the panels over them, and the balance over everything.
    Options* options = nullptr;
    MenuScene built;
    built.menu = &menu;
    built.canvas = &canvas;
    // Reserves the title's place under the other screens; it is filled last, once the options
    // exist.
    engine::GameObject& titleRoot =
        ui::Group(scene, canvas, "TitleLayer", AnchorPreset::Stretch, {}, {});
    engine::GameObject& upgradesRoot = b.Upgrades();
    built.checkpointPanel = &b.Checkpoints();
    // Sets options through its reference parameter, and the title and the Escape list below both
    // rely on it.
    built.optionsScreen = &b.OptionsScreen(options, audio);
    b.Currency();
    {
        // The title needs the options component its button opens.
        Builder t{scene, data, menu, titleRoot, {}, nullptr, nullptr};
        // This second Builder has a sound list of its own that nobody reads. Title() adds no
        // source, so nothing is lost, but a source made there would not reach the audio
        // controller.
        built.titleScreen = &t.Title(*options);
    }
    built.upgradesScreen = &upgradesRoot;

    engine::GameObject& musicObject = scene.CreateObject("MenuMusic");
    auto& music = musicObject.AddComponent<engine::AudioSource>();
    musicObject.AddComponent<MenuMusic>().source = &music;
    // Music and sounds go on separate lists, so one can be silenced without the other.
    audio.m_MusicEmmiterObjects = {&music};
    // Taken after the screens are built; a source added to b later would not be on the
    // controller's list.
    audio.m_SoundEmmiterObjects = b.sounds;

    auto& escape = canvas.AddComponent<MenuEscape>();
    MainMenu* m = &menu;
    Options* o = options;
    SkillDetailsPanel* details = b.details;
    // Read after Checkpoints(), which sets this field.
    engine::GameObject* confirmation = menu.m_ConfirmationPopUp;
    // Inner panels stand before the ones they cover: reset and about before options, details
    // before upgrades, confirmation before checkpoints. In the reverse order, Escape would close
    // the outer screen while its pop-up was still open. The title is not listed, so Escape does
    // nothing there.
    escape.panels = {
        {options->m_ResetConfirmationPopUp, [o] { o->CloseResetConfirmationPopUp(); }},
        {options->m_AboutScreen, [o] { o->CloseAbout(); }},
        {built.optionsScreen, [o] { o->CloseOptionsScreen(); }},
        {&details->gameObject(), [details] { details->ClosePanel(); }},
        {confirmation,
         [closer = b.confirmationCloser, confirmation] {
             // As its close button: the choice is dropped with it.
             if (closer) {
                 closer->CloseConfirmationPopUp();
             } else {
                 confirmation->SetActive(false);
             }
         }},
        {built.checkpointPanel, [m] { m->CloseMilestonePanel(); }},
        {built.upgradesScreen, [m] { m->CloseStatus(); }},
    };

    BuildLoadingScreen(scene);
    return built;
}

}  // namespace dashfall
