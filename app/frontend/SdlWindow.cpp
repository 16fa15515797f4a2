#include "app/lib/Frontend.h"

#include "app/lib/SceneCover.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/time/Time.h"
#include "run/BackgroundChanger.h"
#include "screens/UIController.h"

#include <cstdio>
#include <string>
#include <vector>

namespace dashfall {
namespace {

constexpr float kNoticeSeconds = 8.0f;
constexpr std::size_t kNoticeWidth = 44;

// The overlay draws one line per entry: long messages are broken at spaces.
std::vector<std::string> WrapNotices(const std::vector<std::string>& notices) {
    std::vector<std::string> lines;
    for (const std::string& notice : notices) {
        std::string line;
        std::size_t at = 0;
        while (at < notice.size()) {
            std::size_t end = notice.find(' ', at);
            if (end == std::string::npos) {
                end = notice.size();
            }
            const std::string word = notice.substr(at, end - at);
            if (!line.empty() && line.size() + 1 + word.size() > kNoticeWidth) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
            at = end + 1;
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

}  // namespace

int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::function<void()>& beforeFrame) {
    engine::WindowOptions w;
    w.fullscreen = options.fullscreen;
    w.maxFrames = options.maxFrames.value_or(0);
    engine::WindowHooks hooks;
    // A phone game pauses when it loses the foreground.
    hooks.onFocusLost = [] {
        if (UIController::instance) {
            UIController::instance->PauseGame();
        }
    };
    engine::RenderSettings settings;
    hooks.settings = &settings;
    engine::SdlAudioDevice audio(engine::Mixer::Main());
    audio.SetVerbose(options.verbose);
    bool audioTried = false;
    hooks.onFrameEnd = [&beforeFrame, &settings, &audio, &audioTried] {
        // Sound starts once a window shows, so a machine without a display stays quiet.
        if (!audioTried) {
            audioTried = true;
            // The clips are made behind the first screens, after the first frame shows.
            if (audio.Open()) {
                audio.BakeInBackground(engine::AudioSource::Library());
            }
        }
        // Without a device the voices still end on time.
        engine::Mixer::Main().Update(engine::Time::UnscaledDeltaTime());
        // Each boss beaten opens a new stage backdrop.
        settings.backgroundIndex = BackgroundChanger::ShownStage();
        beforeFrame();
    };
    // Asked after the tick, so a frame that changes scene draws the new scene's way.
    hooks.beforeRender = [&engine, &settings] {
        settings.drawBackdrop = !SceneHidesBackdrop(engine.ActiveScene());
    };
    // Notices stay up for the first seconds, over the game.
    const std::vector<std::string> notices = WrapNotices(options.notices);
    hooks.onRender = [&notices](engine::SoftwareRenderer& soft) {
        if (!notices.empty() && engine::Time::RealTime() < kNoticeSeconds) {
            soft.DrawOverlay(notices);
        }
    };
    beforeFrame();
    const int code = engine::RunWindowed(engine, w, hooks);
    audio.Close();
    return code;
}

bool WriteScreenshot(engine::Engine& engine, const std::string& path, std::string& error) {
    engine::RenderSettings settings;
    settings.backgroundIndex = BackgroundChanger::ShownStage();
    return engine::Screenshot::Capture(engine, path, settings, &error);
}

}  // namespace dashfall
