#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scenes/SceneManager.h"

namespace Talbrook {

/// A component of which one live copy serves the whole game, reached through Instance().
/// The first copy to wake (its object first active in the scene) claims the place until
/// it is destroyed; a later copy is left alone and is not the instance. While no copy
/// holds the place, Instance() looks for one in the active scene, inactive objects
/// included (one that never woke is not kept: it could go without telling).
/// Derived classes that override Awake or OnDestroy call these first.
template <class T>
class Singleton : public engine::Component {
public:
    /// The live copy, or null when the active scene has none.
    static T* Instance() {
        if (s_Instance) {
            return s_Instance;
        }
        engine::Scene* scene = engine::SceneManager::ActiveScene();
        return scene ? scene->FindObjectOfType<T>(true) : nullptr;
    }

    void Awake() override {
        if (!s_Instance) {
            s_Instance = static_cast<T*>(this);
        }
    }
    void OnDestroy() override {
        if (s_Instance == this) {
            s_Instance = nullptr;
        }
    }

    /// Tests: forget the claimed copy.
    static void ResetInstance() { s_Instance = nullptr; }

private:
    static inline T* s_Instance = nullptr;
};

}  // namespace Talbrook
