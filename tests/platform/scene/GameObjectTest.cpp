#include "platform/scene/GameObject.h"

#include "platform/routine/Waits.h"
#include "tests/platform/scene/SceneFixture.h"

namespace scene_test {
namespace {

using Strings = std::vector<std::string>;
using GameObjectTest = SceneFixture;

struct Ticker : Component {
    int ticks = 0;
    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

TEST_F(GameObjectTest, ChildActivationFollowsTheParent) {
    GameObject& parent = scene().CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = scene().CreateObject("child", &parent);
    GameObject& hidden = scene().CreateObject("hidden", &parent);
    hidden.SetActive(false);
    AddHooks(child, "child");
    AddHooks(hidden, "hidden");
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(log.empty());

    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_FALSE(hidden.ActiveInHierarchy());  // its own flag still holds it back
    EXPECT_EQ(Take(), (Strings{"child.Awake@0", "child.OnEnable@0"}));

    hidden.SetActive(true);
    EXPECT_EQ(Take(), (Strings{"hidden.Awake@0", "hidden.OnEnable@0"}));
}

TEST_F(GameObjectTest, DeactivatingAParentDisablesChildrenAndEndsTheirRoutines) {
    GameObject& parent = scene().CreateObject("parent");
    GameObject& child = scene().CreateObject("child", &parent);
    GameObject& grandchild = scene().CreateObject("grandchild", &child);
    AddHooks(child, "child");
    AddHooks(grandchild, "grand");
    Ticker& ticker = grandchild.AddComponent<Ticker>();
    RoutineHandle h = ticker.StartCoroutine(ticker.Tick());
    Frames(2);
    EXPECT_EQ(ticker.ticks, 2);
    Take();

    parent.SetActive(false);
    EXPECT_EQ(Take(), (Strings{"child.OnDisable@2", "grand.OnDisable@2"}));
    EXPECT_TRUE(h.HasEnded());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Strings{"child.OnEnable@2", "grand.OnEnable@2"}));
    // An ended routine cannot be started again.
    ticker.StartCoroutine(h);
    Frames(3);
    EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(GameObjectTest, RoutinesDoNotStartOnAnInactiveObject) {
    GameObject& go = scene().CreateObject("go");
    Ticker& ticker = go.AddComponent<Ticker>();
    go.SetActive(false);
    EXPECT_FALSE(ticker.StartCoroutine(ticker.Tick()).Valid());
}

TEST_F(GameObjectTest, DisablingOneComponentKeepsItsRoutinesRunning) {
    GameObject& go = scene().CreateObject("go");
    Ticker& ticker = go.AddComponent<Ticker>();
    ticker.StartCoroutine(ticker.Tick());
    ticker.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(GameObjectTest, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivation) {
    GameObject& parent = scene().CreateObject("parent");
    parent.SetPosition({2.0f, 0.0f});
    parent.SetRotation(Quaternion::FromZ(90.0f));
    parent.SetActive(false);
    GameObject& go = scene().CreateObject("go");
    go.SetPosition({3.0f, 1.0f});
    AddHooks(go);
    Take();
    go.SetParent(&parent);
    EXPECT_EQ(go.Position(), Vector3(3.0f, 1.0f));
    EXPECT_FALSE(go.ActiveInHierarchy());
    EXPECT_EQ(Take(), (Strings{"c.OnDisable@0"}));
    parent.Translate({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(go.Position(), Vector3(4.0f, 1.0f));
}

}  // namespace
}  // namespace scene_test
