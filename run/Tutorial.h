#pragma once

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class UIRect;
}  // namespace engine

namespace dashfall {

/// The guided first run, played in the ordinary run scene while the saved "Tutorial" flag
/// is pending. Lesson 1: a pointer asks for the machine to be brought to a marked spot.
/// Lesson 2: one zealot is placed in the arena, shoots once and waits to be destroyed
/// while the pointer leads the machine along a few waypoints. When the zealot falls the
/// flag is written and the ordinary run begins with its start sequence and first wave.
/// The other run components hold back what it replaces by asking IsActive.
class Tutorial : public engine::Component {
public:
    /// Raised when the tutorial starts; the player may move from then on.
    static inline engine::StaticEvent<> TutorialStartEvent;

    /// Scene: the tutorial's overlay, hidden until the tutorial starts.
    engine::GameObject* m_TutorialCanvas = nullptr;
    /// Scene: the run's heads-up display, hidden during the tutorial.
    engine::GameObject* m_HUD = nullptr;
    /// Scene: the pointer that shows where to go.
    engine::UIRect* m_TapHere = nullptr;
    /// Scene: shown after each lesson.
    engine::GameObject* m_SuccessMessage = nullptr;
    /// Scene: the spot the machine has to reach (a trigger with a MovementBoxCheck).
    engine::GameObject* m_MovementCheckBox = nullptr;
    /// Scene: the pointer's waypoints for the second lesson, in order.
    std::vector<engine::UIRect*> m_Waypoint;
    /// Index of the current waypoint.
    std::int32_t currentWaypoint = 0;

    /// The tutorial has not been completed yet (the saved "Tutorial" flag, absent -> 1).
    static bool IsActive();

    void OnEnable() override;
    /// The tutorial start, when the flag says it is pending.
    void Start() override;
    void OnDisable() override;

    /// End of the first lesson: the machine reached the spot.
    void FinishTapLesson();

    /// Tests: forget every listener of the start event.
    static void ResetStatics() { TutorialStartEvent.Clear(); }

private:
    /// The pause, the zealot and its one shot, then the second lesson.
    engine::Routine CombatLesson();
    /// The pointer moves on to the next waypoint, or goes when there is none.
    void NextWaypoint();
    /// The tutorial zealot died.
    void StartFinishTutorial();
    /// The success message, then the ordinary run.
    engine::Routine FinishTutorial();

    /// Puts the pointer on waypoint index and the spot under it.
    void PointAt(std::size_t index);
    void ListenForTapLesson(bool on);
    void ListenForWaypoints(bool on);

    // The two lessons listen to the same event under their own names, so that each can
    // stop listening without silencing the other.
    const void* TapLessonListener() const { return &m_TapLessonTag; }
    const void* WaypointListener() const { return &m_WaypointTag; }
    char m_TapLessonTag = 0;
    char m_WaypointTag = 0;

    /// A finish is under way: a second zealot death must not start the run twice.
    bool m_Finishing = false;
};

}  // namespace dashfall
