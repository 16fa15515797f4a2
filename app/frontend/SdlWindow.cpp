#include "app/lib/Frontend.h"

#include <cstdio>

// Filled in when the desktop client's window lands.
namespace dashfall {

int RunWindowed(engine::Engine&, const WindowOptions&, const std::function<void()>&) {
    std::fprintf(stderr, "dashfall: the window is not ready yet; use --headless\n");
    return 2;
}

bool WriteScreenshot(engine::Engine&, const std::string& path) {
    std::fprintf(stderr, "dashfall: no screenshot '%s' yet\n", path.c_str());
    return false;
}

}  // namespace dashfall
