#include "platform/ui/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {

// The first canvas on the object (as GetComponent<Canvas> finds it), or null.
Canvas* CanvasOn(const GameObject& object) {
    return object.GetComponentOfRole<Canvas>(Component::Role::Canvas);
}

// Hit tests run on every frame a finger moves: the roles spare a type test per component.
void Walk(const GameObject& object, std::vector<Graphic*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (const Canvas* nested = CanvasOn(object); nested && !nested->IsEnabled()) {
        return;
    }
    for (const auto& c : object.Components()) {
        if (c->role() == Component::Role::Graphic && c->IsActiveAndEnabled()) {
            out.push_back(static_cast<Graphic*>(c.get()));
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
        if (Canvas* c = CanvasOn(*o)) {
            root = c;
        }
    }
    return root;
}

void Canvas::Awake() {
    scene().AddCanvas(*this);
}

void Canvas::OnDestroy() {
    scene().RemoveCanvas(*this);
}

void Canvas::GatherDrawOrder(const Scene& scene, std::vector<Graphic*>& out) {
    out.clear();
    // The engine core is single-threaded; the scratch list only saves allocations.
    static std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* c : scene.Canvases()) {
        if (c->IsActiveAndEnabled() && !c->gameObject().IsDestroyed() &&
            RootCanvasOf(c->gameObject()) == c) {
            roots.push_back(c);
        }
    }
    // Insertion sort: stable like the creation order it starts from, and it never
    // allocates (a handful of canvases).
    for (std::size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        std::size_t j = i;
        for (; j > 0 && roots[j - 1]->sortingOrder > c->sortingOrder; --j) {
            roots[j] = roots[j - 1];
        }
        roots[j] = c;
    }
    for (const Canvas* c : roots) {
        Walk(c->gameObject(), out);
    }
}

}  // namespace engine
