#include "platform/physics/PhysicsWorld.h"

#include "platform/math/Random.h"
#include "platform/time/Time.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <utility>

namespace physics_test {
namespace {

// Two unit circles, A at the origin and B parked far away; each step of a case does one
// action, runs one frame, and checks how often each side has been told so far.
enum class Act {
    None,
    Overlap,
    Separate,
    DisableA,
    EnableA,
    ToggleA,  // off and on again before the next step
    DeactivateB,
    ActivateB,
    ReactivateB,  // off and on again before the next step
    DisableLogA,
};

struct RuleStep {
    Act act;
    int toldA;
    int toldB;
};

struct RuleCase {
    const char* name;
    std::vector<RuleStep> steps;
};

class ContactRulesTest : public PhysicsFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ContactRulesTest, BeginsFollowTheRules) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    GameObject& b = Object("B", {10.0f, 0.0f});
    CircleCollider2D& ca = AddCircle(a, 0.5f);
    AddCircle(b, 0.5f);
    ContactLog& la = AddLog(a);
    ContactLog& lb = AddLog(b);
    int stepNo = 0;
    for (const RuleStep& s : GetParam().steps) {
        switch (s.act) {
            case Act::None:
                break;
            case Act::Overlap:
                b.SetPosition({0.6f, 0.0f});
                break;
            case Act::Separate:
                b.SetPosition({10.0f, 0.0f});
                break;
            case Act::DisableA:
                ca.SetEnabled(false);
                break;
            case Act::EnableA:
                ca.SetEnabled(true);
                break;
            case Act::ToggleA:
                ca.SetEnabled(false);
                ca.SetEnabled(true);
                break;
            case Act::DeactivateB:
                b.SetActive(false);
                break;
            case Act::ActivateB:
                b.SetActive(true);
                break;
            case Act::ReactivateB:
                b.SetActive(false);
                b.SetActive(true);
                break;
            case Act::DisableLogA:
                la.SetEnabled(false);
                break;
        }
        Frames(1);
        ++stepNo;
        EXPECT_EQ(la.count, s.toldA) << "step " << stepNo;
        EXPECT_EQ(lb.count, s.toldB) << "step " << stepNo;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactRulesTest,
    ::testing::Values(
        RuleCase{"OverlapBeginsOnce", {{Act::Overlap, 1, 1}, {Act::None, 1, 1}, {Act::None, 1, 1}}},
        RuleCase{"SeparateThenOverlapBeginsAgain",
                 {{Act::Overlap, 1, 1}, {Act::Separate, 1, 1}, {Act::Overlap, 2, 2}}},
        RuleCase{"DisableThenEnableColliderBeginsAgain",
                 {{Act::Overlap, 1, 1}, {Act::DisableA, 1, 1}, {Act::EnableA, 2, 2}}},
        RuleCase{"ColliderOffAndOnBetweenStepsBeginsAgain",
                 {{Act::Overlap, 1, 1}, {Act::ToggleA, 2, 2}, {Act::None, 2, 2}}},
        RuleCase{"DeactivateThenActivateObjectBeginsAgain",
                 {{Act::Overlap, 1, 1}, {Act::DeactivateB, 1, 1}, {Act::ActivateB, 2, 2}}},
        RuleCase{"ObjectOffAndOnBetweenStepsBeginsAgain",
                 {{Act::Overlap, 1, 1}, {Act::ReactivateB, 2, 2}}},
        RuleCase{
            "DisabledColliderNeverBegins",
            {{Act::DisableA, 0, 0}, {Act::Overlap, 0, 0}, {Act::None, 0, 0}, {Act::EnableA, 1, 1}}},
        RuleCase{"InactiveObjectNeverBegins",
                 {{Act::DeactivateB, 0, 0}, {Act::Overlap, 0, 0}, {Act::ActivateB, 1, 1}}},
        RuleCase{"DisabledComponentIsNotToldButOtherSideIs",
                 {{Act::DisableLogA, 0, 0}, {Act::Overlap, 0, 1}}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, BothSidesAreToldWithTheOtherCollider) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    GameObject& b = Object("B", {0.5f, 0.0f});
    CircleCollider2D& ca = AddCircle(a, 0.5f);
    BoxCollider2D& cb = AddBox(b, {1.0f, 1.0f});
    ContactLog& la = AddLog(a);
    ContactLog& lb = AddLog(b);
    Frames(1);
    EXPECT_EQ(la.last, &cb);
    EXPECT_EQ(lb.last, &ca);
    EXPECT_EQ(world().ContactCount(), 1u);
    EXPECT_EQ(world().BeganLastStep(), 1u);
}

TEST_F(PhysicsWorldTest, EveryEnabledComponentOfTheObjectIsTold) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    GameObject& b = Object("B", {0.0f, 0.0f});
    AddCircle(a, 0.5f);
    AddCircle(b, 0.5f);
    ContactLog& first = AddLog(a);
    ContactLog& second = AddLog(a);
    ContactLog& off = AddLog(a);
    off.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(off.count, 0);
}

TEST_F(PhysicsWorldTest, BeginsOfOneStepAreDeliveredInJoiningOrder) {
    for (const char* name : {"A", "B", "C"}) {
        GameObject& go = Object(name, {0.0f, 0.0f});
        AddCircle(go, 0.5f);
        AddLog(go);
    }
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A<B", "B<A", "A<C", "C<A", "B<C", "C<B"}));
}

// A dash that passes through three posts and ends on a fourth, in the step a pair of
// circles elsewhere begins touching: crossed and touching begins come in one pair order.
TEST_F(PhysicsWorldTest, CrossedAndTouchingBeginsOfOneStepAreDeliveredInPairOrder) {
    GameObject& q = Object("Q", {0.0f, 10.0f});
    AddCircle(q, 0.5f);
    AddLog(q);
    const auto post = [&](const char* name, float x) {
        GameObject& go = Object(name, {x, 0.0f});
        AddBox(go, {0.1f, 1.0f});
        AddLog(go);
    };
    post("T0", 1.0f);
    GameObject& dasher = Object("D", {0.0f, 0.0f});
    AddCircle(dasher, 0.2f).continuous = true;
    AddLog(dasher);
    post("T1", 2.0f);
    post("T2", 5.0f);  // where the dash ends
    post("T3", 3.0f);
    GameObject& p = Object("P", {3.0f, 10.0f});
    AddCircle(p, 0.5f);
    AddLog(p);
    Frames(1);
    ASSERT_TRUE(log.empty());
    dasher.SetPosition({5.0f, 0.0f});
    p.SetPosition({0.5f, 10.0f});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Q<P", "P<Q", "T0<D", "D<T0", "D<T1", "T1<D", "D<T2",
                                             "T2<D", "D<T3", "T3<D"}));
    EXPECT_EQ(world().ContactCount(), 2u);  // the crossed posts are not touching
    EXPECT_EQ(world().BeganLastStep(), 5u);
}

// Deactivates the other side's object when told, as a killing blow returns an enemy to
// its pool.
struct Killer : Component {
    void OnTriggerEnter2D(Collider2D& other) override { other.gameObject().SetActive(false); }
};

TEST_F(PhysicsWorldTest, SideDeactivatedByAnEarlierDeliveryIsNotToldButTheOtherSideIs) {
    // The enemy touches two damage sources in one step; the first one kills it.
    GameObject& enemy = Object("E", {0.0f, 0.0f});
    AddBox(enemy, {2.0f, 1.0f});
    AddLog(enemy);
    GameObject& d1 = Object("D1", {-1.0f, 0.0f});
    AddCircle(d1, 0.3f);
    AddLog(d1);
    d1.AddComponent<Killer>();
    GameObject& d2 = Object("D2", {1.0f, 0.0f});
    AddCircle(d2, 0.3f);
    AddLog(d2);
    Frames(1);
    EXPECT_FALSE(enemy.ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"E<D1", "D1<E", "D2<E"}));
}

TEST_F(PhysicsWorldTest, CollidersOfOneObjectNeverMeetButAChildsMeetItsParents) {
    GameObject& body = Object("Body", {0.0f, 0.0f});
    AddCircle(body, 0.5f);
    AddBox(body, {1.0f, 1.0f});
    AddLog(body);
    GameObject& blade = scene().CreateObject("Blade", &body);
    AddCircle(blade, 0.2f);
    AddLog(blade);
    Frames(1);
    // Two of the body's colliders meet the blade's; none meets the other on the body.
    EXPECT_EQ(world().ContactCount(), 2u);
    EXPECT_EQ(log,
              (std::vector<std::string>{"Body<Blade", "Blade<Body", "Body<Blade", "Blade<Body"}));
}

// Logs its frame steps, to place contact delivery inside the frame.
struct FrameMarks : Component {
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
    void OnTriggerEnter2D(Collider2D&) override { log->push_back("Contact"); }
};

TEST_F(PhysicsWorldTest, ContactsAreDeliveredAfterStartAndBeforeUpdate) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    GameObject& b = Object("B", {0.2f, 0.0f});
    AddCircle(a, 0.5f);
    AddCircle(b, 0.5f);
    a.AddComponent<FrameMarks>().log = &log;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "Contact", "Update"}));
}

TEST_F(PhysicsWorldTest, NoStepsAndNoContactsWhileTimeStands) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    GameObject& b = Object("B", {0.2f, 0.0f});
    AddCircle(a, 0.5f);
    AddCircle(b, 0.5f);
    ContactLog& la = AddLog(a);
    Time::SetTimeScale(0.0f);
    Frames(3);
    EXPECT_EQ(la.count, 0);
    Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(la.count, 1);
}

TEST_F(PhysicsWorldTest, DestroyedObjectLeavesTheWorldAtTheEndOfTheFrame) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    AddCircle(a, 0.5f);
    GameObject& b = Object("B", {0.2f, 0.0f});
    AddCircle(b, 0.5f);
    Frames(1);
    scene().Destroy(b);
    EXPECT_EQ(world().ColliderCount(), 2u);
    Frames(1);
    EXPECT_EQ(world().ColliderCount(), 1u);
}

TEST_F(PhysicsWorldTest, OverlapCircleFindsCollidersInJoiningOrderFromCurrentTransforms) {
    GameObject& far = Object("Far", {5.0f, 0.0f});
    auto& farCol = AddCircle(far, 0.5f);
    GameObject& box = Object("Box", {1.0f, 0.0f});
    auto& boxCol = AddBox(box, {1.0f, 1.0f});
    GameObject& off = Object("Off", {0.0f, 0.0f});
    AddCircle(off, 0.5f).SetEnabled(false);
    std::vector<Collider2D*> found;
    EXPECT_EQ(world().OverlapCircle({0.0f, 0.0f}, 0.6f, found), 1u);
    EXPECT_EQ(found, (std::vector<Collider2D*>{&boxCol}));
    far.SetPosition({0.5f, 0.0f});  // no step needed
    world().OverlapCircle({0.0f, 0.0f}, 0.6f, found);
    EXPECT_EQ(found, (std::vector<Collider2D*>{&farCol, &boxCol}));
    world().OverlapCircle({-3.0f, 0.0f}, 0.5f, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsWorldTest, OverlapPointGivesTheFirstJoinedColliderContainingIt) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    auto& ca = AddBox(a, {2.0f, 2.0f});
    GameObject& b = Object("B", {0.5f, 0.0f});
    auto& cb = AddCircle(b, 0.5f);
    EXPECT_EQ(world().OverlapPoint({0.9f, 0.0f}), &ca);
    EXPECT_EQ(world().OverlapPoint({1.05f, 0.0f}), nullptr);
    ca.SetEnabled(false);
    EXPECT_EQ(world().OverlapPoint({0.9f, 0.0f}), &cb);
    EXPECT_TRUE(cb.OverlapPoint({0.9f, 0.0f}));
}

// On its first contact, switches a third collider off and brings in a new one, in the
// middle of the step's deliveries.
struct Switcher : Component {
    Collider2D* off = nullptr;
    std::function<void()> spawn;
    bool done = false;
    void OnTriggerEnter2D(Collider2D&) override {
        if (!done) {
            done = true;
            off->SetEnabled(false);
            spawn();
        }
    }
};

TEST_F(PhysicsWorldTest, HandlersMaySwitchCollidersDuringDelivery) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    AddCircle(a, 0.5f);
    AddLog(a);
    GameObject& b = Object("B", {0.0f, 0.0f});
    AddCircle(b, 0.5f);
    AddLog(b);
    GameObject& c = Object("C", {0.0f, 0.0f});
    auto& cc = AddCircle(c, 0.5f);
    AddLog(c);
    auto& sw = a.AddComponent<Switcher>();
    sw.off = &cc;
    sw.spawn = [this] {
        GameObject& d = Object("D", {0.0f, 0.0f});
        AddCircle(d, 0.5f);
        AddLog(d);
    };
    Frames(1);
    // C's collider went off after the step's begins were found: C is still active, so
    // both of its contacts are still delivered. D joins in the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"A<B", "B<A", "A<C", "C<A", "B<C", "C<B"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A<D", "D<A", "B<D", "D<B"}));
    EXPECT_EQ(world().ColliderCount(), 3u);
    EXPECT_EQ(world().ContactCount(), 3u);
}

TEST_F(PhysicsWorldTest, ObjectAtAnUndefinedPositionTouchesNothing) {
    GameObject& a = Object("A", {0.0f, 0.0f});
    AddCircle(a, 0.5f);
    ContactLog& la = AddLog(a);
    GameObject& lost = Object("Lost", {std::nanf(""), 0.0f});
    AddCircle(lost, 0.5f);
    GameObject& far = Object("Far", {std::numeric_limits<float>::infinity(), 0.0f});
    AddBox(far, {1.0f, 1.0f});
    Frames(2);
    EXPECT_EQ(la.count, 0);
    lost.SetPosition({0.2f, 0.0f});
    Frames(1);
    EXPECT_EQ(la.count, 1);
}

// The sweep-and-prune must find exactly the pairs a check of every pair finds, while
// colliders move, teleport, leave and join, and the crowd turns from wide to tall.
using PairKeys = std::set<std::pair<std::uint32_t, std::uint32_t>>;

// The touching pairs (by contact id, lower first) among the items' registered colliders,
// found by testing every pair: what the broadphase must agree with.
template <class Items>
PairKeys TouchingByCheckingEveryPair(const Items& items) {
    PairKeys touching;
    WorldShape sa, sb;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].col->IsRegistered()) {
            continue;
        }
        items[i].col->ComputeWorldShape(sa);
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (!items[j].col->IsRegistered()) {
                continue;
            }
            items[j].col->ComputeWorldShape(sb);
            if (Overlaps(sa, sb)) {
                const std::uint32_t ia = items[i].col->ContactId();
                const std::uint32_t ib = items[j].col->ContactId();
                touching.emplace(std::min(ia, ib), std::max(ia, ib));
            }
        }
    }
    return touching;
}

std::size_t CountNew(const PairKeys& now, const PairKeys& before) {
    std::size_t fresh = 0;
    for (const auto& key : now) {
        fresh += before.count(key) == 0 ? 1 : 0;
    }
    return fresh;
}

TEST_F(PhysicsWorldTest, BroadphaseFindsTheSamePairsAsCheckingEveryPair) {
    Random::InitState(1234);
    struct Item {
        GameObject* go;
        Collider2D* col;
    };
    std::vector<Item> items;
    for (int i = 0; i < 300; ++i) {
        GameObject& go = Object("o" + std::to_string(i),
                                {Random::Range(-8.0f, 8.0f), Random::Range(-1.0f, 1.0f)},
                                Random::Range(0.0f, 360.0f));
        Collider2D* col = nullptr;
        switch (i % 3) {
            case 0:
                col = &AddCircle(go, Random::Range(0.05f, 0.4f));
                break;
            case 1:
                col = &AddBox(go, {Random::Range(0.1f, 0.8f), Random::Range(0.1f, 0.8f)});
                break;
            default: {
                auto& p = go.AddComponent<PolygonCollider2D>();
                p.points = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.4f}};
                col = &p;
            }
        }
        items.push_back({&go, col});
    }
    // Long walls across the crowd lie in many strips at once.
    for (Vector2 size : {Vector2{14.0f, 0.3f}, Vector2{0.3f, 14.0f}}) {
        GameObject& wall = Object("wall", {0.0f, 0.0f}, 5.0f);
        items.push_back({&wall, &AddBox(wall, size)});
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> before;
    for (int frame = 0; frame < 40; ++frame) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            GameObject& go = *items[i].go;
            if (go.name == "wall") {
                go.RotateZ(1.0f);
                continue;
            }
            const float r = Random::Value();
            if (r < 0.02f) {
                go.SetActive(!go.ActiveSelf());
            } else if (r < 0.04f) {
                items[i].col->SetEnabled(!items[i].col->IsEnabled());
            } else if (r < 0.06f) {
                // Teleport; from frame 20 on the crowd gathers in a tall column.
                const float w = frame < 20 ? 8.0f : 1.0f;
                const float h = frame < 20 ? 1.0f : 8.0f;
                go.SetPosition({Random::Range(-w, w), Random::Range(-h, h)});
            } else {
                go.Translate(Vector3(Random::Range(-0.05f, 0.05f), Random::Range(-0.05f, 0.05f)));
                go.RotateZ(Random::Range(-10.0f, 10.0f));
            }
        }
        Frames(1);
        PairKeys now = TouchingByCheckingEveryPair(items);
        const std::size_t began = CountNew(now, before);
        ASSERT_EQ(world().ContactCount(), now.size()) << "frame " << frame;
        ASSERT_EQ(world().BeganLastStep(), began) << "frame " << frame;
        before = std::move(now);
    }
    EXPECT_GT(before.size(), 20u);  // the column is crowded
}

// A tall column along the sweep axis where colliders overtake each other by zero to a
// dozen places each step, and twins share one position exactly (equal sweep keys): every
// step must find exactly the pairs a check of every pair finds.
TEST_F(PhysicsWorldTest, OvertakingAndStackedCollidersAreFoundAsByCheckingEveryPair) {
    Random::InitState(4321);
    struct Item {
        GameObject* go;
        Collider2D* col;
        float speed;
    };
    std::vector<Item> items;
    for (int i = 0; i < 240; ++i) {
        GameObject& go = Object("o" + std::to_string(i),
                                {Random::Range(-0.3f, 0.3f), Random::Range(-6.0f, 6.0f)});
        Collider2D* col =
            i % 9 == 0 ? static_cast<Collider2D*>(&AddBox(go, {0.1f, 0.15f}))
                       : static_cast<Collider2D*>(&AddCircle(go, Random::Range(0.03f, 0.1f)));
        items.push_back({&go, col, Random::Range(-0.25f, 0.25f)});
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> before;
    std::size_t beganTotal = 0;
    for (int frame = 0; frame < 50; ++frame) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            GameObject& go = *items[i].go;
            Vector3 p = go.Position();
            p.y += items[i].speed;
            if (std::fabs(p.y) > 6.0f) {
                items[i].speed = -items[i].speed;
            }
            go.SetPosition(p);
            // Every fourth sits exactly on its neighbour, then drifts off with it.
            if (i % 4 == 1 && frame % 10 == 0) {
                go.SetPosition(items[i - 1].go->Position());
                items[i].speed = items[i - 1].speed;
            }
        }
        Frames(1);
        PairKeys now = TouchingByCheckingEveryPair(items);
        const std::size_t began = CountNew(now, before);
        ASSERT_EQ(world().ContactCount(), now.size()) << "frame " << frame;
        ASSERT_EQ(world().BeganLastStep(), began) << "frame " << frame;
        beganTotal += began;
        before = std::move(now);
    }
    EXPECT_GT(beganTotal, 500u);
}

// Writes (its object's number, the other collider's id) for each contact it is told of.
struct PairLog : Component {
    std::vector<std::pair<int, std::uint32_t>>* log = nullptr;
    int number = 0;
    void OnTriggerEnter2D(Collider2D& other) override {
        log->emplace_back(number, other.ContactId());
    }
};

// A dense crowd of circles (the common case, swept in strips), with boxes, objects
// carrying two circles, children, joins, leaves and teleports: every step must tell
// exactly the pairs a check of every pair finds beginning, in order of the pair's ids,
// the lower id's side first.
TEST_F(PhysicsWorldTest, CrowdIsToldTheBeginsACheckOfEveryPairFindsInPairOrder) {
    Random::InitState(77);
    struct Item {
        GameObject* go;
        std::vector<Collider2D*> cols;
        int number;
    };
    std::vector<Item> items;
    std::vector<std::pair<int, std::uint32_t>> told;
    const auto logOn = [&](GameObject& go, int number) {
        auto& l = go.AddComponent<PairLog>();
        l.log = &told;
        l.number = number;
    };
    for (int i = 0; i < 400; ++i) {
        GameObject& go = Object("c" + std::to_string(i),
                                {Random::Range(-3.0f, 3.0f), Random::Range(-5.0f, 5.0f)},
                                Random::Range(0.0f, 360.0f));
        Item item{&go, {}, i};
        if (i % 25 == 0) {
            item.cols.push_back(&AddBox(go, {Random::Range(0.1f, 0.6f), 0.3f}));
        } else {
            CircleCollider2D& c = AddCircle(go, Random::Range(0.1f, 0.25f));
            c.offset = i % 7 == 0 ? Vector2{0.1f, -0.05f} : Vector2::Zero();
            item.cols.push_back(&c);
        }
        if (i % 31 == 0) {
            item.cols.push_back(&AddCircle(go, 0.15f));  // two colliders, one object
        }
        if (i % 37 == 0) {
            go.SetLocalScale({1.5f, 0.8f, 1.0f});
        }
        logOn(go, i);
        items.push_back(item);
    }
    // Children turn and move with their parents and meet them.
    for (int i = 0; i < 8; ++i) {
        GameObject& child = Object("child" + std::to_string(i), {0.0f, 0.0f});
        child.SetParent(items[static_cast<std::size_t>(i * 41)].go);
        child.SetLocalPosition({0.2f, 0.0f, 0.0f});
        const int number = static_cast<int>(items.size());
        items.push_back({&child, {&AddCircle(child, 0.1f)}, number});
        logOn(child, number);
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> before;
    std::size_t beganTotal = 0;
    std::size_t heapPairs = 0;
    WorldShape sa, sb;
    for (int frame = 0; frame < 60; ++frame) {
        for (Item& item : items) {
            GameObject& go = *item.go;
            if (go.Parent()) {
                continue;
            }
            // Bursts: the whole crowd in a heap (thousands of pairs) and scattered again
            // the step after; a third of it leaving at once, then joining at once.
            if (frame == 30) {
                go.SetPosition({Random::Range(-0.3f, 0.3f), Random::Range(-0.3f, 0.3f)});
                continue;
            }
            if (frame == 31) {
                go.SetPosition({Random::Range(-3.0f, 3.0f), Random::Range(-5.0f, 5.0f)});
                continue;
            }
            if (frame == 40 || frame == 41) {
                if (item.number % 3 == 0) {
                    go.SetActive(frame == 41);
                }
                continue;
            }
            const float r = Random::Value();
            if (r < 0.01f) {
                go.SetActive(!go.ActiveSelf());
            } else if (r < 0.02f) {
                item.cols[0]->SetEnabled(!item.cols[0]->IsEnabled());
            } else if (r < 0.03f) {
                go.SetPosition({Random::Range(-3.0f, 3.0f), Random::Range(-5.0f, 5.0f)});
            } else {
                go.Translate(Vector3(Random::Range(-0.06f, 0.06f), Random::Range(-0.06f, 0.06f)));
                go.RotateZ(Random::Range(-20.0f, 20.0f));
            }
        }
        told.clear();
        Frames(1);
        struct Col {
            Collider2D* col;
            int number;
            const GameObject* go;
        };
        std::vector<Col> live;
        for (const Item& item : items) {
            for (Collider2D* c : item.cols) {
                if (c->IsRegistered()) {
                    live.push_back({c, item.number, item.go});
                }
            }
        }
        std::sort(live.begin(), live.end(), [](const Col& a, const Col& b) {
            return a.col->ContactId() < b.col->ContactId();
        });
        std::set<std::pair<std::uint32_t, std::uint32_t>> now;
        std::vector<std::pair<int, std::uint32_t>> expected;
        for (std::size_t i = 0; i < live.size(); ++i) {
            live[i].col->ComputeWorldShape(sa);
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                if (live[i].go == live[j].go) {
                    continue;
                }
                live[j].col->ComputeWorldShape(sb);
                if (!Overlaps(sa, sb)) {
                    continue;
                }
                const std::pair<std::uint32_t, std::uint32_t> key{live[i].col->ContactId(),
                                                                  live[j].col->ContactId()};
                now.insert(key);
                if (before.count(key) == 0) {
                    expected.emplace_back(live[i].number, key.second);
                    expected.emplace_back(live[j].number, key.first);
                }
            }
        }
        ASSERT_EQ(world().ContactCount(), now.size()) << "frame " << frame;
        if (frame == 30) {
            heapPairs = now.size();
        }
        ASSERT_EQ(told, expected) << "frame " << frame;
        beganTotal += expected.size();
        before = std::move(now);
    }
    EXPECT_GT(before.size(), 60u);  // crowded enough for the strips
    EXPECT_GT(beganTotal, 1000u);
    EXPECT_GT(heapPairs, 5000u);
}

}  // namespace
}  // namespace physics_test
