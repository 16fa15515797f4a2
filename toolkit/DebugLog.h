#pragma once

#include <functional>
#include <string_view>

namespace Talbrook {

/// The platform's debug log: diagnostic lines for developers, never shown to the player.
/// Lines go to the standard error stream unless a sink is set (tests read them there).
/// Main thread only.
class DebugLog {
public:
    enum class Level { Info, Error };
    using Sink = std::function<void(Level, std::string_view)>;

    static void Log(std::string_view line) { Write(Level::Info, line); }
    static void LogError(std::string_view line) { Write(Level::Error, line); }

    /// Sends every line to sink instead; an empty sink restores the error stream.
    static void SetSink(Sink sink);

private:
    static void Write(Level level, std::string_view line);
};

}  // namespace Talbrook
