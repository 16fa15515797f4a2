/*
 * Builds a demonstration screen for the sound channels, the template pool and the video tiles, and
 * keeps its status texts current. Build creates the scene objects and wires the buttons either to
 * static calls on SampleSounds and the pool or to methods of the ToolkitSample component. That
 * component owns the crate template and the list of lent copies. Update reads the state back from
 * the sound controller and the pool, so the texts show what they report and not what was pressed.
 */
#include "toolkit/Samples/ToolkitSample.h"

#include "platform/audio/ClipNames.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "toolkit/MoreGames/MoreGamesTiles.h"
#include "toolkit/Pool/ObjectPoolSystem.h"

#include <functional>
#include <sstream>

namespace Talbrook::Samples {
namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::GameObject;
using engine::Scene;
using Pool::ObjectPoolSystem;

constexpr Color kBack{0.03f, 0.04f, 0.08f, 1.0f};
constexpr Color kHeading{0.45f, 0.95f, 1.0f, 1.0f};
constexpr Color kText{0.85f, 0.9f, 1.0f, 1.0f};
constexpr Color kPlate{0.12f, 0.2f, 0.4f, 1.0f};

// Returns the new object so that callers can chain the component that gives it its content.
GameObject& Element(Scene& scene, GameObject& parent, const std::string& name, AnchorPreset preset,
                    engine::Vector2 position, engine::Vector2 size) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.AddComponent<engine::UIRect>().Place(preset, position, size);
    return object;
}

// Centred text is the default; the channel status passes MiddleLeft so that its lines share a left
// edge.
engine::Text& Label(Scene& scene, GameObject& parent, const std::string& name,
                    engine::Vector2 position, engine::Vector2 size, const std::string& text,
                    int fontSize, Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    auto& label = Element(scene, parent, name, AnchorPreset::Center, position, size)
                      .AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.bold = true;
    return label;
}

// The plate takes the pointer and carries the listener. The caption is a child stretched over it,
// so it follows the button's size.
void Button(Scene& scene, GameObject& parent, const std::string& name, engine::Vector2 position,
            engine::Vector2 size, const std::string& caption, std::function<void()> fn) {
    GameObject& object = Element(scene, parent, name, AnchorPreset::Center, position, size);
    auto& plate = object.AddComponent<engine::Image>();
    plate.color = kPlate;
    plate.sprite = "button";
    plate.raycastTarget = true;
    object.AddComponent<engine::Button>().onClick.AddListener(std::move(fn));
    auto& label = Element(scene, object, name + "Label", AnchorPreset::Stretch, {}, {})
                      .AddComponent<engine::Text>();
    label.text = caption;
    label.fontSize = 30;
    label.color = Color::White();
    label.bold = true;
}

std::string OnOff(bool on) {
    return on ? "on" : "off";
}

}  // namespace

// Whatever is not CALM is reported as DRIVE, so a third piece would need its own case here and in
// the toggles below.
std::string EnumName(SampleMusic music) {
    return music == SampleMusic::CALM ? "CALM" : "DRIVE";
}
std::string EnumName(SampleSound sound) {
    return sound == SampleSound::CLICK ? "CLICK" : "CHIME";
}

void ToolkitSample::PlayOrNext(int channel) {
    // Each press plays the other piece, so a press during a fade shows the refusal.
    const bool calm = SampleSounds::IsMusicPlaying(channel, SampleMusic::CALM).value_or(false);
    // A channel that gives no answer counts as not playing CALM, so the first press starts CALM
    // and the next asks for DRIVE.
    SampleSounds::PlayMusic(channel, calm ? SampleMusic::DRIVE : SampleMusic::CALM);
}

// Chooses the other piece just as PlayOrNext does, but asks for a cross-fade to it.
void ToolkitSample::CrossFade(int channel) {
    const bool calm = SampleSounds::IsMusicPlaying(channel, SampleMusic::CALM).value_or(false);
    SampleSounds::MusicCrossFade(channel, calm ? SampleMusic::DRIVE : SampleMusic::CALM, 2.0f);
}

void ToolkitSample::Lend() {
    GameObject* copy = ObjectPoolSystem::Get(&m_Crate);
    // Get gives null when the queue is empty and there is no active scene to make a copy in.
    if (!copy) {
        return;
    }
    // Lent copies line up on the shelf so a person sees them come and go.
    copy->SetParent(m_Shelf, false);
    if (auto* rect = copy->GetComponent<engine::UIRect>()) {
        // Nine slots, 100 apart: loan 0 sits at -400, loan 8 at 400, and loan 9 is back at -400.
        // The count is of loans made, so returning a copy does not move the others or free its
        // slot.
        rect->Place(AnchorPreset::Center,
                    {-400.0f + static_cast<float>(m_LendCount % 9) * 100.0f, 0.0f}, {80, 80});
    }
    ++m_LendCount;
    m_Lent.push_back(copy);
}

// Gives back the oldest loan first. Put also detaches the copy from the shelf, so nothing has to
// be undone here.
void ToolkitSample::Return() {
    if (m_Lent.empty()) {
        return;
    }
    ObjectPoolSystem::Put(m_Lent.front());
    m_Lent.pop_front();
}

void ToolkitSample::Update() {
    // Each text is checked on its own, since the pointers are filled in by Build after the
    // component has been added.
    if (m_ChannelText) {
        std::ostringstream s;
        for (int channel = 0; channel < 2; ++channel) {
            // The answer has three states: no value shows "unused", false shows "idle" and true
            // shows "playing" with the piece.
            const auto playing = SampleSounds::IsMusicPlaying(channel);
            // The dash stays when the channel has no record or names no current piece.
            std::string piece = "-";
            if (auto* info = SampleSounds::FindMusic(channel)) {
                if (const auto music = info->MusicPlaying()) {
                    piece = EnumName(*music);
                }
            }
            s << "MUSIC " << channel << ": "
              << (playing ? (*playing ? "playing " + piece : std::string("idle")) : "unused")
              << (SampleSounds::HasEffect(channel) ? " (fading)" : "") << "  mute "
              << OnOff(SampleSounds::IsMusicMute(channel)) << "\n";
        }
        SampleSounds* self = SampleSounds::Instance();
        // Asking count first keeps at from being called for a channel with no entry; that case,
        // like a missing controller, shows 0 sources.
        const std::size_t sources =
            self && self->SoundAudioSources.count(1) ? self->SoundAudioSources.at(1).size() : 0;
        s << "SOUND 1: " << sources << " sources  mute " << OnOff(SampleSounds::IsSoundMute(1))
          << "\nGLOBAL MUSIC mute " << OnOff(SampleSounds::IsGlobalMusicMute()) << "  SOUND mute "
          << OnOff(SampleSounds::IsGlobalSoundMute());
        m_ChannelText->text = s.str();
    }
    if (m_PoolText) {
        // Both counts are looked up by the address of m_Crate, the same key that the pool buttons
        // use.
        m_PoolText->text = "QUEUED " + std::to_string(ObjectPoolSystem::QueuedCount(m_Crate)) +
                           "   LENT " + std::to_string(ObjectPoolSystem::ActiveCount(m_Crate));
    }
}

void ToolkitSample::OnDestroy() {
    // The pool's key is the address of this component's own member, so the queued crates are
    // destroyed while that member still exists.
    ObjectPoolSystem::Clear(&m_Crate);
}

// Everything is made in dependency order: the sound controller gets its clip lists first, then the
// canvas and the sample component, then the widgets whose listeners refer to that component.
void ToolkitSample::Build(Scene& scene) {
    engine::GameObject& events = scene.CreateObject("EventSystem");
    events.AddComponent<engine::EventSystem>();
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<engine::Camera>();

    GameObject& sounds = scene.CreateObject("SoundController");
    auto& controller = sounds.AddComponent<SampleSounds>();
    controller.m_Musics = {{SampleMusic::CALM, std::string(engine::ClipNames::kMenuTheme)},
                           {SampleMusic::DRIVE, std::string(engine::ClipNames::kMainTheme)}};
    controller.m_SoundFXs = {{SampleSound::CLICK, std::string(engine::ClipNames::kButtonClick)},
                             {SampleSound::CHIME, std::string(engine::ClipNames::kUnlockSuccess)}};

    GameObject& canvas = scene.CreateObject("ToolkitCanvas");
    canvas.AddComponent<engine::Canvas>();
    Element(scene, canvas, "Backdrop", AnchorPreset::Stretch, {}, {})
        .AddComponent<engine::Image>()
        .color = kBack;
    // Added before the buttons because their listeners capture this reference; it has to stay
    // valid for as long as they can be pressed.
    auto& sample = canvas.AddComponent<ToolkitSample>();

    Label(scene, canvas, "ToolkitTitle", {0, 860}, {1000, 110}, "TOOLKIT", 90, kHeading);

    // Sound channels.
    Label(scene, canvas, "ChannelsCaption", {0, 760}, {1000, 60}, "SOUND CHANNELS", 44, kHeading);
    for (int channel = 0; channel < 2; ++channel) {
        // Channel 0 is placed at 660 and channel 1 at 540. The buttons are 100 high, so 20 remains
        // between the rows.
        const float y = 660.0f - static_cast<float>(channel) * 120.0f;
        const std::string n = std::to_string(channel);
        // The four centres are 260 apart and the buttons 230 wide, which leaves gaps of 30. The
        // listeners copy the channel number, since the loop variable is gone by the time of a
        // press.
        Button(scene, canvas, "PlayMusic" + n, {-390, y}, {230, 100}, "PLAY " + n,
               [&sample, channel] { sample.PlayOrNext(channel); });
        Button(scene, canvas, "FadeMusic" + n, {-130, y}, {230, 100}, "FADE " + n,
               [channel] { SampleSounds::FadeOutMusic(channel, 2.0f); });
        Button(scene, canvas, "CrossFadeMusic" + n, {130, y}, {230, 100}, "CROSS " + n,
               [&sample, channel] { sample.CrossFade(channel); });
        Button(scene, canvas, "MuteMusic" + n, {390, y}, {230, 100}, "MUTE " + n,
               [channel] { SampleSounds::ToggleMusicMute(channel); });
    }
    Button(scene, canvas, "PlaySound1", {-390, 420}, {230, 100}, "CLICK",
           [] { SampleSounds::PlaySound(1, SampleSound::CLICK); });
    Button(scene, canvas, "PlayChime1", {-130, 420}, {230, 100}, "CHIME",
           [] { SampleSounds::PlaySound(1, SampleSound::CHIME); });
    Button(scene, canvas, "MuteSound1", {130, 420}, {230, 100}, "MUTE SFX",
           [] { SampleSounds::ToggleSoundMute(1); });
    Button(scene, canvas, "MuteAllMusic", {390, 420}, {230, 100}, "MUTE ALL",
           [] { SampleSounds::ToggleGlobalMusicMute(); });
    // From here on Update has a text to fill; the label starts out empty.
    sample.m_ChannelText = &Label(scene, canvas, "ChannelStatus", {0, 230}, {1000, 240}, "", 34,
                                  kText, engine::TextAnchor::MiddleLeft);

    // Template pool.
    Label(scene, canvas, "PoolCaption", {0, 60}, {1000, 60}, "TEMPLATE POOL", 44, kHeading);
    sample.m_Crate.name = "Crate";
    // Describes one crate and is meant to run for each copy the pool makes. Lend places the copy
    // again, so the centre position here is only a start.
    sample.m_Crate.build = [](GameObject& root) {
        root.AddComponent<engine::UIRect>().Place(AnchorPreset::Center, {}, {80, 80});
        root.AddComponent<engine::Image>().color = {1.0f, 0.7f, 0.2f, 1.0f};
    };
    Button(scene, canvas, "PoolWarm", {-330, -40}, {300, 100}, "WARM 5",
           [&sample] { ObjectPoolSystem::Warm(sample.m_Crate, 5); });
    Button(scene, canvas, "PoolGet", {0, -40}, {300, 100}, "LEND", [&sample] { sample.Lend(); });
    Button(scene, canvas, "PoolPut", {330, -40}, {300, 100}, "RETURN",
           [&sample] { sample.Return(); });
    sample.m_PoolText = &Label(scene, canvas, "PoolStatus", {0, -140}, {1000, 60}, "", 40, kText);
    // The outermost crates are centred at -400 and 400 and are 80 wide, so they reach 440 and stay
    // within the shelf's half width of 500.
    sample.m_Shelf =
        &Element(scene, canvas, "PoolShelf", AnchorPreset::Center, {0, -240}, {1000, 100});

    // Cross-promotion tiles.
    Label(scene, canvas, "TilesCaption", {0, -380}, {1000, 60}, "VIDEO TILES", 44, kHeading);
    // The returned tiles are not kept: they are children of the canvas, and each finds its own
    // entry when it is enabled.
    MoreGames::BuildMoreGamesTiles(scene, canvas, "SampleTile", 3, {0, -540}, {300, 170}, 40);
}

}  // namespace Talbrook::Samples
