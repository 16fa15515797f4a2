#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/StaticEvent.h"

namespace dashfall {

/// The guided first run. For now only what the run's other components ask of it: whether
/// it is pending, and the event that lets the player move when it starts. The lessons
/// themselves come with the tutorial's own work.
class Tutorial : public engine::Component {
public:
    /// Raised when the tutorial starts; the player may move from then on.
    static inline engine::StaticEvent<> TutorialStartEvent;

    /// The tutorial has not been completed yet (the saved "Tutorial" flag, absent -> 1).
    static bool IsActive();
};

}  // namespace dashfall
