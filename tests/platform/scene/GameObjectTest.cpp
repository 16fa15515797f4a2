/*
 * Checks how activation and transforms pass down a hierarchy of objects, and what activation does
 * to routines running on them. Activation is followed through the fixture's hook log and a Ticker
 * that counts resumed frames. World transforms are compared bit for bit with a separate
 * calculation that climbs the parents.
 */
#include "platform/scene/GameObject.h"

#include "platform/routine/Waits.h"
#include "tests/platform/scene/SceneFixture.h"

#include <cstdint>
#include <cstring>

namespace scene_test {
namespace {

using Strings = std::vector<std::string>;
using GameObjectTest = SceneFixture;

// Adds one tick for each frame it is resumed in. The loop has no exit, so a count that stands
// still means the routine was ended from outside.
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
    // Switched off before the children exist, so that adding hooks to them logs nothing yet.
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
    // The routine waits before it counts, and two frames still give two ticks: the first wait is
    // over in the first tick after the start.
    Frames(2);
    EXPECT_EQ(ticker.ticks, 2);
    Take();

    // Deactivation reaches the grandchild and ends its routine for good, not just pausing it. The
    // child's own flag stays true, which is why activating the parent alone brings both back.
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Strings{"child.OnDisable@2", "grand.OnDisable@2"}));
    EXPECT_TRUE(h.HasEnded());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Strings{"child.OnEnable@2", "grand.OnEnable@2"}));
    // An ended routine cannot be started again.
    ticker.StartCoroutine(h);
    // Three more active frames leave the count at 2, so neither the activation nor the attempt to
    // pass in the ended handle resumed it.
    Frames(3);
    EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(GameObjectTest, RoutinesDoNotStartOnAnInactiveObject) {
    GameObject& go = scene().CreateObject("go");
    Ticker& ticker = go.AddComponent<Ticker>();
    go.SetActive(false);
    // The refusal shows in the returned handle, which is not valid.
    EXPECT_FALSE(ticker.StartCoroutine(ticker.Tick()).Valid());
}

TEST_F(GameObjectTest, DisablingOneComponentKeepsItsRoutinesRunning) {
    GameObject& go = scene().CreateObject("go");
    Ticker& ticker = go.AddComponent<Ticker>();
    ticker.StartCoroutine(ticker.Tick());
    // Disabling the component is weaker than deactivating its object: hooks such as Update stop,
    // but the routine keeps counting.
    ticker.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ticker.ticks, 2);
}

TEST_F(GameObjectTest, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivation) {
    GameObject& parent = scene().CreateObject("parent");
    // With the parent moved and turned, keeping the old local values would put the object
    // somewhere else in the world, so the position check below can tell the two apart.
    parent.SetPosition({2.0f, 0.0f});
    parent.SetRotation(Quaternion::FromZ(90.0f));
    parent.SetActive(false);
    GameObject& go = scene().CreateObject("go");
    go.SetPosition({3.0f, 1.0f});
    AddHooks(go);
    Take();
    // Moving under an inactive parent deactivates the object at once, which logs OnDisable@0.
    go.SetParent(&parent);
    EXPECT_EQ(go.Position(), Vector3(3.0f, 1.0f));
    EXPECT_FALSE(go.ActiveInHierarchy());
    EXPECT_EQ(Take(), (Strings{"c.OnDisable@0"}));
    // The shift is along the world's x axis although the parent is turned by 90 degrees: the
    // child's x goes from 3 to 4 and its y stays at 1.
    parent.Translate({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(go.Position(), Vector3(4.0f, 1.0f));
}

// What a child's world transform is, level by level from its parent, as written out by
// hand: the scene must give exactly these bits however it walks the chain.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
// Climbs to the root first and then applies one level at a time on the way back. The order of the
// operations is part of the expectation, since regrouping the products could round differently and
// change the last bits.
Pose ReferencePose(const GameObject& o) {
    if (!o.Parent()) {
        // A root's rotation is handed on as it was set, while every level below normalises its
        // product.
        return {o.LocalPosition(), o.LocalRotation(), o.LocalScale()};
    }
    const Pose p = ReferencePose(*o.Parent());
    const Vector3 l = o.LocalPosition();
    const Vector3 k = o.LocalScale();
    const Vector3 scaled{l.x * p.scale.x, l.y * p.scale.y, l.z * p.scale.z};
    return {p.position + p.rotation * scaled,
            (p.rotation * o.LocalRotation()).Normalized(),
            {p.scale.x * k.x, p.scale.y * k.y, p.scale.z * k.z}};
}

template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==, as it tells 0.0 from -0.0. It suits only types without padding bytes,
    // whose content would be arbitrary.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(GameObjectTest, ChainsOfChildrenGiveTheirWorldTransformsBitForBit) {
    std::uint32_t seed = 12345;
    // The fixed seed gives the same chains on every run. The shift leaves 24 bits, which a float
    // holds exactly, and dividing by 2 to the power of 24 gives a fraction from 0 up to but not
    // including 1.
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    // Scales: uniform, non-uniform, mirrored and flat (zero) ones.
    const std::vector<Vector3> scales{{1.0f, 1.0f, 1.0f},  {2.0f, 2.0f, 1.0f}, {0.5f, 3.0f, 1.0f},
                                      {-1.0f, 1.0f, 1.0f}, {0.0f, 2.0f, 1.0f}, {1.3f, -0.7f, 2.0f}};
    for (int chain = 0; chain < 60; ++chain) {
        GameObject* o = nullptr;
        const int depth = 1 + chain % 5;
        for (int level = 0; level < depth; ++level) {
            // The previous level becomes the parent; in the first round it is null, which makes
            // the root.
            o = &scene().CreateObject("level", o);
            o->SetLocalPosition({next(-5, 5), next(-9, 9), next(-1, 1)});
            // Not always of unit length: a rotation set by hand need not be.
            o->SetLocalRotation(Quaternion::FromZ(next(0, 360)) *
                                Quaternion{0.0f, 0.0f, 0.0f, next(0.5f, 1.5f)});
            // Chain 4, for example, has five levels and takes entries 4, 5, 0, 1 and 2. Its root
            // is flat in x, so the world scale's x is 0 at each level.
            o->SetLocalScale(scales[static_cast<std::size_t>(chain + level) % scales.size()]);
        }
        const Pose want = ReferencePose(*o);
        const Vector3 point{next(-3, 3), next(-3, 3), 0.0f};
        const Vector3 s = want.scale;
        const Vector3 scaled{point.x * s.x, point.y * s.y, point.z * s.z};
        const Vector3 world = want.position + want.rotation * scaled;
        // Goes backwards through the transform: take off the position, undo the rotation, then
        // divide by the scale.
        const Vector3 r = want.rotation.Inverse() * (point - want.position);
        // A flat axis cannot be inverted; the expected local coordinate there is 0, not infinity
        // or NaN.
        auto safe = [](float v, float d) { return d != 0.0f ? v / d : 0.0f; };
        const Vector3 local{safe(r.x, s.x), safe(r.y, s.y), safe(r.z, s.z)};
        EXPECT_TRUE(SameBits(o->Position(), want.position)) << "chain " << chain;
        EXPECT_TRUE(SameBits(o->Rotation(), want.rotation)) << "chain " << chain;
        EXPECT_TRUE(SameBits(o->LossyScale(), want.scale)) << "chain " << chain;
        EXPECT_TRUE(SameBits(o->TransformPoint(point), world)) << "chain " << chain;
        EXPECT_TRUE(SameBits(o->InverseTransformPoint(point), local)) << "chain " << chain;
    }
}

}  // namespace
}  // namespace scene_test
