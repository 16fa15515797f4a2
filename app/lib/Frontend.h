#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace dashfall {

struct WindowOptions {
    bool fullscreen = false;
    std::optional<std::int64_t> maxFrames;
    bool verbose = false;
    /// Lines shown over the first seconds of play (reminders that fell due while closed).
    std::vector<std::string> notices;
};

/// Plays in a window until it is closed; returns the exit code (2 without a display).
/// beforeFrame runs before every frame (scripted input, the bot, ad timers).
int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::function<void()>& beforeFrame);

/// Renders the current scene offscreen and writes it as a PNG; on failure says why in
/// `error` and prints nothing.
bool WriteScreenshot(engine::Engine& engine, const std::string& path, std::string& error);

}  // namespace dashfall
