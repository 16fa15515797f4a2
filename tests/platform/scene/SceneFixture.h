#pragma once

#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace scene_test {

using namespace engine;

/// Writes "name.Hook@frame" for every hook it receives.
struct Hooks : Component {
    // Set at construction: an active object's Awake runs inside AddComponent.
    Hooks(std::vector<std::string>* l, std::string name) : log(l), id(std::move(name)) {}

    std::vector<std::string>* log;
    std::string id;
    int value = 0;
    int valueSeenInAwake = -1;
    std::function<void(Hooks&)> onUpdate;

    void Say(const char* hook) {
        log->push_back(id + "." + hook + "@" + std::to_string(Time::FrameCount()));
    }
    void Awake() override {
        valueSeenInAwake = value;
        Say("Awake");
    }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override {
        Say("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

/// An engine with a one-scene list, stepped at 1/60 s.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSceneList({SceneEntry{"scene", nullptr}});
        engine.LoadFirstScene(0);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Tick(1.0 / 60.0);
        }
    }
    Hooks& AddHooks(GameObject& go, const std::string& id = "c") {
        return go.AddComponent<Hooks>(&log, id);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    // Declared first so that it outlives the scene's teardown hooks.
    std::vector<std::string> log;
    Engine engine;
};

}  // namespace scene_test
