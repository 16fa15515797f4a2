#pragma once

#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scenes/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

/// Counts the contacts its object is told about, and writes "self<other" to a shared log.
struct ContactLog : Component {
    std::vector<std::string>* log = nullptr;
    int count = 0;
    Collider2D* last = nullptr;
    void OnTriggerEnter2D(Collider2D& other) override {
        ++count;
        last = &other;
        if (log) {
            log->push_back(gameObject().name + "<" + other.gameObject().name);
        }
    }
};

/// An engine with a one-scene list, stepped at 1/60 s (one fixed step per frame).
class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSceneList({SceneEntry{"physics", nullptr}});
        engine.LoadFirstScene(0);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    PhysicsWorld& world() { return scene().Physics(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Tick(1.0 / 60.0);
        }
    }
    GameObject& Object(const std::string& name, Vector2 pos, float degrees = 0.0f) {
        GameObject& go = scene().CreateObject(name);
        go.SetPosition(pos);
        go.SetRotation(Quaternion::FromZ(degrees));
        return go;
    }
    CircleCollider2D& AddCircle(GameObject& go, float radius) {
        auto& c = go.AddComponent<CircleCollider2D>();
        c.radius = radius;
        return c;
    }
    BoxCollider2D& AddBox(GameObject& go, Vector2 size) {
        auto& b = go.AddComponent<BoxCollider2D>();
        b.size = size;
        return b;
    }
    ContactLog& AddLog(GameObject& go) {
        auto& l = go.AddComponent<ContactLog>();
        l.log = &log;
        return l;
    }

    // Declared first so that it outlives the scene's teardown hooks.
    std::vector<std::string> log;
    Engine engine;
};

}  // namespace physics_test
