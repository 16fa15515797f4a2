/*
 * Owns the current scene and the input, and drives the game one frame per Tick. A frame runs
 * starts, fixed physics steps, updates, routines and destroys in that order, and only then a due
 * scene swap, so Tick does not replace a scene in the middle of its own updates. The constructor
 * resets and binds shared static state, which is why only one engine may exist at a time.
 */
#include "platform/engine/Engine.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <cassert>

namespace engine {

Engine::Engine() {
    assert(s_Current == nullptr && "one engine at a time");
    s_Current = this;
    Time::Reset();
    SceneManager::Reset();
    Input::Bind(&m_Input);
}

Engine::~Engine() {
    // Listeners are told while the scene still exists, and the static state is cleared only after
    // its objects are gone, so their teardown can still reach it.
    if (m_Scene) {
        SceneManager::sceneUnloaded.Raise(*m_Scene);
    }
    m_Scene.reset();
    SceneManager::Reset();
    Input::Bind(nullptr);
    s_Current = nullptr;
}

void Engine::LoadFirstScene(int buildIndex) {
    SwapScene(buildIndex);
}

void Engine::SwapScene(int buildIndex) {
    const auto& list = SceneManager::SceneList();
    // An index outside the list leaves the current scene and its waiting loads as they are.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        return;
    }
    // The old scene's objects are disabled and destroyed, and the loads it left waiting
    // go with it; static state stays.
    SceneManager::DropPendingLoads();
    if (m_Scene) {
        SceneManager::sceneUnloaded.Raise(*m_Scene);
    }
    m_Scene.reset();
    SceneManager::SetActiveScene(nullptr);
    m_Scene = std::make_unique<Scene>(list[static_cast<std::size_t>(buildIndex)].name, buildIndex);
    // Set before Build, so code that runs while the scene is being built already finds it as the
    // active one.
    SceneManager::SetActiveScene(m_Scene.get());
    Scene& scene = *m_Scene;
    const auto& build = list[static_cast<std::size_t>(buildIndex)].build;
    scene.Build([&] {
        if (build) {
            build(scene);
        }
    });
}

void Engine::Tick(double realDelta) {
    Time::BeginFrame(realDelta);
    m_Input.BeginFrame();
    SceneManager::AdvanceLoads();
    if (m_Scene) {
        Scene& scene = *m_Scene;
        scene.RunStarts();

        m_FixedAccumulator += static_cast<double>(Time::DeltaTime());
        const double fixedDt = Time::FixedDeltaTime();
        int steps = 0;
        // The 1e-9 lets a step run when rounding leaves the sum just short. With fixedDt 0.02 and
        // 0.05 accumulated, two steps run and about 0.01 waits for the next frame.
        while (m_FixedAccumulator + 1e-9 >= fixedDt && steps < maxFixedStepsPerFrame) {
            m_FixedAccumulator -= fixedDt;
            ++steps;
            scene.Physics().Step(static_cast<float>(fixedDt));
            scene.Routines().ResumeFixedStep();
        }
        // When the step limit is hit with more than a step still owed, the backlog is dropped;
        // carrying it over would make slow frames cause even slower ones.
        if (steps == maxFixedStepsPerFrame && m_FixedAccumulator > fixedDt) {
            m_FixedAccumulator = 0.0;
        }

        scene.RunUpdates();
        scene.Routines().ResumeFrame();
        scene.RunDestroys();
    }
    SceneManager::Request load;
    // Must stay after the last use of `scene` above, since the swap destroys the object it refers
    // to.
    if (SceneManager::TakeDueLoad(load)) {
        SwapScene(load.buildIndex);
        if (load.async) {
            load.async->progress = 1.0f;
            load.async->isDone = true;
        }
    }
    if (onFrameEnd) {
        onFrameEnd();
    }
}

}  // namespace engine
