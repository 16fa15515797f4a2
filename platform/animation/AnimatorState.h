#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A call placed at one point of a state's animation ("disable when finished" is an
/// event at normalised time 1 that deactivates the object). In a looping state it
/// fires once per loop; otherwise once per visit.
struct AnimationEvent {
    float time = 0.0f;  ///< seconds, or a fraction of the length when normalized
    bool normalized = true;
    std::function<void()> function;
    std::string name;  ///< for logs and snapshots

    static AnimationEvent AtNormalizedTime(float t, std::function<void()> fn,
                                           std::string name = {}) {
        return AnimationEvent{t, true, std::move(fn), std::move(name)};
    }
    static AnimationEvent AtTime(float seconds, std::function<void()> fn, std::string name = {}) {
        return AnimationEvent{seconds, false, std::move(fn), std::move(name)};
    }
    static AnimationEvent AtEnd(std::function<void()> fn, std::string name = {}) {
        return AtNormalizedTime(1.0f, std::move(fn), std::move(name));
    }
};

/// One animation of a state machine: its name, length and looping, and its events.
/// What it shows is the renderer's business; the model keeps time.
struct AnimatorState {
    std::string name;
    float length = 1.0f;  ///< seconds at speed 1
    bool loop = false;
    float speed = 1.0f;  ///< multiplies the animator's speed in this state
    std::vector<AnimationEvent> events;
};

}  // namespace engine
