#include "app/lib/Frontend.h"

#include <cstdio>

// The build without the desktop client (sanitizer builds, servers) has no window.
namespace dashfall {

int RunWindowed(engine::Engine&, const WindowOptions&, const std::function<void()>&) {
    std::fprintf(stderr, "dashfall: this build has no window; use --headless\n");
    return 2;
}

bool WriteScreenshot(engine::Engine&, const std::string& path, std::string& error) {
    error = "this build cannot draw; no screenshot " + path;
    return false;
}

}  // namespace dashfall
