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
#include "platform/sdl/SoftwareRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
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
            SDL_FreeSurface(staging);
        }
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
    }
};

bool Wanted(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The frame through the renderer: SDL scales the texture into the letterbox.
void PresentRendered(Window& w, const PixelBuffer& buf) {
    SDL_UpdateTexture(w.texture, nullptr, buf.Bytes(), buf.Pitch());
    int outW = 1;
    int outH = 1;
    SDL_GetRendererOutputSize(w.renderer, &outW, &outH);
    const Letterbox box = Letterbox::Fit(outW, outH, buf.Width(), buf.Height());
    const SDL_Rect dst{static_cast<int>(box.x), static_cast<int>(box.y),
                       static_cast<int>(box.width), static_cast<int>(box.height)};
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &dst);
    SDL_RenderPresent(w.renderer);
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
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface == nullptr || surface->pixels == nullptr) {
        return false;
    }
    SDL_Surface* into = surface;
    if (!Direct(surface)) {
        if (w.staging == nullptr || w.staging->w != surface->w || w.staging->h != surface->h) {
            if (w.staging) {
                SDL_FreeSurface(w.staging);
            }
            w.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                       SDL_PIXELFORMAT_XRGB8888);
            if (w.staging == nullptr) {
                return false;
            }
        }
        into = w.staging;
    }
    const bool lock = SDL_MUSTLOCK(into);
    if (lock && SDL_LockSurface(into) != 0) {
        return false;
    }
    w.scaler.Draw(buf, TargetOf(into));
    if (lock) {
        SDL_UnlockSurface(into);
    }
    if (into != surface) {
        SDL_BlitSurface(into, nullptr, surface, nullptr);
    }
    return SDL_UpdateWindowSurface(w.window) == 0;
}

// The display's refresh rate, 60 when it does not say.
double RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return static_cast<double>(mode.refresh_rate);
    }
    return 60.0;
}

/// Holds the loop to the display's rate whenever a frame comes back early: with no
/// synchronised present at all, and when one is claimed but did not block.
class Pacer {
public:
    Pacer(double freq, bool synced) : m_Freq(freq), m_Synced(synced) {}
    void SetRate(double hz) { m_Period = static_cast<Uint64>(m_Freq / std::max(1.0, hz)); }

    /// Called once a frame is shown; `last` is when the previous one was. Returns now.
    Uint64 Wait(Uint64 last) {
        Uint64 now = SDL_GetPerformanceCounter();
        if (m_Synced) {
            // A present that blocked took most of a period; only one that came back far
            // sooner is held, up to a period after the previous frame.
            if (now - last < m_Period * 3 / 4) {
                Sleep(last + m_Period - now);
                now = SDL_GetPerformanceCounter();
            }
            return now;
        }
        // Each frame gets a slot one period after the one before, so the rounding of one
        // sleep is made up by the next and the average is the display's rate.
        if (m_Next == 0 || now > m_Next + m_Period) {
            m_Next = now;
        }
        if (now < m_Next) {
            Sleep(m_Next - now);
            now = SDL_GetPerformanceCounter();
        }
        m_Next += m_Period;
        return now;
    }

private:
    void Sleep(Uint64 ticks) const {
        const double ms = static_cast<double>(ticks) * 1000.0 / m_Freq;
        if (ms >= 0.5) {
            SDL_Delay(static_cast<Uint32>(std::lround(ms)));
        }
    }

    double m_Freq;
    bool m_Synced;
    Uint64 m_Period = 0;
    Uint64 m_Next = 0;
};

int StartHeight(int requested) {
    if (requested > 0) {
        return requested;
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) {
        return std::min(1280, usable.h * 88 / 100);
    }
    return 960;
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

}  // namespace

void RequestWindowQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

int RunWindowed(Engine& engine, const WindowOptions& options, const WindowHooks& hooks) {
    // Declared first, so it is restored only after the renderer's thread is joined.
    EmptyComposeTable compose;
    RendererMaker maker;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(
            stderr,
            "dashfall: cannot open a window (%s); run with --headless to play without one\n",
            SDL_GetError());
        return 2;
    }
    StartMarks::Mark("video");
    // SDL falls back to drivers that show nothing (the console, offscreen); unless someone
    // asked for one of those, that is no display for a player.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    const bool asked = wanted != nullptr && wanted[0] != '\0';
    if (!asked && driver != nullptr && std::strcmp(driver, "x11") != 0 &&
        std::strcmp(driver, "wayland") != 0 && std::strcmp(driver, "cocoa") != 0 &&
        std::strcmp(driver, "windows") != 0) {
        std::fprintf(
            stderr,
            "dashfall: no display to open a window on (video driver '%s'); run with --headless\n",
            driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Else SDL opens an OpenGL context just to decide how to back the window's surface;
    // the environment variable of the same name still overrides this.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int exitCode = 0;
    {
        Window w;
        const int height = StartHeight(options.windowHeight);
        const int width = std::max(1, height * Screen::kWidth / Screen::kHeight);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w.window) {
            std::fprintf(
                stderr,
                "dashfall: cannot open a window (%s); run with --headless to play without one\n",
                SDL_GetError());
            exitCode = 2;
        } else {
            // A render driver asked for by name is honoured; by default the frame goes into
            // the window's own pixels, which loads no OpenGL stack.
            const bool surface =
                !Wanted("SDL_RENDER_DRIVER") && SDL_GetWindowSurface(w.window) != nullptr;
            if (!surface) {
                const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
                w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | vsync);
                if (!w.renderer) {
                    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
                }
                if (w.renderer) {
                    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGBA32,
                                                  SDL_TEXTUREACCESS_STREAMING, Screen::kWidth,
                                                  Screen::kHeight);
                }
                if (!w.renderer || !w.texture) {
                    std::fprintf(stderr,
                                 "dashfall: cannot draw into the window (%s); run with --headless "
                                 "to play without one\n",
                                 SDL_GetError());
                    exitCode = 2;
                }
            }
        }
        StartMarks::Mark("window");
        if (exitCode == 0) {
            SDL_RendererInfo info{};
            const bool synced = w.renderer != nullptr &&
                                SDL_GetRendererInfo(w.renderer, &info) == 0 &&
                                (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            SoftwareRenderer& soft = maker.Get();
            compose.Restore();
            SdlInput input;
            FrameTimes times;
            bool showStats = options.showStats;
            bool fullscreen = options.fullscreen;
            bool minimised = false;
            bool running = true;
            std::int64_t frames = 0;
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            Pacer pacer(freq, synced);
            pacer.SetRate(RefreshRate(w.window));
            Uint64 last = SDL_GetPerformanceCounter();
            double delta = 1.0 / 60.0;

            while (running) {
                bool shoot = false;
                int winW = 1;
                int winH = 1;
                SDL_GetWindowSize(w.window, &winW, &winH);
                Letterbox inputBox = Letterbox::Fit(winW, winH, Screen::kWidth, Screen::kHeight);
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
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
                                pacer.SetRate(RefreshRate(w.window));
                            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                                SDL_GetWindowSize(w.window, &winW, &winH);
                                inputBox =
                                    Letterbox::Fit(winW, winH, Screen::kWidth, Screen::kHeight);
                            }
                            break;
                        case SDL_KEYDOWN:
                            if (!e.key.repeat) {
                                if (e.key.keysym.sym == SDLK_F11) {
                                    fullscreen = !fullscreen;
                                    SDL_SetWindowFullscreen(
                                        w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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

                const Uint64 t0 = SDL_GetPerformanceCounter();
                engine.Tick(delta);
                const Uint64 t1 = SDL_GetPerformanceCounter();
                if (frames == 0) {
                    StartMarks::Mark("ticked");
                }
                if (hooks.beforeRender) {
                    hooks.beforeRender();
                }
                soft.Render(engine.ActiveScene(),
                            hooks.settings ? *hooks.settings : RenderSettings{});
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
                const Uint64 t2 = SDL_GetPerformanceCounter();
                times.Add(times.update, static_cast<double>(t1 - t0) / freq);
                times.Add(times.render, static_cast<double>(t2 - t1) / freq);
                if (showStats) {
                    soft.DrawOverlay(StatsLines(times, engine, soft));
                }

                if (frames == 0) {
                    StartMarks::Mark("drawn");
                }
                if (!minimised) {
                    if (w.renderer) {
                        PresentRendered(w, soft.Buffer());
                    } else if (!PresentSurface(w, soft.Buffer())) {
                        // Lost with a resize under way; the next frame asks again.
                        SDL_ClearError();
                    }
                }
                if (frames == 0) {
                    StartMarks::Mark("shown");
                }
                if (hooks.onFrameEnd) {
                    hooks.onFrameEnd();
                }
                ++frames;
                if (options.maxFrames > 0 && frames >= options.maxFrames) {
                    // The last frame is shown: nothing waits for a slot after it.
                    break;
                }

                const Uint64 now = pacer.Wait(last);
                const double real = static_cast<double>(now - last) / freq;
                last = now;
                times.Add(times.frame, real);
                delta = std::clamp(real, 0.0, options.maxDelta);
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    StartMarks::Mark("closed");
    return exitCode;
}

}  // namespace engine
