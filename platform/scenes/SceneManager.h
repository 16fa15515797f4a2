#pragma once

#include "platform/scene/StaticEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// A background scene load. Progress stops at 0.9 until activation is allowed; the
/// new scene then replaces the old one at the end of that frame.
class AsyncOperation {
public:
    float progress = 0.0f;
    bool allowSceneActivation = true;
    bool isDone = false;
    int buildIndex = -1;
};

/// One entry of the build's scene list: its name and the builder that makes its objects.
struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
};

/// Scene loading by position in the build's scene list.
class SceneManager {
public:
    /// The scene list the engine builds scenes from (set by the game at start-up).
    static void SetSceneList(std::vector<SceneEntry> list);
    static const std::vector<SceneEntry>& SceneList();
    static int SceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);

    /// Loads at the end of this frame. Unknown indices are logged and ignored.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    /// Loads in the background over a few frames.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene* ActiveScene();

    /// Raised just before a scene's objects go (a swap or the engine's end), while they
    /// still exist.
    static inline StaticEvent<Scene&> sceneUnloaded;

    // Engine only.
    struct Request {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> async;
    };
    static void AdvanceLoads();
    /// The load to perform at the end of this frame, if any (taken).
    static bool TakeDueLoad(Request& out);
    /// Forgets every load still queued: a scene's held loads end with it.
    static void DropPendingLoads();
    static void SetActiveScene(Scene* scene) { s_Active = scene; }
    static void Reset();

private:
    static inline std::vector<SceneEntry> s_List;
    static inline std::vector<Request> s_Requests;
    static inline Scene* s_Active = nullptr;
};

}  // namespace engine
