#include "platform/sdl/SdlApp.h"

#include "platform/input/Input.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "tests/client/ClientFixture.h"

#include <SDL2/SDL.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace client_test {
namespace {

constexpr const char* kChildFlag = "DASHFALL_XVFB_CHILD";

/// Remembers what the game saw: frames and the first touch's start.
struct Watcher : Component {
    int updates = 0;
    int began = 0;
    Vector2 beganAt;
    void Update() override {
        ++updates;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            if (Input::GetTouch(i).phase == TouchPhase::Began) {
                ++began;
                beganAt = Input::GetTouch(i).position;
            }
        }
    }
};

class SdlAppTest : public ClientFixture {};

TEST_F(SdlAppTest, WithoutADisplayItSuggestsHeadlessAndReturnsTwo) {
    if (std::getenv(kChildFlag)) {
        GTEST_SKIP() << "runs outside the virtual display";
    }
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no_such_display_driver", 1);
    Load([](Scene& s) { AddCamera(s); });
    testing::internal::CaptureStderr();
    const int code = RunWindowed(engine, WindowOptions{});
    const std::string said = testing::internal::GetCapturedStderr();
    if (old) {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

/// Runs a real window for about 60 frames: in the child started under Xvfb it does the
/// work; otherwise it starts that child (or skips without xvfb-run).
TEST_F(SdlAppTest, RunsAWindowUnderAVirtualDisplay) {
    if (!std::getenv(kChildFlag)) {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        char self[4096] = {};
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(n, 0);
        const std::string cmd = std::string(kChildFlag) +
                                "=1 xvfb-run -a -s '-screen 0 1280x1024x24' '" + self +
                                "' --gtest_filter=SdlAppTest.RunsAWindowUnderAVirtualDisplay";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        return;
    }

    Watcher* watcher = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        AddSprite(s, "player", {0.0f, 0.0f}, 1.0f, Color(0.35f, 0.9f, 1.0f, 1.0f));
        watcher = &s.CreateObject("watcher").AddComponent<Watcher>();
    });
    const std::string shots = ::testing::TempDir() + "/window_shots";
    std::filesystem::remove_all(shots);
    std::filesystem::create_directories(shots);

    WindowOptions options;
    options.windowHeight = 960;  // 540 x 960: half the logical screen
    options.maxFrames = 600;     // a safety net; the test asks to quit at 60
    options.showStats = true;
    options.screenshotDir = shots;
    RenderSettings settings;
    settings.backgroundIndex = 2;
    WindowHooks hooks;
    hooks.settings = &settings;
    int frames = 0;
    int renders = 0;
    // The 2 x 2 frame pixels under the window's centre pixel, averaged as at half size.
    int drawn[3] = {-1, -1, -1};
    int shown[3] = {-2, -2, -2};
    hooks.onRender = [&](SoftwareRenderer& r) {
        ++renders;
        EXPECT_EQ(r.Buffer().Width(), 1080);
        if (renders == 5) {
            const PixelBuffer& b = r.Buffer();
            const std::uint32_t p[4] = {b.At(540, 960), b.At(541, 960), b.At(540, 961),
                                        b.At(541, 961)};
            drawn[0] = (PixelBuffer::R(p[0]) + PixelBuffer::R(p[1]) + PixelBuffer::R(p[2]) +
                        PixelBuffer::R(p[3]) + 2) /
                       4;
            drawn[1] = (PixelBuffer::G(p[0]) + PixelBuffer::G(p[1]) + PixelBuffer::G(p[2]) +
                        PixelBuffer::G(p[3]) + 2) /
                       4;
            drawn[2] = (PixelBuffer::B(p[0]) + PixelBuffer::B(p[1]) + PixelBuffer::B(p[2]) +
                        PixelBuffer::B(p[3]) + 2) /
                       4;
        }
    };
    // SDL starts with an empty compose table of the game's; programs the game starts later
    // (the link opener) must not inherit it.
    unsetenv("XCOMPOSEFILE");
    bool composeLeft = false;
    hooks.onFrameEnd = [&] {
        ++frames;
        composeLeft = composeLeft || std::getenv("XCOMPOSEFILE") != nullptr;
        if (frames == 5) {
            // What the window itself holds: the frame was scaled into its surface.
            SDL_Window* window = SDL_GetWindowFromID(1);
            SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
            if (surface && surface->format->BytesPerPixel == 4) {
                const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                                  static_cast<std::ptrdiff_t>(surface->h / 2) * surface->pitch;
                const std::uint32_t px =
                    reinterpret_cast<const std::uint32_t*>(row)[surface->w / 2];
                Uint8 red = 0;
                Uint8 green = 0;
                Uint8 blue = 0;
                SDL_GetRGB(px, surface->format, &red, &green, &blue);
                shown[0] = red;
                shown[1] = green;
                shown[2] = blue;
            }
        } else if (frames == 20 || frames == 30) {
            // Full screen and back: the window's pixels are made anew each time.
            SDL_Event f11{};
            f11.type = SDL_KEYDOWN;
            f11.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&f11);
        } else if (frames == 10) {
            SDL_Event down{};
            down.type = SDL_MOUSEBUTTONDOWN;
            down.button.button = SDL_BUTTON_LEFT;
            down.button.state = SDL_PRESSED;
            down.button.x = 270;
            down.button.y = 480;
            SDL_PushEvent(&down);
        } else if (frames == 12) {
            SDL_Event up{};
            up.type = SDL_MOUSEBUTTONUP;
            up.button.button = SDL_BUTTON_LEFT;
            up.button.x = 270;
            up.button.y = 480;
            SDL_PushEvent(&up);
            SDL_Event f12{};
            f12.type = SDL_KEYDOWN;
            f12.key.keysym.sym = SDLK_F12;
            SDL_PushEvent(&f12);
        } else if (frames == 60) {
            RequestWindowQuit();
        }
    };
    EXPECT_EQ(RunWindowed(engine, options, hooks), 0);
    EXPECT_FALSE(composeLeft);
    EXPECT_EQ(std::getenv("XCOMPOSEFILE"), nullptr);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
    EXPECT_EQ(renders, frames);
    EXPECT_EQ(watcher->updates, frames);
    EXPECT_EQ(watcher->began, 1);
    // The window is 540 x 960, so its centre is the logical screen's centre.
    EXPECT_NEAR(watcher->beganAt.x, 541.0f, 2.0f);
    EXPECT_NEAR(watcher->beganAt.y, 959.0f, 2.0f);
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shots)) {
        pictures += entry.path().extension() == ".png" ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1);
    if (!std::getenv("SDL_RENDER_DRIVER")) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(shown[c], drawn[c]) << "channel " << c;
        }
    }
}

}  // namespace
}  // namespace client_test
