/*
 * Checks which lifecycle hooks a scene calls on its components, in what order and in which frame.
 * A test creates objects, steps the engine with Frames and compares the log that the Hooks
 * components fill with name.Hook@frame entries. Orders on a single object are rows of a table run
 * by one parameterised test; cases with several objects, builds, prefabs or their own component
 * types follow as separate tests. Setup happens at frame 0 and the first tick is frame 1, so hooks
 * that fire inside a call during setup are logged @0 and the first Start and Update @1.
 */
#include "platform/scene/Component.h"

#include "tests/platform/scene/SceneFixture.h"

namespace scene_test {
namespace {

using Strings = std::vector<std::string>;

// One row of the table. The whole log must equal expected, so an extra hook fails the case just as
// a missing one does.
struct HookCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // GoogleTest accepts there: letters, digits and underscores, no spaces.
    const char* name;
    // Runs the case on a fresh object "go" (active, no components) at frame 0.
    std::function<void(SceneFixture& f, GameObject& go)> script;
    Strings expected;
};

// The fixture's members are protected, and the table's lambdas are not members of any test. The
// using declarations make these three public so that the lambdas can reach them through F.
class HookOrderTest : public SceneFixture, public ::testing::WithParamInterface<HookCase> {
public:
    using SceneFixture::AddHooks;
    using SceneFixture::Frames;
    using SceneFixture::scene;
};

// The object is created here and not in the scripts, so each row starts from the same state and
// gives only its own steps.
TEST_P(HookOrderTest, HooksFireInOrder) {
    GameObject& go = scene().CreateObject("go");
    GetParam().script(*this, go);
    EXPECT_EQ(log, GetParam().expected);
}

// The cast is unchecked. It holds because the scripts are called only from the TEST_P body above,
// which passes itself, a HookOrderTest, as the fixture.
HookOrderTest& F(SceneFixture& f) {
    return static_cast<HookOrderTest&>(f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HookOrderTest,
    ::testing::Values(HookCase{"OnActiveObject",
                               [](SceneFixture& f, GameObject& go) {
                                   // On an active object Awake and OnEnable run inside AddHooks,
                                   // hence @0. Start waits for the next tick and comes just before
                                   // the first Update, both @1.
                                   F(f).AddHooks(go);
                                   F(f).Frames(2);
                               },
                               {"c.Awake@0", "c.OnEnable@0", "c.Start@1", "c.Update@1",
                                "c.Update@2"}},
                      HookCase{"OnInactiveObjectWaitsForActivation",
                               [](SceneFixture& f, GameObject& go) {
                                   // Awake is put off along with OnEnable while the object is
                                   // inactive. The activation comes after one tick, so both log
                                   // @1, and Start follows in the next tick, @2.
                                   go.SetActive(false);
                                   F(f).AddHooks(go);
                                   F(f).Frames(1);
                                   go.SetActive(true);
                                   F(f).Frames(1);
                               },
                               {"c.Awake@1", "c.OnEnable@1", "c.Start@2", "c.Update@2"}},
                      HookCase{"DisabledInsideBuildAwakesOnly",
                               [](SceneFixture& f, GameObject& go) {
                                   // The build holds the hooks back until the lambda returns, and
                                   // by then the component is disabled. Awake still runs, but
                                   // there is no OnEnable@0 and so no OnDisable@0 either; compare
                                   // the next case, which does the same outside a build.
                                   F(f).scene().Build([&] { F(f).AddHooks(go).SetEnabled(false); });
                                   F(f).Frames(1);
                                   go.GetComponent<Hooks>()->SetEnabled(true);
                                   F(f).Frames(1);
                               },
                               {"c.Awake@0", "c.OnEnable@1", "c.Start@2", "c.Update@2"}},
                      HookCase{"DisabledBeforeItsFirstFrameStartsWhenEnabled",
                               [](SceneFixture& f, GameObject& go) {
                                   // Without a build, OnEnable has already run when
                                   // SetEnabled(false) is called, so an OnEnable and OnDisable
                                   // pair appears @0. Start stays owed through the two idle frames
                                   // and is paid in the first tick after enabling: enabled @2,
                                   // started @3.
                                   F(f).AddHooks(go).SetEnabled(false);
                                   F(f).Frames(2);
                                   go.GetComponent<Hooks>()->SetEnabled(true);
                                   F(f).Frames(1);
                               },
                               {"c.Awake@0", "c.OnEnable@0", "c.OnDisable@0", "c.OnEnable@2",
                                "c.Start@3", "c.Update@3"}},
                      HookCase{"DisableAndEnableAgainStartsOnlyOnce",
                               [](SceneFixture& f, GameObject& go) {
                                   // Start belongs to the component's life and not to each
                                   // enabling: after OnEnable@2 the next entry is Update@3, with
                                   // no second Start between them.
                                   Hooks& h = F(f).AddHooks(go);
                                   F(f).Frames(1);
                                   h.SetEnabled(false);
                                   F(f).Frames(1);
                                   h.SetEnabled(true);
                                   F(f).Frames(1);
                               },
                               {"c.Awake@0", "c.OnEnable@0", "c.Start@1", "c.Update@1",
                                "c.OnDisable@1", "c.OnEnable@2", "c.Update@3"}},
                      HookCase{"DeactivateThenDestroy",
                               [](SceneFixture& f, GameObject& go) {
                                   // OnDisable comes straight from SetActive, @1, while OnDestroy
                                   // waits for the end of the next tick, @2. Since the component
                                   // is already disabled by then, destruction does not send
                                   // OnDisable again.
                                   F(f).AddHooks(go);
                                   F(f).Frames(1);
                                   go.SetActive(false);
                                   F(f).scene().Destroy(go);
                                   F(f).Frames(2);
                               },
                               {"c.Awake@0", "c.OnEnable@0", "c.Start@1", "c.Update@1",
                                "c.OnDisable@1", "c.OnDestroy@2"}},
                      HookCase{"DestroyRunsAtTheEndOfTheFrame",
                               [](SceneFixture& f, GameObject& go) {
                                   // Destroy only files a request. The object still gets its
                                   // Update in frame 2 and then OnDisable and OnDestroy in that
                                   // same tick; the second tick is there to show that nothing
                                   // follows.
                                   F(f).AddHooks(go);
                                   F(f).Frames(1);
                                   F(f).scene().Destroy(go);
                                   F(f).Frames(2);
                               },
                               {"c.Awake@0", "c.OnEnable@0", "c.Start@1", "c.Update@1",
                                "c.Update@2", "c.OnDisable@2", "c.OnDestroy@2"}},
                      HookCase{"NeverActiveObjectIsDestroyedSilently",
                               [](SceneFixture& f, GameObject& go) {
                                   // OnDestroy is owed only to a component that was awoken. This
                                   // one never was, so the log stays empty even though the object
                                   // is destroyed.
                                   go.SetActive(false);
                                   F(f).AddHooks(go);
                                   F(f).scene().Destroy(go);
                                   F(f).Frames(2);
                               },
                               Strings{}},
                      HookCase{"AddedDuringUpdateStartsNextFrame",
                               [](SceneFixture& f, GameObject& go) {
                                   // The frame check keeps the spawner from adding another "n" in
                                   // frame 2. "n" gets Awake and OnEnable inside AddHooks, in the
                                   // middle of frame 1's updates, but its Start waits for frame 2.
                                   // There n.Start comes before s.Update although "s" is the older
                                   // component: pending Starts run ahead of the frame's Updates.
                                   Hooks& spawner = F(f).AddHooks(go, "s");
                                   spawner.onUpdate = [&f](Hooks& self) {
                                       if (Time::FrameCount() == 1) {
                                           F(f).AddHooks(self.gameObject(), "n");
                                       }
                                   };
                                   F(f).Frames(2);
                               },
                               {"s.Awake@0", "s.OnEnable@0", "s.Start@1", "s.Update@1", "n.Awake@1",
                                "n.OnEnable@1", "n.Start@2", "s.Update@2", "n.Update@2"}}),
    [](const ::testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

using ComponentTest = SceneFixture;

// A field set after AddHooks, but still inside the builder, must be visible to Awake. Had Awake
// run inside AddHooks, valueSeenInAwake would be 0, and had it not run at all, -1, instead of 5.
TEST_F(ComponentTest, BuildHoldsHooksBackUntilTheBuilderReturns) {
    Hooks* h = nullptr;
    scene().Build([&] {
        GameObject& go = scene().CreateObject("go");
        h = &AddHooks(go);
        log.push_back("built");
        // A nested build does not release the hooks early.
        scene().Build([&] { AddHooks(scene().CreateObject("inner", &go), "i"); });
        h->value = 5;
        log.push_back("fields set");
    });
    EXPECT_EQ(h->valueSeenInAwake, 5);
    // The held hooks are released component by component in creation order: "c" gets Awake and
    // OnEnable before "i" gets its Awake, not all Awakes first.
    EXPECT_EQ(log, (Strings{"built", "fields set", "c.Awake@0", "c.OnEnable@0", "i.Awake@0",
                            "i.OnEnable@0"}));
}

TEST_F(ComponentTest, InactivePrefabCopyRunsNoHooksUntilActivated) {
    // The false makes the copy start inactive. On an active copy, Awake and OnEnable would already
    // be in the log when Instantiate returns.
    Prefab prefab{"bullet", false, [this](GameObject& root) { AddHooks(root); }};
    GameObject& copy = scene().Instantiate(prefab);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(log.empty());
    copy.SetActive(true);
    EXPECT_EQ(log, (Strings{"c.Awake@0", "c.OnEnable@0"}));
}

// ReserveStorage runs once per component of a built copy, after the builder set its fields and
// whether or not the copy is active; later activations do not repeat it.
TEST_F(ComponentTest, ReserveStorageRunsOnceWhenABuiltCopyIsCompleteActiveOrNot) {
    // Records how often ReserveStorage ran and what it saw. A call made before the builder set
    // wanted would leave preparedWith at 0, and no call at all would leave it at -1, so the two
    // failures can be told apart.
    struct Reserving : Component {
        int wanted = 0;
        int preparedWith = -1;
        int prepares = 0;
        bool awoken = false;
        void ReserveStorage() override {
            ++prepares;
            preparedWith = wanted;
        }
        void Awake() override { awoken = true; }
    };
    Reserving* root = nullptr;
    Reserving* part = nullptr;
    // The fields are set last, after both components exist and the child has been switched off. A
    // call from inside AddComponent would therefore record 0 and not 8 and 32. The two pointers
    // carry the copy's components out to the checks.
    Prefab prefab{"enemy", false, [&](GameObject& r) {
                      root = &r.AddComponent<Reserving>();
                      GameObject& child = scene().CreateObject("flame", &r);
                      child.SetActive(false);
                      part = &child.AddComponent<Reserving>();
                      root->wanted = 8;
                      part->wanted = 32;
                  }};
    GameObject& copy = scene().Instantiate(prefab);
    EXPECT_EQ(root->prepares, 1);
    EXPECT_EQ(root->preparedWith, 8);
    EXPECT_EQ(part->prepares, 1);
    EXPECT_EQ(part->preparedWith, 32);
    EXPECT_FALSE(root->awoken);
    // The child keeps its own inactive flag when the copy is activated, so it needs a SetActive of
    // its own before it awakes. Switching the copy off and on again then gives both components
    // another activation, which would push prepares to 2 if activation called ReserveStorage.
    copy.SetActive(true);
    part->gameObject().SetActive(true);
    copy.SetActive(false);
    copy.SetActive(true);
    EXPECT_TRUE(part->awoken);
    EXPECT_EQ(root->prepares, 1);
    EXPECT_EQ(part->prepares, 1);
    // Outside a build nobody knows when the fields are final: no call.
    auto& loose = scene().CreateObject("loose").AddComponent<Reserving>();
    Frames(1);
    EXPECT_EQ(loose.prepares, 0);
}

// Object "a" is older than "b", yet "b1" is the first component and "a1" lies between the two on
// "b". The expected order thus differs from updating object by object, whichever object went
// first.
TEST_F(ComponentTest, ComponentsUpdateInCreationOrderAcrossObjects) {
    GameObject& a = scene().CreateObject("a");
    GameObject& b = scene().CreateObject("b");
    AddHooks(b, "b1");
    AddHooks(a, "a1");
    AddHooks(b, "b2");
    Frames(1);
    // Drops the Awake, OnEnable, Start and first Update entries, so that the check sees frame 2
    // alone.
    Take();
    Frames(1);
    EXPECT_EQ(log, (Strings{"b1.Update@2", "a1.Update@2", "b2.Update@2"}));
}

// The frame loop passes over idle stretches (more than one word of them) and components
// with no Update of their own; an Update that switches later components on or off, near
// or far, is seen within the same frame, as is one made live again after a plain phase.
TEST_F(ComponentTest, UpdatesSwitchedByAnEarlierUpdateAreSeenInTheSameFrame) {
    // Creation order is update order, so the switcher must come first for its changes to reach the
    // others in the same frame. The 150 plain components set "far" well apart from "near": they
    // would fill more than two words of 64 bits.
    GameObject& first = scene().CreateObject("first");
    Hooks& switcher = AddHooks(first, "switcher");
    GameObject& near = scene().CreateObject("near");
    AddHooks(near, "near");
    for (int i = 0; i < 150; ++i) {
        scene().CreateObject("plain").AddComponent<Component>();
    }
    GameObject& far = scene().CreateObject("far");
    Hooks& farHooks = AddHooks(far, "far");
    GameObject& sleeper = scene().CreateObject("sleeper");
    AddHooks(sleeper, "sleeper");
    // Two frames get every Start out of the way, so "sleeper" can go straight to Update when it is
    // woken later. It then sits out frame 3, which makes the next tick frame 4.
    Frames(2);
    sleeper.SetActive(false);
    Frames(1);
    Take();

    // The enable and disable hooks fire inside the switcher's Update and so follow its entry
    // directly. "near" and "far" lose an Update they were due in this frame, and "sleeper" gains
    // one.
    switcher.onUpdate = [&](Hooks&) {
        near.SetActive(false);
        farHooks.SetEnabled(false);
        sleeper.SetActive(true);
    };
    Frames(1);
    EXPECT_EQ(log, (Strings{"switcher.Update@4", "near.OnDisable@4", "far.OnDisable@4",
                            "sleeper.OnEnable@4", "sleeper.Update@4"}));
    Take();

    // The reverse of the step before: "near" and "far" must be picked up again in the frame that
    // switches them on, and "sleeper" must drop out before its turn.
    switcher.onUpdate = [&](Hooks&) {
        near.SetActive(true);
        farHooks.SetEnabled(true);
        sleeper.SetActive(false);
    };
    Frames(1);
    EXPECT_EQ(log, (Strings{"switcher.Update@5", "near.OnEnable@5", "far.OnEnable@5",
                            "sleeper.OnDisable@5", "near.Update@5", "far.Update@5"}));
}

TEST_F(ComponentTest, DestroyedObjectStaysUntilTheFrameEnds) {
    GameObject& killer = scene().CreateObject("killer");
    GameObject& victim = scene().CreateObject("victim");
    GameObject& child = scene().CreateObject("child", &victim);
    // The killer was created first, so in frame 2 its request comes before the victim and the
    // child have had their turn. Their Update@2 entries therefore show that Destroy removes
    // nothing on the spot.
    AddHooks(killer, "k").onUpdate = [&](Hooks&) {
        if (Time::FrameCount() == 2) {
            scene().Destroy(victim);
        }
    };
    AddHooks(victim, "v");
    AddHooks(child, "ch");
    Frames(1);
    Take();
    Frames(1);
    // The victim still updates in the frame that asked for its end; children go first.
    EXPECT_EQ(log, (Strings{"k.Update@2", "v.Update@2", "ch.Update@2", "v.OnDisable@2",
                            "ch.OnDisable@2", "ch.OnDestroy@2", "v.OnDestroy@2"}));
    // The child goes with its parent without a request of its own. What remains is the killer and
    // its one Hooks component.
    EXPECT_EQ(scene().Find("victim"), nullptr);
    EXPECT_EQ(scene().Find("child"), nullptr);
    EXPECT_EQ(scene().Objects().size(), 1u);
    EXPECT_EQ(scene().ComponentCount(), 1u);
}

TEST_F(ComponentTest, ObjectDestroyedByAnOnDestroyHookGoesAtTheSameFrameEnd) {
    GameObject& a = scene().CreateObject("a");
    GameObject& b = scene().CreateObject("b");
    // Asks for another object's end from within its own. next is used unchecked, so it must be set
    // before the owner is destroyed.
    struct Chain : Component {
        GameObject* next = nullptr;
        void OnDestroy() override { next->scene().Destroy(*next); }
    };
    a.AddComponent<Chain>().next = &b;
    // The request for "b" is made only while "a" is being destroyed at the end of the frame. With
    // a single tick, "b" is gone only if that same pass also takes up requests that arrive while
    // it runs.
    scene().Destroy(a);
    Frames(1);
    EXPECT_EQ(scene().Objects().size(), 0u);
}

}  // namespace
}  // namespace scene_test
