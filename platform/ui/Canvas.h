#pragma once

#include "platform/scene/Component.h"

#include <vector>

namespace engine {

class Graphic;
class GameObject;
class Scene;

/// The root of a screen-space interface: it covers the logical screen, and its
/// elements are drawn in hierarchy order (a parent before its children, earlier
/// siblings first, so later ones are on top). Canvases with a higher sortingOrder draw
/// over lower ones. A canvas under another canvas draws in its parent's order.
class Canvas : public Component {
public:
    Canvas() : Component(Role::Canvas) {}

    int sortingOrder = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Every graphic that is drawn, bottom first: active, enabled, under an enabled
    /// root canvas. Input hit tests walk this list from the top. Reuses out's storage.
    static void GatherDrawOrder(const Scene& scene, std::vector<Graphic*>& out);
    /// The outermost canvas above (or on) the object, or null.
    static Canvas* RootCanvasOf(const GameObject& object);
};

}  // namespace engine
