#pragma once

namespace engine {

/// Placeholder until the trigger physics lands.
class PhysicsWorld {
public:
    void Step(float dt) { (void)dt; }
};

}  // namespace engine
