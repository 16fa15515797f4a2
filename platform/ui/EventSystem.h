#pragma once

#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

class Graphic;
class Selectable;

/// What lies under a screen point: the topmost raycast-target graphic and the element
/// that takes its touches (the nearest Selectable on its object or above), if any.
struct UIRaycastHit {
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
};

/// Turns this frame's touches and named presses into interface input. One per scene,
/// created first so that it updates before the components that read its answers.
///
/// - A finger that goes down on an element that takes input holds it; when it comes up
///   over the same element, that element is clicked. Coming up elsewhere only releases.
/// - Each named press ({"button":NAME}) taps the first element, in creation order,
///   whose object is called NAME and that takes input now; presses it cannot match are
///   left for the immediate-mode GUI.
/// - A named hold (`{"button":NAME,"phase":"began"}` ... `"ended"`) puts a finger down on
///   the first such element that takes input and lifts it over the element again.
/// - IsPointerOverGameObject tells the game whether a finger is over the interface, so
///   a tap on a button does not also steer the player.
class EventSystem : public Component {
public:
    /// The enabled event system of the loaded scene, or null.
    static EventSystem* Current() { return s_Current; }

    EventSystem() = default;
    ~EventSystem() override;

    /// The finger (by id) is this frame over an active raycast-target graphic.
    bool IsPointerOverGameObject(int fingerId) const;
    /// The same for the mouse pointer.
    bool IsPointerOverMouse() const;
    /// The topmost graphic at a screen point, and the element it belongs to.
    UIRaycastHit Raycast(Vector2 screenPos) const;
    /// Taps the first element named name that takes input now (see above).
    bool PressByName(const std::string& name);

    /// Drops every finger's hold on the element (it is going away).
    void Forget(const Selectable& element);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Pointer {
        int fingerId = 0;
        Selectable* pressed = nullptr;  // null after Forget, or for a touch on nothing
        Vector2 position;
        bool seen = false;
    };
    Pointer* FindPointer(int fingerId);
    void HandleNamedPresses();
    void HandleNamedHolds();
    Selectable* FindByName(const std::string& name) const;
    void HandleTouches();
    void Release(Pointer& p, bool click);

    std::vector<Pointer> m_Pointers;
    struct NamedHold {
        std::string name;
        Selectable* held = nullptr;  // null after Forget
    };
    std::vector<NamedHold> m_NamedHolds;
    mutable std::vector<Graphic*> m_DrawOrder;  // scratch for hit tests
    bool m_Handling = false;
    static inline EventSystem* s_Current = nullptr;
};

}  // namespace engine
