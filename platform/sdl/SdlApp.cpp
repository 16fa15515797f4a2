#include "platform/sdl/SdlApp.h"

#include "platform/camera/Screen.h"
#include "platform/desktop/StartMarks.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/FrameScaler.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SoftwareRenderer.h"
#include "platform/x11/X11Window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

/// Smoothed timings for the frame counter.
struct FrameTimes {
    double frame = 0.0;
    double update = 0.0;
    double render = 0.0;
    void Add(double& slot, double seconds) {
        slot = slot == 0.0 ? seconds : slot * 0.9 + seconds * 0.1;
    }
};

std::vector<std::string> StatsLines(const FrameTimes& t, Engine& engine,
                                    const SoftwareRenderer& r) {
    char line[160];
    std::vector<std::string> out;
    std::snprintf(line, sizeof line, "frame %.2f ms  (%.0f fps)", t.frame * 1000.0,
                  t.frame > 0.0 ? 1.0 / t.frame : 0.0);
    out.emplace_back(line);
    std::snprintf(line, sizeof line, "update %.2f ms  render %.2f ms", t.update * 1000.0,
                  t.render * 1000.0);
    out.emplace_back(line);
    int active = 0;
    int total = 0;
    std::size_t components = 0;
    if (Scene* s = engine.ActiveScene()) {
        for (const auto& o : s->Objects()) {
            ++total;
            active += o->ActiveInHierarchy() ? 1 : 0;
        }
        components = s->ComponentCount();
    }
    std::snprintf(line, sizeof line, "objects %d active / %d  components %zu", active, total,
                  components);
    out.emplace_back(line);
    const RenderStats& rs = r.Stats();
    std::snprintf(line, sizeof line, "sprites %d  particles %d  trails %d  ui %d", rs.sprites,
                  rs.particles, rs.trails, rs.graphics);
    out.emplace_back(line);
    std::snprintf(line, sizeof line, "sprite cache %zu pictures, %.1f MB", rs.spriteCacheCount,
                  static_cast<double>(rs.spriteCacheBytes) / (1024.0 * 1024.0));
    out.emplace_back(line);
    return out;
}

struct Window {
    const SdlCalls* sdl = nullptr;
    SDL_Window* window = nullptr;
    // Set only when the frame goes through an SDL renderer (the user chose a render driver,
    // or the window gave no surface); otherwise it is scaled into the window's surface.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The window's surface when its pixels are not 32-bit: the frame is scaled into this one
    // and SDL converts it.
    SDL_Surface* staging = nullptr;
    FrameScaler scaler;
    ~Window() {
        if (staging) {
            sdl->FreeSurface(staging);
        }
        if (texture) {
            sdl->DestroyTexture(texture);
        }
        if (renderer) {
            sdl->DestroyRenderer(renderer);
        }
        if (window) {
            sdl->DestroyWindow(window);
        }
    }
};

bool Wanted(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The frame through the renderer: SDL scales the texture into the letterbox.
void PresentRendered(Window& w, const PixelBuffer& buf) {
    const SdlCalls& sdl = *w.sdl;
    sdl.UpdateTexture(w.texture, nullptr, buf.Bytes(), buf.Pitch());
    int outW = 1;
    int outH = 1;
    sdl.GetRendererOutputSize(w.renderer, &outW, &outH);
    const Letterbox box = Letterbox::Fit(outW, outH, buf.Width(), buf.Height());
    const SDL_Rect dst{static_cast<int>(box.x), static_cast<int>(box.y),
                       static_cast<int>(box.width), static_cast<int>(box.height)};
    sdl.SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    sdl.RenderClear(w.renderer);
    sdl.RenderCopy(w.renderer, w.texture, nullptr, &dst);
    sdl.RenderPresent(w.renderer);
}

FrameScaler::Target TargetOf(SDL_Surface* s) {
    FrameScaler::Target t;
    t.pixels = static_cast<std::uint32_t*>(s->pixels);
    t.width = s->w;
    t.height = s->h;
    t.pitch = s->pitch / 4;
    t.redShift = s->format->Rshift;
    t.greenShift = s->format->Gshift;
    t.blueShift = s->format->Bshift;
    t.opaque = s->format->Amask;
    return t;
}

bool Direct(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
           s->pitch % 4 == 0;
}

// The frame scaled into the window's own pixels. False when the window has no surface.
bool PresentSurface(Window& w, const PixelBuffer& buf) {
    const SdlCalls& sdl = *w.sdl;
    SDL_Surface* surface = sdl.GetWindowSurface(w.window);
    if (surface == nullptr || surface->pixels == nullptr) {
        return false;
    }
    SDL_Surface* into = surface;
    if (!Direct(surface)) {
        if (w.staging == nullptr || w.staging->w != surface->w || w.staging->h != surface->h) {
            if (w.staging) {
                sdl.FreeSurface(w.staging);
            }
            w.staging = sdl.CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                       SDL_PIXELFORMAT_XRGB8888);
            if (w.staging == nullptr) {
                return false;
            }
        }
        into = w.staging;
    }
    const bool lock = SDL_MUSTLOCK(into);
    if (lock && sdl.LockSurface(into) != 0) {
        return false;
    }
    w.scaler.Draw(buf, TargetOf(into));
    if (lock) {
        sdl.UnlockSurface(into);
    }
    if (into != surface) {
        sdl.UpperBlit(into, nullptr, surface, nullptr);
    }
    return sdl.UpdateWindowSurface(w.window) == 0;
}

// The display's refresh rate, 60 when it does not say.
double RefreshRate(const SdlCalls& sdl, SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = sdl.GetWindowDisplayIndex(window);
    if (display >= 0 && sdl.GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return static_cast<double>(mode.refresh_rate);
    }
    return 60.0;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Holds the loop to the display's rate whenever a frame comes back early: with no
/// synchronised present at all, and when one is claimed but did not block.
class Pacer {
public:
    explicit Pacer(bool synced) : m_Synced(synced) {}
    void SetRate(double hz) {
        m_Period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / std::max(1.0, hz)));
    }

    /// Called once a frame is shown; `last` is when the previous one was. Returns now.
    Clock::time_point Wait(Clock::time_point last) {
        Clock::time_point now = Clock::now();
        if (m_Synced) {
            // A present that blocked took most of a period; only one that came back far
            // sooner is held, up to a period after the previous frame.
            if (now - last < m_Period * 3 / 4) {
                Sleep(last + m_Period - now);
                now = Clock::now();
            }
            return now;
        }
        // Each frame gets a slot one period after the one before, so the rounding of one
        // sleep is made up by the next and the average is the display's rate.
        if (m_Next == Clock::time_point{} || now > m_Next + m_Period) {
            m_Next = now;
        }
        if (now < m_Next) {
            Sleep(m_Next - now);
            now = Clock::now();
        }
        m_Next += m_Period;
        return now;
    }

private:
    static void Sleep(Clock::duration d) {
        const double ms = Seconds(d) * 1000.0;
        if (ms >= 0.5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::lround(ms)));
        }
    }

    bool m_Synced;
    Clock::duration m_Period{};
    Clock::time_point m_Next{};
};

// Most of the desktop's height, from the usable height of its first display (0: unknown).
int StartHeight(int requested, int usable) {
    if (requested > 0) {
        return requested;
    }
    if (usable > 200) {
        return std::min(1280, usable * 88 / 100);
    }
    return 960;
}

int WidthFor(int height) {
    return std::max(1, height * Screen::kWidth / Screen::kHeight);
}

/// SDL's X input method for typed text reads and parses the locale's whole compose table
/// as SDL starts (thousands of lines, about a third of SDL's set-up); the game reads no typed
/// text, so the table is an empty file meanwhile. The variable is set before any other
/// thread starts and cleared once they are joined (the environment is not safe to change
/// while another thread reads it), so programs started later (the link opener) never see it.
class EmptyComposeTable {
public:
    // One the user chose is theirs to keep.
    EmptyComposeTable() : m_Set(std::getenv("XCOMPOSEFILE") == nullptr) {
        if (m_Set) {
            setenv("XCOMPOSEFILE", "/dev/null", 1);
        }
    }
    ~EmptyComposeTable() { Restore(); }
    EmptyComposeTable(const EmptyComposeTable&) = delete;
    EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

    void Restore() {
        if (m_Set) {
            unsetenv("XCOMPOSEFILE");
            m_Set = false;
        }
    }

private:
    bool m_Set;
};

/// The software renderer, made on a thread of its own while SDL sets up and waits on the
/// display server: touching its 8 MB frame and starting its fonts need nothing from SDL's
/// video, and the first frame is shown that much sooner.
class RendererMaker {
public:
    RendererMaker()
        : m_Thread([this] {
              try {
                  m_Renderer = std::make_unique<SoftwareRenderer>();
              } catch (...) {
                  m_Failure = std::current_exception();
              }
          }) {}
    ~RendererMaker() { Wait(); }
    RendererMaker(const RendererMaker&) = delete;
    RendererMaker& operator=(const RendererMaker&) = delete;

    SoftwareRenderer& Get() {
        Wait();
        if (m_Failure) {
            std::rethrow_exception(m_Failure);
        }
        return *m_Renderer;
    }

private:
    void Wait() {
        if (m_Thread.joinable()) {
            m_Thread.join();
        }
    }

    std::unique_ptr<SoftwareRenderer> m_Renderer;
    std::exception_ptr m_Failure;
    std::thread m_Thread;
};

std::atomic<bool> g_QuitAsked{false};

/// The first frame can go straight through Xlib when SDL would use X anyway and draw
/// into the window's own pixels, and the window starts as a plain window.
bool EarlyWindowWanted(const WindowOptions& options) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool x11 = driver == nullptr || driver[0] == '\0' || std::strcmp(driver, "x11") == 0;
    return x11 && !options.fullscreen && !Wanted("SDL_RENDER_DRIVER") &&
           !Wanted("SDL_VIDEO_X11_VISUALID") && Wanted("DISPLAY");
}

void SayNoWindow(const char* why) {
    std::fprintf(stderr,
                 "dashfall: cannot open a window (%s); run with --headless to play without one\n",
                 why);
}

/// SDL takes the window over: input and window events go to its connection from now on.
/// False (and nothing is left of SDL's side) when it cannot.
bool TakeOver(const SdlCalls& sdl, X11Window& early, Window& w) {
    // SDL takes an X window's id in a pointer.
    w.window = sdl.CreateWindowFrom(
        reinterpret_cast<const void*>(early.Id()));  // NOLINT(performance-no-int-to-ptr)
    if (w.window == nullptr) {
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl.GetWindowWMInfo(w.window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        sdl.DestroyWindow(w.window);
        w.window = nullptr;
        return false;
    }
    early.HandOver(info.info.x11.display);
    return true;
}

}  // namespace

void RequestWindowQuit() {
    g_QuitAsked.store(true);
}

int RunWindowed(Engine& engine, const WindowOptions& options, const WindowHooks& hooks) {
    g_QuitAsked.store(false);
    // Declared first, so it is restored only after the renderer's thread is joined.
    EmptyComposeTable compose;
    RendererMaker maker;

    // The window, and with it the first frame, through Xlib while SDL is not loaded yet.
    std::unique_ptr<X11Window> early = EarlyWindowWanted(options) ? X11Window::Connect() : nullptr;
    if (early) {
        StartMarks::Mark("video");
        const int height = StartHeight(options.windowHeight, early->UsableHeight());
        if (early->Create(options.title, WidthFor(height), height)) {
            StartMarks::Mark("window");
        } else {
            early.reset();
        }
    }

    FrameTimes times;
    bool showStats = options.showStats;
    std::int64_t frames = 0;
    double delta = 1.0 / 60.0;
    // Ticks and draws one frame (not yet shown).
    auto draw = [&](SoftwareRenderer& soft, bool shoot) {
        const Clock::time_point t0 = Clock::now();
        engine.Tick(delta);
        const Clock::time_point t1 = Clock::now();
        if (frames == 0) {
            StartMarks::Mark("ticked");
        }
        if (hooks.beforeRender) {
            hooks.beforeRender();
        }
        soft.Render(engine.ActiveScene(), hooks.settings ? *hooks.settings : RenderSettings{});
        if (hooks.onRender) {
            hooks.onRender(soft);
        }
        if (shoot) {
            const std::string path = Screenshot::TimestampedPath(options.screenshotDir);
            std::string error;
            if (PngWriter::Write(path, soft.Buffer(), &error)) {
                std::printf("screenshot saved: %s\n", path.c_str());
            } else {
                std::fprintf(stderr, "screenshot not saved: %s\n", error.c_str());
            }
        }
        const Clock::time_point t2 = Clock::now();
        times.Add(times.update, Seconds(t1 - t0));
        times.Add(times.render, Seconds(t2 - t1));
        if (showStats) {
            soft.DrawOverlay(StatsLines(times, engine, soft));
        }
        if (frames == 0) {
            StartMarks::Mark("drawn");
        }
    };
    // After a frame is shown; true when it was the last one asked for.
    auto finish = [&] {
        if (hooks.onFrameEnd) {
            hooks.onFrameEnd();
        }
        ++frames;
        return options.maxFrames > 0 && frames >= options.maxFrames;
    };

    Clock::time_point last = Clock::now();
    bool earlyShown = false;
    if (early) {
        SoftwareRenderer& soft = maker.Get();
        draw(soft, false);
        earlyShown = early->Show(soft.Buffer());
        if (!earlyShown) {
            early.reset();
        }
    }
    if (earlyShown) {
        StartMarks::Mark("shown");
        last = Clock::now();
        // A single frame asked for ends here, SDL never loaded for the window.
        if (options.maxFrames == 1) {
            compose.Restore();
            finish();
            early.reset();
            StartMarks::Mark("closed");
            return 0;
        }
    }

    const SdlCalls* sdl = SdlLibrary::Sdl();
    if (sdl == nullptr) {
        SayNoWindow(SdlLibrary::Error().c_str());
        return 2;
    }
    if (sdl->InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        SayNoWindow(sdl->GetError());
        return 2;
    }
    if (!early) {
        StartMarks::Mark("video");
    }
    // SDL falls back to drivers that show nothing (the console, offscreen); unless someone
    // asked for one of those, that is no display for a player.
    const char* driver = sdl->GetCurrentVideoDriver();
    const bool asked = Wanted("SDL_VIDEODRIVER");
    if (!asked && driver != nullptr && std::strcmp(driver, "x11") != 0 &&
        std::strcmp(driver, "wayland") != 0 && std::strcmp(driver, "cocoa") != 0 &&
        std::strcmp(driver, "windows") != 0) {
        std::fprintf(
            stderr,
            "dashfall: no display to open a window on (video driver '%s'); run with --headless\n",
            driver);
        sdl->QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 2;
    }
    sdl->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    sdl->SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    sdl->SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Else SDL opens an OpenGL context just to decide how to back the window's surface;
    // the environment variable of the same name still overrides this.
    sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int exitCode = 0;
    {
        Window w;
        w.sdl = sdl;
        if (early && !TakeOver(*sdl, *early, w)) {
            // SDL makes a window of its own instead.
            early.reset();
        }
        if (early) {
            StartMarks::Mark("taken");
        } else {
            SDL_Rect usable{};
            const int height = StartHeight(
                options.windowHeight, sdl->GetDisplayUsableBounds(0, &usable) == 0 ? usable.h : 0);
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (options.fullscreen) {
                flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            }
            w.window = sdl->CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, WidthFor(height), height, flags);
        }
        if (!w.window) {
            SayNoWindow(sdl->GetError());
            exitCode = 2;
        } else {
            // A render driver asked for by name is honoured; by default the frame goes into
            // the window's own pixels, which loads no OpenGL stack.
            const bool surface =
                !Wanted("SDL_RENDER_DRIVER") && sdl->GetWindowSurface(w.window) != nullptr;
            if (!surface) {
                const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
                w.renderer = sdl->CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | vsync);
                if (!w.renderer) {
                    w.renderer = sdl->CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
                }
                if (w.renderer) {
                    w.texture = sdl->CreateTexture(w.renderer, SDL_PIXELFORMAT_RGBA32,
                                                   SDL_TEXTUREACCESS_STREAMING, Screen::kWidth,
                                                   Screen::kHeight);
                }
                if (!w.renderer || !w.texture) {
                    std::fprintf(stderr,
                                 "dashfall: cannot draw into the window (%s); run with --headless "
                                 "to play without one\n",
                                 sdl->GetError());
                    exitCode = 2;
                }
            }
        }
        if (!early) {
            StartMarks::Mark("window");
        }
        if (exitCode == 0) {
            SDL_RendererInfo info{};
            const bool synced = w.renderer != nullptr &&
                                sdl->GetRendererInfo(w.renderer, &info) == 0 &&
                                (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            SoftwareRenderer& soft = maker.Get();
            compose.Restore();
            SdlInput input;
            bool fullscreen = options.fullscreen;
            bool minimised = false;
            bool running = true;
            Pacer pacer(synced);
            pacer.SetRate(RefreshRate(*sdl, w.window));
            // Waits for the next frame's slot; the time since the last one is its step.
            auto pace = [&] {
                const Clock::time_point now = pacer.Wait(last);
                const double real = Seconds(now - last);
                last = now;
                times.Add(times.frame, real);
                delta = std::clamp(real, 0.0, options.maxDelta);
            };
            if (earlyShown) {
                // The first frame is already up: its end, then on to the second.
                running = !finish();
                if (running) {
                    pace();
                }
            } else {
                last = Clock::now();
            }

            while (running) {
                bool shoot = false;
                int winW = 1;
                int winH = 1;
                sdl->GetWindowSize(w.window, &winW, &winH);
                Letterbox inputBox = Letterbox::Fit(winW, winH, Screen::kWidth, Screen::kHeight);
                // The window manager's messages to the window's maker (closing it among them).
                if (early && early->Pump()) {
                    running = false;
                }
                if (g_QuitAsked.exchange(false)) {
                    running = false;
                }
                SDL_Event e;
                while (sdl->PollEvent(&e)) {
                    switch (e.type) {
                        case SDL_QUIT:
                            running = false;
                            break;
                        case SDL_WINDOWEVENT:
                            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                                input.ReleaseAll(engine.InputRaw());
                                if (hooks.onFocusLost) {
                                    hooks.onFocusLost();
                                }
                            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                                if (hooks.onFocusGained) {
                                    hooks.onFocusGained();
                                }
                            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                                minimised = true;
                            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                       e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                       e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                                minimised = false;
                            } else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                                pacer.SetRate(RefreshRate(*sdl, w.window));
                            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                                sdl->GetWindowSize(w.window, &winW, &winH);
                                inputBox =
                                    Letterbox::Fit(winW, winH, Screen::kWidth, Screen::kHeight);
                            }
                            break;
                        case SDL_KEYDOWN:
                            if (!e.key.repeat) {
                                if (e.key.keysym.sym == SDLK_F11) {
                                    fullscreen = !fullscreen;
                                    sdl->SetWindowFullscreen(
                                        w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                                    if (early && !fullscreen) {
                                        early->AllowResizing();
                                    }
                                } else if (e.key.keysym.sym == SDLK_F12) {
                                    shoot = true;
                                } else if (e.key.keysym.sym == SDLK_F3) {
                                    showStats = !showStats;
                                }
                            }
                            input.Handle(e, engine.InputRaw(), inputBox, winW, winH);
                            break;
                        default:
                            input.Handle(e, engine.InputRaw(), inputBox, winW, winH);
                            break;
                    }
                }
                if (!running) {
                    break;
                }

                draw(soft, shoot);
                if (!minimised) {
                    if (w.renderer) {
                        PresentRendered(w, soft.Buffer());
                    } else if (!PresentSurface(w, soft.Buffer())) {
                        // Lost with a resize under way; the next frame asks again.
                        sdl->ClearError();
                    }
                }
                if (frames == 0) {
                    StartMarks::Mark("shown");
                } else if (frames == 1) {
                    StartMarks::Mark("second");
                }
                if (finish()) {
                    // The last frame is shown: nothing waits for a slot after it.
                    break;
                }
                pace();
            }
        }
    }
    // The window is SDL's to let go of first; the X window (if it was ours) after.
    early.reset();
    sdl->QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    StartMarks::Mark("closed");
    return exitCode;
}

}  // namespace engine
