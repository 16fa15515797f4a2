#include "app/lib/Frontend.h"

#include "platform/audio/Mixer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/time/Time.h"
#include "run/BackgroundChanger.h"
#include "screens/UIController.h"

#include <cstdio>

namespace dashfall {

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
    bool audioTried = false;
    hooks.onFrameEnd = [&beforeFrame, &settings, &audio, &audioTried] {
        // Sound starts once a window shows, so a machine without a display stays quiet.
        if (!audioTried) {
            audioTried = true;
            audio.Open();
        }
        // Without a device the voices still end on time.
        engine::Mixer::Main().Update(engine::Time::UnscaledDeltaTime());
        // Each boss beaten opens a new stage backdrop.
        settings.backgroundIndex = BackgroundChanger::ShownStage();
        beforeFrame();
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
