#pragma once

#include "platform/scene/Component.h"

namespace engine {

class GameObject;

/// Fades and locks a whole branch of the interface at once. The effects of the groups
/// on an element's object and its ancestors combine (alphas multiply; any group that
/// is not interactable or does not block raycasts wins), up to and including a group
/// that ignores its parent groups. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(Role::Group) {}

    float alpha = 1.0f;          ///< 0 to 1, multiplies every graphic below
    bool interactable = true;    ///< false: buttons, sliders and toggles below take no input
    bool blocksRaycasts = true;  ///< false: touches pass through the graphics below
    bool ignoreParentGroups = false;

    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
