#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <SDL2/SDL_ttf.h>

#include <string>

namespace engine {

// The calls the game makes into SDL2 and SDL_ttf, by their names without the prefix.
// clang-format off
#define DASHFALL_SDL_CALLS(X) \
    X(InitSubSystem) \
    X(QuitSubSystem) \
    X(GetError) \
    X(ClearError) \
    X(SetHint) \
    X(GetCurrentVideoDriver) \
    X(CreateWindow) \
    X(CreateWindowFrom) \
    X(DestroyWindow) \
    X(GetWindowWMInfo) \
    X(GetWindowSurface) \
    X(UpdateWindowSurface) \
    X(GetWindowSize) \
    X(SetWindowFullscreen) \
    X(GetWindowDisplayIndex) \
    X(GetCurrentDisplayMode) \
    X(GetDisplayUsableBounds) \
    X(CreateRenderer) \
    X(DestroyRenderer) \
    X(GetRendererInfo) \
    X(GetRendererOutputSize) \
    X(SetRenderDrawColor) \
    X(RenderClear) \
    X(RenderCopy) \
    X(RenderPresent) \
    X(CreateTexture) \
    X(DestroyTexture) \
    X(UpdateTexture) \
    X(CreateRGBSurfaceWithFormat) \
    X(FreeSurface) \
    X(LockSurface) \
    X(UnlockSurface) \
    X(UpperBlit) \
    X(ConvertSurfaceFormat) \
    X(PollEvent) \
    X(OpenAudioDevice) \
    X(CloseAudioDevice) \
    X(PauseAudioDevice)
#define DASHFALL_TTF_CALLS(X) \
    X(Init) \
    X(Quit) \
    X(OpenFont) \
    X(CloseFont) \
    X(SetFontHinting) \
    X(FontLineSkip) \
    X(SizeUTF8) \
    X(RenderUTF8_Blended)
// clang-format on

struct SdlCalls {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a member name
#define DASHFALL_SDL_SLOT(name) decltype(&SDL_##name) name = nullptr;
    DASHFALL_SDL_CALLS(DASHFALL_SDL_SLOT)
#undef DASHFALL_SDL_SLOT
};

struct TtfCalls {
// NOLINTNEXTLINE(bugprone-macro-parentheses): a member name
#define DASHFALL_TTF_SLOT(name) decltype(&TTF_##name) name = nullptr;
    DASHFALL_TTF_CALLS(DASHFALL_TTF_SLOT)
#undef DASHFALL_TTF_SLOT
};

/// SDL2 and SDL_ttf are loaded when first asked for, not with the program: a headless run
/// never maps them, and a window shows its first frame before they are (their dependency
/// trees, sound servers and all, take longer to map than the game takes to start).
/// Loading is done once and is safe from any thread.
class SdlLibrary {
public:
    /// SDL2's calls, or null when the library cannot be loaded (Error() says why).
    static const SdlCalls* Sdl();
    /// SDL_ttf's calls (which loads SDL2 too), or null (TtfError() says why).
    static const TtfCalls* Ttf();
    /// Whether SDL2 is loaded already (nothing is loaded to find out).
    static bool SdlLoaded();
    /// A looked-up symbol of SDL2 or of a library it brought (null when there is none).
    static void* SdlSymbol(const char* name);

    /// Names the library and why it did not load; empty when it did.
    static const std::string& Error();
    static const std::string& TtfError();
};

}  // namespace engine
