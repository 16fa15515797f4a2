#pragma once

namespace engine {
class Scene;
}

namespace dashfall {

/// True while the scene covers the whole screen with an opaque picture of its own, so the
/// stage backdrop under it need not be made or drawn (the window starts faster: the splash
/// is the first thing a player sees).
bool SceneHidesBackdrop(const engine::Scene* scene);

}  // namespace dashfall
