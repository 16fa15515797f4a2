#pragma once

#include "platform/sdl/RenderSettings.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;
class SoftwareRenderer;

/// How the desktop window opens and runs.
struct WindowOptions {
    std::string title = "Dashfall";
    /// Starts covering the desktop (F11 toggles it while running).
    bool fullscreen = false;
    /// Window height in pixels at start; 0 picks most of the desktop's height.
    int windowHeight = 0;
    bool vsync = true;
    /// Stops after this many frames (0: runs until the window is closed).
    std::int64_t maxFrames = 0;
    /// Longest real delta one frame may pass to the engine, in seconds.
    double maxDelta = 0.1;
    /// Shows the frame-counter overlay from the start (F3 toggles it).
    bool showStats = false;
    /// Where F12 writes its pictures.
    std::string screenshotDir = ".";
};

/// What the app can hook into the loop. All are optional.
struct WindowHooks {
    /// The window lost the keyboard focus (the game pauses its run here).
    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;
    /// After each frame has been ticked, before it is drawn (settings that follow the scene).
    std::function<void()> beforeRender;
    /// After each frame has been ticked and drawn, before it is shown; may draw more.
    std::function<void(SoftwareRenderer&)> onRender;
    /// After each frame has been shown.
    std::function<void()> onFrameEnd;
    /// Read every frame (the stage backdrop); null draws the defaults.
    const RenderSettings* settings = nullptr;
};

/// Runs the engine in a resizable desktop window: each frame polls SDL's events into the
/// engine's raw input, ticks the engine with the real delta (clamped to maxDelta), draws
/// the active scene with the software renderer and shows it letterboxed at the window's
/// size. F11 toggles fullscreen, F12 writes a PNG of the screen, F3 the frame counter.
/// Returns 0 when the window is closed or the frame limit is reached, and 2 (after one line
/// on stderr suggesting --headless) when there is no display to open a window on.
int RunWindowed(Engine& engine, const WindowOptions& options, const WindowHooks& hooks = {});

/// Asks a running window loop to stop after the current frame (from any thread).
void RequestWindowQuit();

}  // namespace engine
