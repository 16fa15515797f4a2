#include "app/lib/SceneCover.h"

#include "platform/scene/Scene.h"
#include "run/SceneList.h"

namespace dashfall {

bool SceneHidesBackdrop(const engine::Scene* scene) {
    // The splash lays an opaque full-screen panel under its logo and never fades it.
    return scene != nullptr && scene->BuildIndex() == SceneList::kSplash;
}

}  // namespace dashfall
