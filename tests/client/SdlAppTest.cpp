#include "platform/sdl/SdlApp.h"

#include "platform/input/Input.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "tests/client/ClientFixture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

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
    int escapes = 0;
    Vector2 beganAt;
    void Update() override {
        ++updates;
        escapes += Input::GetKeyDown(engine::KeyCode::Escape) ? 1 : 0;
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

bool HaveXvfbRun() {
    return std::getenv(kChildFlag) || std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

/// True in the child started under a virtual display, which does the work; in the parent it
/// starts that child, checks how it ended and is false. The server must not reset when its
/// last client leaves: a test that opens one window after another would otherwise connect
/// while it resets, and SDL would fall back to a driver that shows nothing.
bool InVirtualDisplay(const char* test) {
    if (std::getenv(kChildFlag)) {
        return true;
    }
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    EXPECT_GT(n, 0);
    const std::string cmd = std::string(kChildFlag) +
                            "=1 xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' '" + self +
                            "' --gtest_filter=" + test;
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return false;
}

/// Sends an event to the window the way another client (the server, the window manager)
/// would: to whoever selected `mask` on it, or with no mask to the window's maker.
void Send(Display* d, Window w, XEvent e, long mask) {
    e.xany.window = w;
    XSendEvent(d, w, True, mask, &e);
    XSync(d, False);
}

XEvent Button(Display* d, int type, int x, int y) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.button = Button1;
    e.xbutton.x = x;
    e.xbutton.y = y;
    e.xbutton.same_screen = True;
    return e;
}

XEvent Key(Display* d, int type, KeySym key) {
    XEvent e{};
    e.xkey.type = type;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.keycode = XKeysymToKeycode(d, key);
    e.xkey.same_screen = True;
    return e;
}

// A window manager's protocol message (WM_PROTOCOLS) naming `protocol`.
XEvent Protocol(Display* d, const char* protocol, long time, long extra) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, protocol, False));
    e.xclient.data.l[1] = time;
    e.xclient.data.l[2] = extra;
    return e;
}

void Tap(Display* d, Window w, KeySym key) {
    Send(d, w, Key(d, KeyPress, key), KeyPressMask);
    Send(d, w, Key(d, KeyRelease, key), KeyReleaseMask);
}

/// The first frame goes up in a window made through Xlib, which SDL then takes over: what
/// the server and the window manager send that window must still reach the game.
TEST_F(SdlAppTest, TheWindowSdlTakesOverKeepsItsInputAndClosesWhenAsked) {
    if (!HaveXvfbRun()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    if (!InVirtualDisplay("SdlAppTest.TheWindowSdlTakesOverKeepsItsInputAndClosesWhenAsked")) {
        return;
    }
    Watcher* watcher = nullptr;
    Load([&](Scene& s) {
        AddCamera(s);
        watcher = &s.CreateObject("watcher").AddComponent<Watcher>();
    });
    WindowOptions options;
    options.windowHeight = 960;
    options.maxFrames = 300;  // a safety net: the close asked for below ends the run
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    Window xid = 0;
    SDL_Window* window = nullptr;
    int frames = 0;
    bool foreign = false;
    bool wentFull = false;
    bool cameBack = false;
    long pinned = -1;
    bool pong = false;
    WindowHooks hooks;
    hooks.onFrameEnd = [&] {
        ++frames;
        if (frames == 2) {
            window = SDL_GetWindowFromID(1);
            ASSERT_NE(window, nullptr);
            foreign = (SDL_GetWindowFlags(window) & SDL_WINDOW_FOREIGN) != 0;
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
            xid = info.info.x11.window;
            // The pointer comes to the window's centre and presses there, then a key.
            XEvent move{};
            move.xmotion.type = MotionNotify;
            move.xmotion.root = DefaultRootWindow(other);
            move.xmotion.x = 270;
            move.xmotion.y = 480;
            move.xmotion.same_screen = True;
            Send(other, xid, move, PointerMotionMask);
            Send(other, xid, Button(other, ButtonPress, 270, 480), ButtonPressMask);
        } else if (frames == 4) {
            Send(other, xid, Button(other, ButtonRelease, 270, 480), ButtonReleaseMask);
            Send(other, xid, Key(other, KeyPress, XK_Escape), KeyPressMask);
        } else if (frames == 6) {
            Send(other, xid, Key(other, KeyRelease, XK_Escape), KeyReleaseMask);
        } else if (frames == 8) {
            Tap(other, xid, XK_F11);
        } else if (frames == 10) {
            wentFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            Tap(other, xid, XK_F11);
        } else if (frames == 14) {
            cameBack = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
            // Still resizable after full screen and back.
            XSizeHints size{};
            long supplied = 0;
            XGetWMNormalHints(other, xid, &size, &supplied);
            pinned = size.flags & (PMinSize | PMaxSize);
            // The window manager asks whether the game still answers (it would offer to
            // end one that does not).
            XSelectInput(other, DefaultRootWindow(other), SubstructureNotifyMask);
            Send(other, xid, Protocol(other, "_NET_WM_PING", 4321, static_cast<long>(xid)),
                 NoEventMask);
        } else if (frames == 17) {
            XEvent e;
            while (XCheckTypedEvent(other, ClientMessage, &e)) {
                pong = pong || (e.xclient.window == DefaultRootWindow(other) &&
                                e.xclient.data.l[1] == 4321 &&
                                e.xclient.data.l[2] == static_cast<long>(xid));
            }
        } else if (frames == 20) {
            // The window manager's close: a protocol message to the window's maker.
            Send(other, xid, Protocol(other, "WM_DELETE_WINDOW", 0, 0), NoEventMask);
        }
    };
    EXPECT_EQ(RunWindowed(engine, options, hooks), 0);
    XCloseDisplay(other);
    EXPECT_TRUE(foreign);
    EXPECT_EQ(watcher->began, 1);
    EXPECT_NEAR(watcher->beganAt.x, 541.0f, 2.0f);
    EXPECT_NEAR(watcher->beganAt.y, 959.0f, 2.0f);
    EXPECT_EQ(watcher->escapes, 1);
    EXPECT_TRUE(wentFull);
    EXPECT_TRUE(cameBack);
    EXPECT_EQ(pinned, 0);
    EXPECT_TRUE(pong);
    // Closed within a frame or two of the ask, not by the frame limit.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 23);
}

/// Where the first frame cannot go through Xlib the way SDL would show it, SDL makes the
/// window itself, as before.
TEST_F(SdlAppTest, SdlMakesTheWindowWhereTheFirstFrameCannotComeEarly) {
    if (!HaveXvfbRun()) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    if (!InVirtualDisplay("SdlAppTest.SdlMakesTheWindowWhereTheFirstFrameCannotComeEarly")) {
        return;
    }
    struct Case {
        const char* name;
        bool fullscreen;
        const char* variable;
        bool foreign;
    };
    const Case cases[] = {
        {"plain window", false, nullptr, true},
        {"full screen from the start", true, nullptr, false},
        {"a render driver asked for", false, "SDL_RENDER_DRIVER=software", false},
        {"x11 asked for by name", false, "SDL_VIDEODRIVER=x11", true},
    };
    for (const Case& c : cases) {
        Load([](Scene& s) { AddCamera(s); });
        std::string name;
        if (c.variable) {
            const std::string v = c.variable;
            name = v.substr(0, v.find('='));
            setenv(name.c_str(), v.substr(v.find('=') + 1).c_str(), 1);
        }
        WindowOptions options;
        options.windowHeight = 480;
        options.fullscreen = c.fullscreen;
        options.maxFrames = 3;
        int frames = 0;
        bool foreign = !c.foreign;
        WindowHooks hooks;
        hooks.onFrameEnd = [&] {
            if (++frames >= 2) {
                // The one window there is.
                for (Uint32 id = 1; id < 64; ++id) {
                    if (SDL_Window* w = SDL_GetWindowFromID(id)) {
                        foreign = (SDL_GetWindowFlags(w) & SDL_WINDOW_FOREIGN) != 0;
                    }
                }
            }
        };
        EXPECT_EQ(RunWindowed(engine, options, hooks), 0) << c.name;
        EXPECT_EQ(frames, 3) << c.name;
        EXPECT_EQ(foreign, c.foreign) << c.name;
        if (c.variable) {
            unsetenv(name.c_str());
        }
    }
}

}  // namespace
}  // namespace client_test
