// The browser build's entry points: the page's script boots the game, feeds it touches and
// frames, and pulls sound and pictures from it. Mirrors the desktop's Application, with the
// browser's services in place of files, SQLite and threads.

#include "app/lib/Bot.h"
#include "app/lib/InputScript.h"
#include "app/lib/Snapshot.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBaker.h"
#include "platform/audio/ClipStreamer.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/camera/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/sdl/Letterbox.h"
#include "platform/services/Services.h"
#include "platform/time/Time.h"
#include "platform/ui/UIRect.h"
#include "platform/web/ConsoleAnalytics.h"
#include "platform/web/WebBridge.h"
#include "platform/web/WebClock.h"
#include "platform/web/WebLinkOpener.h"
#include "platform/web/WebNotifications.h"
#include "platform/web/WebRenderer.h"
#include "platform/web/WebRewardedVideo.h"
#include "platform/web/WebStore.h"
#include "run/GameData.h"
#include "run/SceneList.h"
#include "run/SpawnController.h"
#include "screens/UIController.h"
#include "toolkit/DebugLog.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Everything one page session holds, in the order it is built.
struct WebGame {
    explicit WebGame(bool persistent)
        : store(persistent),
          analytics([] { return static_cast<long long>(engine::Time::FrameCount()); }) {}

    engine::WebStore store;
    engine::WebClock clock;
    engine::ConsoleAnalytics analytics;
    engine::WebAdvertising ads;
    engine::WebNotifications reminders;
    engine::WebLinkOpener links;
    std::optional<dashfall::GameData> data;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<dashfall::InputFeed> feed;
    dashfall::Bot bot;
    bool autoplay = false;
    bool draw = true;
    bool awake = false;
    engine::Letterbox box =
        engine::Letterbox::Fit(1, 1, engine::Screen::kWidth, engine::Screen::kHeight);
    engine::WebRenderer renderer;
    std::string dump;
    std::vector<float> mix;
    // The page has no threads: clips are made one per frame, behind the first screens,
    // and the music a block per frame at most, ahead of where it plays.
    engine::ClipBaker baker;
    engine::ClipStreamer streamer{engine::Mixer::Main()};
};

std::unique_ptr<WebGame> g_Game;

void WritePreset(engine::KeyValueStore& store, const std::string& key,
                 const nlohmann::json& value) {
    if (value.is_number_integer()) {
        store.SetInt(key, value.get<std::int32_t>());
    } else if (value.is_number()) {
        store.SetFloat(key, value.get<float>());
    } else if (value.is_string()) {
        store.SetString(key, value.get<std::string>());
    }
}

bool InRun() {
    engine::Scene* s = g_Game && g_Game->engine ? g_Game->engine->ActiveScene() : nullptr;
    return s && s->Name() == "run" && engine::Time::TimeScale() > 0.0f;
}

}  // namespace

extern "C" {

/// Starts the game. Options (JSON): seed, persistent (default true), autoplay, scene,
/// presets {key: value}, script (input script text), draw (default true).
/// Returns 0, or 2 with the reason on the console.
EMSCRIPTEN_KEEPALIVE int df_boot(const char* optionsJson) {
    const auto o = nlohmann::json::parse(optionsJson ? optionsJson : "{}", nullptr, false);
    if (!o.is_object()) {
        engine::WebBridge::Warn("dashfall: boot options are not a JSON object");
        return 2;
    }
    auto game = std::make_unique<WebGame>(o.value("persistent", true));
    std::vector<dashfall::InputEvent> script;
    try {
        if (o.contains("script") && o["script"].is_string()) {
            script = dashfall::ParseInputScript("script", o["script"].get<std::string>());
        }
    } catch (const std::exception& e) {
        engine::WebBridge::Warn(std::string("dashfall: input script: ") + e.what());
        return 2;
    }
    dashfall::GameDataLoadResult loaded = dashfall::GameData::Load([](const std::string& rel) {
        return ReadFile(std::string(DASHFALL_DATA_DIR) + "/" + rel);
    });
    if (!loaded.data) {
        engine::WebBridge::Warn("dashfall: " + loaded.error);
        return 2;
    }
    game->data = std::move(loaded.data);

    const auto seed = o.contains("seed") && o["seed"].is_number_unsigned()
                          ? o["seed"].get<std::uint64_t>()
                          : static_cast<std::uint64_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    engine::Services::Install(&game->store, &game->clock, &game->analytics, &game->ads,
                              &game->reminders, &game->links);
    // The game's diagnostic lines go to the console, where developers look.
    Talbrook::DebugLog::SetSink([](Talbrook::DebugLog::Level level, std::string_view line) {
        if (level == Talbrook::DebugLog::Level::Error) {
            engine::WebBridge::Warn(std::string(line));
        } else {
            engine::WebBridge::Debug(std::string(line));
        }
    });
    engine::Synth::AddAll(engine::AudioSource::Library());
    game->baker = engine::ClipBaker(engine::AudioSource::Library());
    dashfall::InstallSceneList(*game->data);
    if (o.contains("presets") && o["presets"].is_object()) {
        for (const auto& [k, v] : o["presets"].items()) {
            WritePreset(game->store, k, v);
        }
    }
    game->autoplay = o.value("autoplay", false);
    game->draw = o.value("draw", true);

    game->engine = std::make_unique<engine::Engine>();
    int first = 0;
    if (const std::string scene = o.value("scene", std::string()); !scene.empty()) {
        first = engine::SceneManager::BuildIndexOf(scene);
        if (first < 0) {
            engine::WebBridge::Warn("dashfall: no scene named '" + scene + "'");
            return 2;
        }
    }
    game->feed = std::make_unique<dashfall::InputFeed>(game->engine->InputRaw());
    game->feed->SetScript(std::move(script));
    g_Game = std::move(game);
    g_Game->engine->LoadFirstScene(first);
    return 0;
}

/// One frame of dt seconds: input, the bot, the engine, the mixer's clock and the picture.
EMSCRIPTEN_KEEPALIVE void df_frame(double dt) {
    if (!g_Game) {
        return;
    }
    WebGame& g = *g_Game;
    const std::int64_t frame = engine::Time::FrameCount() + 1;
    g.feed->SetFrame(frame);
    g.feed->ApplyScript(frame);
    if (g.autoplay) {
        g.bot.Think(*g.feed);
    }
    g.ads.Pump(engine::Time::RealTimeAsDouble());
    g.engine->Tick(dt);
    engine::Mixer::Main().Update(dt);
    if (g.draw) {
        engine::RenderSettings settings;
        settings.backgroundIndex = dashfall::SpawnController::instance
                                       ? dashfall::SpawnController::instance->m_CurrentBossIndex
                                       : 0;
        g.renderer.Render(g.engine->ActiveScene(), settings);
    }
    if (g.streamer.Service(1) == 0) {
        g.baker.BakeNext();
    }
    const bool awake = InRun();
    if (awake != g.awake) {
        g.awake = awake;
        engine::WebBridge::KeepScreenOn(awake);
    }
}

/// The drawing area changed: its size in device pixels.
EMSCRIPTEN_KEEPALIVE void df_resize(int width, int height) {
    if (g_Game) {
        g_Game->box =
            engine::Letterbox::Fit(width, height, engine::Screen::kWidth, engine::Screen::kHeight);
        g_Game->renderer.SetViewport(width, height, g_Game->box);
    }
}

/// A finger (or the mouse as finger 0): phase 0 down, 1 move, 2 up or cancelled; the
/// position in device pixels of the drawing area, fractions kept.
EMSCRIPTEN_KEEPALIVE void df_pointer(int phase, int finger, double x, double y) {
    if (!g_Game) {
        return;
    }
    const engine::Vector2 p = g_Game->box.ToLogical({static_cast<float>(x), static_cast<float>(y)});
    switch (phase) {
        case 0:
            g_Game->feed->FingerDown(finger, p.x, p.y);
            break;
        case 1:
            g_Game->feed->FingerMove(finger, p.x, p.y);
            break;
        default:
            g_Game->feed->FingerUp(finger, p.x, p.y);
            break;
    }
}

/// A key by its input-script name ("escape", "space", ...); unknown names do nothing.
EMSCRIPTEN_KEEPALIVE void df_key(const char* name, int down) {
    if (!g_Game || !name) {
        return;
    }
    const engine::KeyCode key = dashfall::KeyFromName(name);
    if (key != engine::KeyCode::None) {
        g_Game->feed->Key(key, down != 0);
    }
}

/// The page was hidden (0) or shown again (1): a run pauses and everything is saved.
EMSCRIPTEN_KEEPALIVE void df_visibility(int visible) {
    if (!g_Game || visible) {
        return;
    }
    if (dashfall::UIController::instance) {
        dashfall::UIController::instance->PauseGame();
    }
    g_Game->store.Flush();
    if (g_Game->awake) {
        g_Game->awake = false;
        engine::WebBridge::KeepScreenOn(false);
    }
}

/// The player closed the video overlay before its end.
EMSCRIPTEN_KEEPALIVE void df_ad_close() {
    if (g_Game) {
        g_Game->ads.Video().CloseEarly();
    }
}

/// Test hook: asks the shared rewarded video to load, or shows it once loaded. Returns 1
/// when this call showed it.
EMSCRIPTEN_KEEPALIVE int df_video_show() {
    if (!g_Game) {
        return 0;
    }
    engine::WebRewardedVideo& video = g_Game->ads.Video();
    if (!video.IsLoaded()) {
        video.LoadAd({}, "test");
        return 0;
    }
    video.Show();
    return 1;
}

EMSCRIPTEN_KEEPALIVE void df_set_autoplay(int on) {
    if (g_Game) {
        g_Game->autoplay = on != 0;
    }
}

/// The game's dump as JSON text, the same as the desktop's --dump.
EMSCRIPTEN_KEEPALIVE const char* df_dump() {
    if (!g_Game) {
        return "null";
    }
    g_Game->dump = dashfall::MakeSnapshot(*g_Game->engine);
    return g_Game->dump.c_str();
}

/// Where a named interface element is shown, in device pixels of the drawing area:
/// left, top, width, height into out[4]. Returns 0 when no active element has that name.
EMSCRIPTEN_KEEPALIVE int df_element_rect(const char* name, float* out) {
    engine::Scene* scene = g_Game && g_Game->engine ? g_Game->engine->ActiveScene() : nullptr;
    engine::GameObject* go = scene && name ? scene->Find(name) : nullptr;
    const engine::UIRect* rect = go ? go->GetComponent<engine::UIRect>() : nullptr;
    if (!rect || !go->ActiveInHierarchy()) {
        return 0;
    }
    const engine::Rect r = rect->ScreenRect();
    const engine::Letterbox& box = g_Game->box;
    const engine::Vector2 topLeft = box.ToWindow({r.x, r.y + r.height});
    const engine::Vector2 bottomRight = box.ToWindow({r.x + r.width, r.y});
    out[0] = topLeft.x;
    out[1] = topLeft.y;
    out[2] = bottomRight.x - topLeft.x;
    out[3] = bottomRight.y - topLeft.y;
    return 1;
}

/// Mixes the next frames of stereo sound; returns interleaved floats (left, right).
EMSCRIPTEN_KEEPALIVE float* df_mix(int frames) {
    if (!g_Game || frames <= 0) {
        return nullptr;
    }
    g_Game->mix.resize(static_cast<std::size_t>(frames) * 2);
    engine::Mixer::Main().Mix(g_Game->mix.data(), frames);
    return g_Game->mix.data();
}

EMSCRIPTEN_KEEPALIVE void df_audio_active(int on) {
    engine::Mixer::Main().SetDeviceActive(on != 0);
}

EMSCRIPTEN_KEEPALIVE int df_sample_rate() {
    return engine::Mixer::kSampleRate;
}

}  // extern "C"

int main() {
    // The page calls df_boot once its storage and canvas are ready.
    return 0;
}
