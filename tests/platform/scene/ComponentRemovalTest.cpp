/*
 * Checks what is left after something is taken away: a component from its object, or a scene
 * replaced by another. Component removal is read from the hook log, scene changes from the active
 * scene's name and the unload event after a tick.
 */
#include "platform/routine/Waits.h"
#include "tests/platform/scene/SceneFixture.h"

namespace scene_test {
namespace {

using Strings = std::vector<std::string>;
using ComponentRemovalTest = SceneFixture;

// A second component that must survive the removal of the first.
struct Marker : Component {};

TEST_F(ComponentRemovalTest, RemovedComponentRunsItsLastHooksAndIsNotFound) {
    GameObject& go = scene().CreateObject("box");
    Hooks& hooks = AddHooks(go, "h");
    go.AddComponent<Marker>();
    Frames(1);
    Take();

    // Both last hooks run inside this call, still @1, whereas destroying a whole object waits for
    // the end of a tick.
    go.RemoveComponent(hooks);
    EXPECT_EQ(Take(), (Strings{"h.OnDisable@1", "h.OnDestroy@1"}));
    EXPECT_EQ(go.GetComponent<Hooks>(), nullptr);
    EXPECT_NE(go.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(go.Components().size(), 1u);
    Frames(2);
    EXPECT_TRUE(log.empty());  // no Update after removal
    EXPECT_EQ(scene().ComponentCount(), 1u);
}

TEST_F(ComponentRemovalTest, ComponentOfAnotherObjectIsLeftAlone) {
    GameObject& a = scene().CreateObject("a");
    GameObject& b = scene().CreateObject("b");
    Hooks& hooks = AddHooks(b, "h");
    Take();
    a.RemoveComponent(hooks);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b.GetComponent<Hooks>(), &hooks);
}

TEST_F(ComponentRemovalTest, ASceneChangeDropsLoadsTheOldSceneLeftWaiting) {
    SceneManager::SetSceneList(
        {SceneEntry{"a", nullptr}, SceneEntry{"b", nullptr}, SceneEntry{"c", nullptr}});
    // Entry 2 is scene "c", held back by its flag. Once "b" has replaced the old scene, raising
    // the flag must not bring "c" in.
    auto held = SceneManager::LoadSceneAsync(2);
    held->allowSceneActivation = false;
    SceneManager::LoadScene(1);
    Frames(1);
    ASSERT_EQ(scene().Name(), "b");
    held->allowSceneActivation = true;
    Frames(5);
    EXPECT_EQ(scene().Name(), "b");
    EXPECT_FALSE(held->isDone);
}

TEST_F(ComponentRemovalTest, UnloadIsAnnouncedWhileTheObjectsStillExist) {
    SceneManager::SetSceneList({SceneEntry{"a", nullptr}, SceneEntry{"b", nullptr}});
    scene().CreateObject("keep");
    std::vector<std::string> seen;
    // The event is static and the listener refers to the local vector, so it must be unsubscribed
    // before the test returns. The scene leaving is the fixture's "scene", not entry "a" of the
    // new list.
    SceneManager::sceneUnloaded.Subscribe(
        this, [&](Scene& s) { seen.push_back(s.Name() + ":" + (s.Find("keep") ? "keep" : "-")); });
    SceneManager::LoadScene(1);
    Frames(1);
    SceneManager::sceneUnloaded.Unsubscribe(this);
    EXPECT_EQ(seen, (Strings{"scene:keep"}));
}

}  // namespace
}  // namespace scene_test
