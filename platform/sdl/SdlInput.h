#pragma once

#include "platform/input/Input.h"
#include "platform/sdl/Letterbox.h"

#include <SDL2/SDL.h>

#include <vector>

namespace engine {

/// Turns SDL's mouse, touch and keyboard events into the engine's raw input. The left mouse
/// button is a finger; each touch-screen finger is one too. Every finger gets the lowest
/// id not in use, so the first finger down (mouse or touch) is finger 0. Positions are
/// logical screen pixels, letterbox undone, origin bottom left.
class SdlInput {
public:
    /// Feeds one event in. windowW and windowH are the window's size in the units of its
    /// mouse events (SDL_GetWindowSize); box is the letterbox in those units. True when the
    /// event was input this class used.
    bool Handle(const SDL_Event& event, InputState& state, const Letterbox& box, int windowW,
                int windowH);
    /// Lets go of every finger where it last was and of every key (the window lost focus).
    void ReleaseAll(InputState& state);
    /// Fingers down now.
    int HeldCount() const { return static_cast<int>(m_Held.size()); }

    /// The game key for an SDL key, or KeyCode::None.
    static KeyCode MapKey(SDL_Keycode key);

private:
    struct Held {
        bool mouse = false;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        int id = 0;
        Vector2 last;
    };
    Held* FindMouse();
    Held* FindFinger(SDL_TouchID touch, SDL_FingerID finger);
    int FreeId() const;
    void Release(InputState& state, std::size_t index, Vector2 at);

    std::vector<Held> m_Held;
    bool m_Keys[static_cast<int>(KeyCode::Count)] = {};
};

}  // namespace engine
