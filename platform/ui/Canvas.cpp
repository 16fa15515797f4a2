#include "platform/ui/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace engine {

namespace {

void Walk(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->IsEnabled()) {
        return;
    }
    for (const auto& c : object.Components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) {
            out.push_back(g);
        }
    }
    for (const GameObject* child : object.Children()) {
        Walk(*child, out);
    }
}

}  // namespace

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
        }
    }
    return root;
}

void Canvas::GatherDrawOrder(const Scene& scene, std::vector<Graphic*>& out) {
    out.clear();
    // The engine core is single-threaded; the scratch list only saves allocations.
    static std::vector<Canvas*> roots;
    roots.clear();
    for (const auto& o : scene.Objects()) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) {
            continue;
        }
        Canvas* c = o->GetComponent<Canvas>();
        if (c && c->IsActiveAndEnabled() && RootCanvasOf(*o) == c) {
            roots.push_back(c);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const Canvas* c : roots) {
        Walk(c->gameObject(), out);
    }
}

}  // namespace engine
