#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace dashfall {

class Tutorial;

/// Builds the tutorial into the run scene: the Tutorial component on its own object, its
/// overlay (the pointer TapHere with its caption, the second lesson's waypoints
/// Waypoint0.., the success message TutorialSuccessMessage), all hidden until the
/// tutorial starts, and the spot the machine has to reach, MovementCheckBox (a hidden
/// trigger with a MovementBoxCheck, first under the pointer). hud is the run interface's
/// heads-up display, which the tutorial hides while it runs.
///
/// Build it after the run interface: on the first frame the interface shows its HUD, and
/// the tutorial, starting later in the same frame, hides it again.
Tutorial& BuildTutorial(engine::Scene& scene, engine::GameObject* hud);

}  // namespace dashfall
