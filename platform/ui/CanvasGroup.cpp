/*
 * Folds the settings of the enabled groups from an object up to its root into one answer, using
 * one shared upward walk.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"

namespace engine {

namespace {

template <class F>
void ForEachGroup(const GameObject& object, F&& fn) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponentOfRole<CanvasGroup>(Component::Role::Group);
        if (g && g->IsEnabled()) {
            fn(*g);
            // Checked after fn, so a group that cuts off its parents still counts itself.
            if (g->ignoreParentGroups) {
                return;
            }
        }
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25; without a group the result stays 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
