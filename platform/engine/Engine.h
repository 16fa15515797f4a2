#pragma once

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Runs frames: input, first-frame hooks, fixed steps (contacts, then fixed-step
/// routines), per-frame steps, due routines, then a requested scene load.
/// One engine runs at a time; it binds the static Time, Input and SceneManager views.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine* Current() { return s_Current; }

    /// Loads a scene of the list now (before the first frame).
    void LoadFirstScene(int buildIndex);
    /// One frame of realDelta seconds.
    void Tick(double realDelta);

    Scene* ActiveScene() { return m_Scene.get(); }
    InputState& InputRaw() { return m_Input; }
    /// Most fixed steps one frame may run, so a slow frame cannot snowball.
    int maxFixedStepsPerFrame = 8;

    /// Called after each frame (tools, snapshot writers).
    std::function<void()> onFrameEnd;

private:
    void SwapScene(int buildIndex);

    std::unique_ptr<Scene> m_Scene;
    InputState m_Input;
    double m_FixedAccumulator = 0.0;
    static inline Engine* s_Current = nullptr;
};

}  // namespace engine
