/*
 * Translates SDL mouse, touch and keyboard events into calls on InputState. Handle dispatches on
 * the event type and works from m_Held, the list of pointers now down: a press adds an entry and
 * calls FingerDown, motion calls FingerMove with that entry's id, and letting go runs through
 * Release, which calls FingerUp. Keys bypass that list and are mirrored in m_Keys. ReleaseAll
 * undoes whatever the two records still show as down, so a press has to be recorded there as well
 * as reported.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>

namespace engine {

// Two SDL keys may share one KeyCode, and with it one slot in m_Keys: both Enter keys give Return.
// The switch is on the keycode, so letters follow the keyboard layout and not the key's place.
KeyCode SdlInput::MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_a:
            return KeyCode::A;
        case SDLK_d:
            return KeyCode::D;
        case SDLK_s:
            return KeyCode::S;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

// The pointer goes into m_Held and holds only until the next push_back or erase. Handle adds a
// mouse entry only when this returns null, so there is at most one.
SdlInput::Held* SdlInput::FindMouse() {
    for (Held& h : m_Held) {
        if (h.mouse) {
            return &h;
        }
    }
    return nullptr;
}

SdlInput::Held* SdlInput::FindFinger(SDL_TouchID touch, SDL_FingerID finger) {
    for (Held& h : m_Held) {
        // Mouse entries keep touch and finger at 0, which a real finger could also have, so they
        // are ruled out first.
        if (!h.mouse && h.touch == touch && h.finger == finger) {
            return &h;
        }
    }
    return nullptr;
}

int SdlInput::FreeId() const {
    // Ends after at most one more try than there are entries. With 0, 1 and 2 held and 1 let go,
    // the next press gets 1 again.
    for (int id = 0;; ++id) {
        const bool used =
            std::any_of(m_Held.begin(), m_Held.end(), [&](const Held& h) { return h.id == id; });
        if (!used) {
            return id;
        }
    }
}

void SdlInput::Release(InputState& state, std::size_t index, Vector2 at) {
    // The id must be read before the erase. Later entries then move down by one, so a loop over
    // m_Held must not go on with its old index.
    state.FingerUp(m_Held[index].id, at);
    m_Held.erase(m_Held.begin() + static_cast<std::ptrdiff_t>(index));
}

bool SdlInput::Handle(const SDL_Event& e, InputState& state, const Letterbox& box, int windowW,
                      int windowH) {
    auto mousePos = [&](int x, int y) {
        // Half a pixel is added to aim at the pixel's centre: x 10 becomes 10.5.
        return box.ToLogical({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    };
    auto fingerPos = [&](float nx, float ny) {
        // SDL gives finger positions as fractions of the window: 0.25 in a window 800 wide is 200.
        return box.ToLogical({nx * static_cast<float>(windowW), ny * static_cast<float>(windowH)});
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // Touches also arrive as mouse events; the finger events already tell them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            const Vector2 p = mousePos(e.button.x, e.button.y);
            state.SetPointer(p);
            // A second press with no release between them moves the finger already down, so one
            // FingerDown still pairs with one FingerUp.
            if (Held* h = FindMouse()) {
                h->last = p;
                state.FingerMove(h->id, p);
                return true;
            }
            Held h;
            h.mouse = true;
            // The id is picked before the entry is stored; otherwise its own default id of 0 would
            // count as taken.
            h.id = FreeId();
            h.last = p;
            m_Held.push_back(h);
            state.FingerDown(h.id, p);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                return false;
            }
            const Vector2 p = mousePos(e.motion.x, e.motion.y);
            // The pointer follows the mouse even with no button down; only a held button also
            // moves a finger.
            state.SetPointer(p);
            if (Held* h = FindMouse()) {
                h->last = p;
                state.FingerMove(h->id, p);
            }
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                return false;
            }
            const Vector2 p = mousePos(e.button.x, e.button.y);
            state.SetPointer(p);
            for (std::size_t i = 0; i < m_Held.size(); ++i) {
                if (m_Held[i].mouse) {
                    Release(state, i, p);
                    break;
                }
            }
            return true;
        }
        case SDL_FINGERDOWN: {
            const Vector2 p = fingerPos(e.tfinger.x, e.tfinger.y);
            state.SetPointer(p);
            if (Held* h = FindFinger(e.tfinger.touchId, e.tfinger.fingerId)) {
                h->last = p;
                state.FingerMove(h->id, p);
                return true;
            }
            Held h;
            h.touch = e.tfinger.touchId;
            h.finger = e.tfinger.fingerId;
            h.id = FreeId();
            h.last = p;
            m_Held.push_back(h);
            state.FingerDown(h.id, p);
            return true;
        }
        case SDL_FINGERMOTION: {
            const Vector2 p = fingerPos(e.tfinger.x, e.tfinger.y);
            // Motion of a finger not in the list, as after ReleaseAll, is still reported as used
            // but moves nothing.
            if (Held* h = FindFinger(e.tfinger.touchId, e.tfinger.fingerId)) {
                state.SetPointer(p);
                h->last = p;
                state.FingerMove(h->id, p);
            }
            return true;
        }
        case SDL_FINGERUP: {
            const Vector2 p = fingerPos(e.tfinger.x, e.tfinger.y);
            for (std::size_t i = 0; i < m_Held.size(); ++i) {
                if (!m_Held[i].mouse && m_Held[i].touch == e.tfinger.touchId &&
                    m_Held[i].finger == e.tfinger.fingerId) {
                    state.SetPointer(p);
                    Release(state, i, p);
                    break;
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode k = MapKey(e.key.keysym.sym);
            // Unmapped keys leave here, before m_Keys is indexed.
            if (k == KeyCode::None) {
                return false;
            }
            const bool down = e.type == SDL_KEYDOWN;
            m_Keys[static_cast<int>(k)] = down;
            state.SetKey(k, down);
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::ReleaseAll(InputState& state) {
    while (!m_Held.empty()) {
        // Taking the last entry means the erase shifts nothing. Its position is passed by value,
        // so it outlives the entry.
        Release(state, m_Held.size() - 1, m_Held.back().last);
    }
    for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
        if (m_Keys[k]) {
            m_Keys[k] = false;
            state.SetKey(static_cast<KeyCode>(k), false);
        }
    }
}

}  // namespace engine
