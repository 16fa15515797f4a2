/*
 * Renders a scene into a pixel buffer and hands that buffer to the PNG writer, whose result is
 * passed straight back. Choosing a file name is a separate step left to the caller.
 */
#include "platform/sdl/Screenshot.h"

#include "platform/engine/Engine.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SoftwareRenderer.h"

#include <ctime>
#include <filesystem>

namespace engine {

bool Screenshot::Capture(Engine& engine, const std::string& path, const RenderSettings& settings,
                         std::string* error) {
    // Lives for this one picture, so whatever it caches is built anew on each call.
    SoftwareRenderer renderer;
    return Capture(renderer, engine.ActiveScene(), path, settings, error);
}

bool Screenshot::Capture(SoftwareRenderer& renderer, Scene* scene, const std::string& path,
                         const RenderSettings& settings, std::string* error) {
    renderer.Render(scene, settings);
    return PngWriter::Write(path, renderer.Buffer(), error);
}

std::string Screenshot::TimestampedPath(const std::string& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base =
        std::filesystem::path(dir) / (std::string("dashfall-") + stamp);
    std::filesystem::path candidate = base;
    candidate += ".png";
    for (int n = 2; std::filesystem::exists(candidate) && n < 1000; ++n) {
        // Starts again from the bare name, so the suffixes replace each other instead of piling
        // up.
        candidate = base;
        candidate += "-" + std::to_string(n) + ".png";
    }
    return candidate.string();
}

}  // namespace engine
