/*
 * Keeps a queue of scene loads, held as indices into the scene list; the queue, the list and the
 * active scene pointer are static, so the whole program shares them. Both kinds of load only add a
 * request: AdvanceLoads raises the progress of the background ones, and TakeDueLoad hands out one
 * ready request per call. No scene is built here.
 */
#include "platform/scenes/SceneManager.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

// A background load takes a few frames to get ready, as on a phone.
constexpr float kProgressPerFrame = 0.3f;
// Three AdvanceLoads calls reach it: 0.3, 0.6, then 0.9. The std::min there stores exactly this
// value, which the >= test in TakeDueLoad relies on.
constexpr float kHeldProgress = 0.9f;

}  // namespace

void SceneManager::SetSceneList(std::vector<SceneEntry> list) {
    s_List = std::move(list);
}
const std::vector<SceneEntry>& SceneManager::SceneList() {
    return s_List;
}
int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(s_List.size());
}

int SceneManager::BuildIndexOf(const std::string& name) {
    for (std::size_t i = 0; i < s_List.size(); ++i) {
        if (s_List[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        std::fprintf(stderr, "scene %d is not in the scene list\n", buildIndex);
        return;
    }
    s_Requests.push_back(Request{buildIndex, nullptr});
}

void SceneManager::LoadScene(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        std::fprintf(stderr, "scene '%s' is not in the scene list\n", name.c_str());
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        std::fprintf(stderr, "scene %d is not in the scene list\n", buildIndex);
        return op;
    }
    s_Requests.push_back(Request{buildIndex, op});
    return op;
}

Scene* SceneManager::ActiveScene() {
    return s_Active;
}

void SceneManager::AdvanceLoads() {
    for (Request& r : s_Requests) {
        if (r.async && !r.async->isDone) {
            r.async->progress = std::min(kHeldProgress, r.async->progress + kProgressPerFrame);
        }
    }
}

// The first ready request wins, not the oldest one, so a background load held by
// allowSceneActivation does not block a plain load queued after it.
bool SceneManager::TakeDueLoad(Request& out) {
    for (auto it = s_Requests.begin(); it != s_Requests.end(); ++it) {
        const bool ready =
            !it->async || (it->async->progress >= kHeldProgress && it->async->allowSceneActivation);
        if (ready) {
            out = *it;
            s_Requests.erase(it);
            return true;
        }
    }
    return false;
}

void SceneManager::DropPendingLoads() {
    s_Requests.clear();
}

void SceneManager::Reset() {
    s_Requests.clear();
    s_Active = nullptr;
}

}  // namespace engine
