/*
 * Sets a group's alpha each frame from the curve whose state matches the animator's current one.
 */
#include "run/prefabs/StateFade.h"

#include "platform/animation/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"

namespace dashfall {

void StateFade::Update() {
    if (!animator || !group) {
        return;
    }
    const std::string& state = animator->CurrentStateName();
    for (const Curve& c : curves) {
        // The first match wins; a state with no curve leaves the alpha as it was.
        if (c.state == state) {
            group->alpha = engine::Lerp(c.from, c.to, animator->NormalizedTime());
            return;
        }
    }
}

}  // namespace dashfall
