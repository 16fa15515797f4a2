/*
 * Turns touches, named presses and named holds from Input into pointer calls and taps on
 * Selectables. Update works only for the instance in s_Current and takes presses first, then
 * holds, then touches. Raw Selectable pointers stay in m_Pointers and m_NamedHolds between frames,
 * so an element that goes away has to be passed to Forget. Listeners run in the middle of these
 * loops and may disable this component, which is why OnDisable and Update coordinate through
 * m_Handling.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"

#include <algorithm>

namespace engine {

void EventSystem::Awake() {}

void EventSystem::OnEnable() {
    // The first one enabled keeps the role. Another enabled meanwhile stays idle, and takes over
    // only if it is enabled again once the role is free.
    if (!s_Current) {
        s_Current = this;
    }
}

EventSystem::~EventSystem() {
    if (s_Current == this) {
        s_Current = nullptr;
    }
}

void EventSystem::OnDisable() {
    for (NamedHold& h : m_NamedHolds) {
        if (h.held) {
            h.held->ReleaseAll();
        }
    }
    m_NamedHolds.clear();
    for (Pointer& p : m_Pointers) {
        if (p.pressed) {
            p.pressed->ReleaseAll();
            p.pressed = nullptr;
        }
    }
    // A listener called from Update may hide this object; the list goes after Update.
    if (!m_Handling) {
        m_Pointers.clear();
    }
    if (s_Current == this) {
        s_Current = nullptr;
    }
}

void EventSystem::OnDestroy() {
    if (s_Current == this) {
        s_Current = nullptr;
    }
}

EventSystem::Pointer* EventSystem::FindPointer(int fingerId) {
    for (Pointer& p : m_Pointers) {
        if (p.fingerId == fingerId) {
            return &p;
        }
    }
    return nullptr;
}

UIRaycastHit EventSystem::Raycast(Vector2 screenPos) const {
    UIRaycastHit hit;
    // Rebuilt on each call, so changes that listeners made earlier in the frame count at once.
    Canvas::GatherDrawOrder(scene(), m_DrawOrder);
    // The list is bottom first, so walking it backwards meets the topmost graphic first. The first
    // raycastable graphic that contains the point ends the search even if no Selectable is found
    // for it, so a plain panel blocks a button beneath it.
    for (auto it = m_DrawOrder.rbegin(); it != m_DrawOrder.rend(); ++it) {
        Graphic* g = *it;
        if (!g->IsRaycastable() || !g->ScreenRect().Contains(screenPos)) {
            continue;
        }
        hit.graphic = g;
        for (const GameObject* o = &g->gameObject(); o; o = o->Parent()) {
            if (Selectable* s = o->GetComponent<Selectable>()) {
                hit.selectable = s;
                break;
            }
        }
        break;
    }
    return hit;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    const int n = Input::TouchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) {
            return Raycast(t.position).graphic != nullptr;
        }
    }
    return false;
}

bool EventSystem::IsPointerOverMouse() const {
    return Raycast(Input::MousePosition()).graphic != nullptr;
}

bool EventSystem::PressByName(const std::string& name) {
    for (const auto& o : scene().Objects()) {
        if (o->IsDestroyed() || o->name != name || !o->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& c : o->Components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            // The first interactable match decides: its Tap result is returned, and later objects
            // of the same name are not tried.
            if (s && s->IsInteractable()) {
                // Return at once: the tap's listeners may add objects to the scene.
                return s->Tap();
            }
        }
    }
    return false;
}

// Entries are nulled and not erased, so a call from a listener does not shift the vectors the
// handlers are working on.
void EventSystem::Forget(const Selectable& element) {
    for (NamedHold& h : m_NamedHolds) {
        if (h.held == &element) {
            h.held = nullptr;
        }
    }
    for (Pointer& p : m_Pointers) {
        if (p.pressed == &element) {
            p.pressed = nullptr;
        }
    }
}

void EventSystem::Release(Pointer& p, bool click) {
    Selectable* s = p.pressed;
    // Cleared before the call, so a listener that disables this object does not get the same
    // element released a second time.
    p.pressed = nullptr;
    if (s) {
        s->PointerUp(click);
    }
}

void EventSystem::HandleNamedPresses() {
    InputState* state = Input::State();
    if (!state || state->ButtonPresses().empty()) {
        return;
    }
    std::vector<std::string> names;
    // Taken out first, so a press that a listener queues does not grow the list this loop walks.
    names.swap(state->ButtonPresses());
    std::vector<std::string> unmatched;
    for (const std::string& name : names) {
        if (!PressByName(name)) {
            unmatched.push_back(name);
        }
    }
    // Whatever no element took stays for the immediate-mode GUI of this frame.
    std::vector<std::string>& left = state->ButtonPresses();
    // Unmatched presses go in front of those queued meanwhile: from A, B, C with only B unmatched
    // and D added by a listener, the list becomes B, D.
    left.insert(left.begin(), unmatched.begin(), unmatched.end());
}

Selectable* EventSystem::FindByName(const std::string& name) const {
    for (const auto& o : scene().Objects()) {
        if (o->IsDestroyed() || o->name != name || !o->ActiveInHierarchy()) {
            continue;
        }
        for (const auto& c : o->Components()) {
            auto* s = dynamic_cast<Selectable*>(c.get());
            if (s && s->IsInteractable()) {
                return s;
            }
        }
    }
    return nullptr;
}

void EventSystem::HandleNamedHolds() {
    InputState* state = Input::State();
    if (!state || state->ButtonHolds().empty()) {
        return;
    }
    std::vector<InputState::ButtonHold> holds;
    holds.swap(state->ButtonHolds());
    for (const InputState::ButtonHold& hold : holds) {
        auto it = std::find_if(m_NamedHolds.begin(), m_NamedHolds.end(),
                               [&](const NamedHold& h) { return h.name == hold.name; });
        if (hold.down) {
            // A second down for a name already listed is ignored. After Forget the entry remains
            // with a null element, so the name can be held again only once its up has arrived.
            Selectable* s = it == m_NamedHolds.end() ? FindByName(hold.name) : nullptr;
            if (s) {
                // Stored before PointerDown, so that Forget or OnDisable, if a listener triggers
                // them, can find the hold.
                m_NamedHolds.push_back(NamedHold{hold.name, s});
                const UIRect* rect = s->gameObject().GetComponent<UIRect>();
                s->PointerDown(rect ? rect->ScreenRect().Center() : Vector2{});
            }
        } else if (it != m_NamedHolds.end()) {
            // The element is copied out and the entry erased before PointerUp, because a listener
            // may clear the list and invalidate the iterator.
            Selectable* s = it->held;
            m_NamedHolds.erase(it);
            // Lifted over the element, as a finger that stayed on it.
            if (s) {
                s->PointerUp(true);
            }
        }
    }
}

void EventSystem::HandleTouches() {
    // An entry still unmarked after the touch loop belongs to a finger that Input no longer
    // reports.
    for (Pointer& p : m_Pointers) {
        p.seen = false;
    }
    const int n = Input::TouchCount();
    // Checked again for each touch, since a listener may disable this object midway.
    for (int i = 0; i < n && IsActiveAndEnabled(); ++i) {
        const Touch t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began: {
                // A Began for an id that is still tracked means its end was not seen. The old hold
                // is released without a click and the entry reused, which keeps ids unique in the
                // list.
                if (Pointer* old = FindPointer(t.fingerId)) {
                    Release(*old, false);
                    old->seen = true;
                    old->position = t.position;
                } else {
                    m_Pointers.push_back(Pointer{t.fingerId, nullptr, t.position, true});
                }
                const UIRaycastHit hit = Raycast(t.position);
                if (hit.selectable && hit.selectable->IsInteractable()) {
                    FindPointer(t.fingerId)->pressed = hit.selectable;
                    hit.selectable->PointerDown(t.position);
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                Pointer* p = FindPointer(t.fingerId);
                if (!p) {
                    break;  // went down before this event system was listening
                }
                p->seen = true;
                p->position = t.position;
                if (Selectable* s = p->pressed) {
                    // Moves go to the element the finger went down on, wherever the finger is now;
                    // the flag says whether it is currently over that element.
                    s->PointerMove(t.position, Raycast(t.position).selectable == s);
                }
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                Pointer* p = FindPointer(t.fingerId);
                if (!p) {
                    break;
                }
                // Worked out before Release, which clears pressed. Down on A and up on B releases
                // A without a click, and B is told nothing.
                const bool click = t.phase == TouchPhase::Ended && p->pressed &&
                                   Raycast(t.position).selectable == p->pressed;
                Release(*p, click);
                std::erase_if(m_Pointers,
                              [id = t.fingerId](const Pointer& q) { return q.fingerId == id; });
                break;
            }
        }
    }
    // A finger that vanished without ending releases what it held, without a click.
    // Indexed: listeners may touch the entries (never the size) while this runs.
    for (std::size_t i = 0; i < m_Pointers.size(); ++i) {
        if (!m_Pointers[i].seen) {
            Release(m_Pointers[i], false);
        }
    }
    std::erase_if(m_Pointers, [](const Pointer& p) { return !p.seen; });
}

void EventSystem::Update() {
    if (s_Current != this) {
        return;
    }
    m_Handling = true;
    HandleNamedPresses();
    HandleNamedHolds();
    HandleTouches();
    m_Handling = false;
    // OnDisable leaves the pointer list alone while m_Handling is set, so it is emptied here.
    if (!IsActiveAndEnabled()) {
        m_Pointers.clear();
    }
}

}  // namespace engine
