#pragma once

#include "platform/sdl/RenderSettings.h"

#include <string>

namespace engine {

class Engine;
class Scene;
class SoftwareRenderer;

/// Pictures of the screen as PNG files, drawn by the software renderer: no display needed
/// (the end of a headless run writes one with `--screenshot FILE`).
class Screenshot {
public:
    /// Draws the engine's active scene and writes it to path. False, with the reason in
    /// *error, when the file cannot be written.
    static bool Capture(Engine& engine, const std::string& path,
                        const RenderSettings& settings = {}, std::string* error = nullptr);
    /// The same with a renderer the caller keeps (its caches carry over).
    static bool Capture(SoftwareRenderer& renderer, Scene* scene, const std::string& path,
                        const RenderSettings& settings = {}, std::string* error = nullptr);
    /// "dashfall-YYYYMMDD-HHMMSS.png" in dir (local time), with "-2", "-3"... added when a
    /// file of that name is already there.
    static std::string TimestampedPath(const std::string& dir = ".");
};

}  // namespace engine
