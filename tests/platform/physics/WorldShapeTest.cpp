/*
 * Checks the world-space shapes that colliders produce and whether two such shapes overlap. A
 * table of shape pairs is turned into real objects, tested directly through Overlaps() and then
 * again through one step of the physics world, so both routes must agree. The remaining tests
 * cover the convex hull and colliders under parents, where position, rotation and scale come from
 * a whole chain of objects. Shapes are computed only after the collider's fields and the object's
 * transform have been set.
 */
#include "platform/physics/WorldShape.h"

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Plain description of one collider and its object, so that table rows can be written before a
// scene exists. Make() reads radius, size or points according to kind; the pose, scale and offset
// apply to all three kinds.
struct ShapeSpec {
    enum class Kind { Circle, Box, Polygon } kind = Kind::Circle;
    float radius = 0.0f;
    Vector2 size;
    std::vector<Vector2> points;
    Vector2 position;
    float degrees = 0.0f;
    Vector2 scale = Vector2::One();
    Vector2 offset;
};

// A scale of (2, 1) takes radius 0.5 to a reach of 1 along x, so a second circle of radius 0.5 at
// x = 1.4 is touched (1 + 0.5 > 1.4). Unscaled, the two reach only 1.0.
ShapeSpec Circle(float r, Vector2 at, Vector2 scale = Vector2::One()) {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Circle;
    s.radius = r;
    s.position = at;
    s.scale = scale;
    return s;
}
// Takes the full width and height, not half extents: a 1 x 1 box ends at 0.5 from its centre, and
// turned by 45 degrees its corners reach about 0.707 along the axes.
ShapeSpec Box(Vector2 size, Vector2 at, float degrees = 0.0f) {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Box;
    s.size = size;
    s.position = at;
    s.degrees = degrees;
    return s;
}
ShapeSpec Polygon(std::vector<Vector2> pts, Vector2 at, float degrees = 0.0f) {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Polygon;
    s.points = std::move(pts);
    s.position = at;
    s.degrees = degrees;
    return s;
}
// Replaces the rotation as well as the offset. With offset (1, 0) and 90 degrees the shape's
// centre lands at (0, 1), so a circle at (0, 1.25) is 0.25 away, within the radii 0.2 + 0.1.
ShapeSpec WithOffset(ShapeSpec s, Vector2 offset, float degrees) {
    s.offset = offset;
    s.degrees = degrees;
    return s;
}

// The long side is the line x + y = 1. A circle at (0.55, 0.55) is about 0.071 from it and one at
// (0.6, 0.6) about 0.141, so radius 0.1 reaches it only from the first.
const std::vector<Vector2> kTriangle{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
// An L: its notch at (0.75, 0.75) lies inside the hull but outside the outline.
const std::vector<Vector2> kEll{{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f},
                                {0.5f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}};

// One table row. The name becomes part of the test's name, so it must be unique in its table and
// hold only characters that GoogleTest accepts there.
struct OverlapCase {
    const char* name;
    ShapeSpec a;
    ShapeSpec b;
    bool overlap;
};

class ShapeOverlapTest : public PhysicsFixture, public ::testing::WithParamInterface<OverlapCase> {
protected:
    Collider2D& Make(const std::string& name, const ShapeSpec& s) {
        GameObject& go = Object(name, s.position, s.degrees);
        go.SetLocalScale({s.scale.x, s.scale.y, 1.0f});
        Collider2D* c = nullptr;
        // A new Kind needs its own case: c would otherwise stay null and be dereferenced below.
        switch (s.kind) {
            case ShapeSpec::Kind::Circle:
                c = &AddCircle(go, s.radius);
                break;
            case ShapeSpec::Kind::Box:
                c = &AddBox(go, s.size);
                break;
            case ShapeSpec::Kind::Polygon: {
                auto& p = go.AddComponent<PolygonCollider2D>();
                p.points = s.points;
                c = &p;
            }
        }
        c->offset = s.offset;
        return *c;
    }
};

TEST_P(ShapeOverlapTest, ContactBeginsExactlyWhenShapesOverlap) {
    const OverlapCase& tc = GetParam();
    Collider2D& a = Make("A", tc.a);
    Collider2D& b = Make("B", tc.b);
    WorldShape sa, sb;
    a.ComputeWorldShape(sa);
    b.ComputeWorldShape(sb);
    EXPECT_EQ(Overlaps(sa, sb), tc.overlap);
    // The answer must not depend on which shape comes first.
    EXPECT_EQ(Overlaps(sb, sa), tc.overlap);
    Frames(1);
    // An overlapping pair counts as one new contact, not one for each collider.
    EXPECT_EQ(world().BeganLastStep(), tc.overlap ? 1u : 0u);
}

const Vector2 kUnit{1.0f, 1.0f};

// Rows mostly come in pairs just either side of touching. A circle of radius 0.5 at (0.85, 0.85)
// is about 0.495 from the box corner (0.5, 0.5) and hits; at (0.9, 0.9) it is about 0.566 away and
// misses, although the bounds overlap. The diamonds also overlap in bounds only: their centres are
// about 1.414 apart, but their facing sides reach 0.5 each. The L is hit at (0.7, 0.7), 0.2 from
// its real outline, because its hull fills the notch.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeOverlapTest,
    ::testing::Values(
        OverlapCase{"CirclesApartByLessThanRadii", Circle(0.5f, {0, 0}), Circle(0.5f, {0.9f, 0}),
                    true},
        OverlapCase{"CirclesApartByMoreThanRadii", Circle(0.5f, {0, 0}), Circle(0.5f, {1.1f, 0}),
                    false},
        OverlapCase{"CircleReachesBoxSide", Box(kUnit, {0, 0}), Circle(0.1f, {0.55f, 0}), true},
        OverlapCase{"CircleShortOfBoxSide", Box(kUnit, {0, 0}), Circle(0.1f, {0.65f, 0}), false},
        OverlapCase{"CircleReachesBoxCorner", Box(kUnit, {0, 0}), Circle(0.5f, {0.85f, 0.85f}),
                    true},
        OverlapCase{"CircleInBoxCornerGapOnly", Box(kUnit, {0, 0}), Circle(0.5f, {0.9f, 0.9f}),
                    false},
        OverlapCase{"CircleInsideBox", Box({4, 4}, {0, 0}), Circle(0.1f, {1, 1}), true},
        OverlapCase{"RotatedBoxCornerReachesCircle", Box(kUnit, {0, 0}, 45),
                    Circle(0.1f, {0.75f, 0}), true},
        OverlapCase{"UnrotatedBoxShortOfCircle", Box(kUnit, {0, 0}), Circle(0.1f, {0.75f, 0}),
                    false},
        OverlapCase{"RotatedBoxSideShortOfCircle", Box(kUnit, {0, 0}, 45),
                    Circle(0.05f, {0.5f, 0.5f}), false},
        OverlapCase{"BoxesSideBySide", Box(kUnit, {0, 0}), Box(kUnit, {0.95f, 0}), true},
        OverlapCase{"BoxesApart", Box(kUnit, {0, 0}), Box(kUnit, {1.05f, 0}), false},
        OverlapCase{"RotatedBoxCornerIntoBox", Box(kUnit, {0, 0}), Box(kUnit, {1.15f, 0}, 45),
                    true},
        OverlapCase{"RotatedBoxCornerShortOfBox", Box(kUnit, {0, 0}), Box(kUnit, {1.25f, 0}, 45),
                    false},
        OverlapCase{"DiamondsWithOverlappingBoundsOnly", Box(kUnit, {0, 0}, 45),
                    Box(kUnit, {1, 1}, 45), false},
        OverlapCase{"CircleOverTriangleHypotenuse", Polygon(kTriangle, {0, 0}),
                    Circle(0.1f, {0.55f, 0.55f}), true},
        OverlapCase{"CircleBeyondTriangleHypotenuse", Polygon(kTriangle, {0, 0}),
                    Circle(0.1f, {0.6f, 0.6f}), false},
        OverlapCase{"BoxCornerOnHypotenuse", Polygon(kTriangle, {0, 0}),
                    Box({0.2f, 0.2f}, {0.59f, 0.59f}), true},
        OverlapCase{"BoxBeyondHypotenuse", Polygon(kTriangle, {0, 0}),
                    Box({0.2f, 0.2f}, {0.65f, 0.65f}), false},
        OverlapCase{"TurnedTriangle", Polygon(kTriangle, {0, 0}, 180), Circle(0.1f, {-0.3f, -0.3f}),
                    true},
        OverlapCase{"TurnedTriangleAwayFromCircle", Polygon(kTriangle, {0, 0}, 180),
                    Circle(0.1f, {0.3f, 0.3f}), false},
        OverlapCase{"ConcaveOutlineActsAsItsHull", Polygon(kEll, {0, 0}),
                    Circle(0.05f, {0.7f, 0.7f}), true},
        OverlapCase{"PolygonOfTwoPointsTouchesNothing", Polygon({{-1, 0}, {1, 0}}, {0, 0}),
                    Circle(0.5f, {0, 0}), false},
        OverlapCase{"ScaledCircleGrows", Circle(0.5f, {0, 0}, {2, 1}), Circle(0.5f, {1.4f, 0}),
                    true},
        OverlapCase{"UnscaledCircleShort", Circle(0.5f, {0, 0}), Circle(0.5f, {1.4f, 0}), false},
        OverlapCase{"OffsetTurnsWithObject", WithOffset(Circle(0.2f, {0, 0}), {1, 0}, 90),
                    Circle(0.1f, {0, 1.25f}), true},
        OverlapCase{"OffsetNotLeftUnturned", WithOffset(Circle(0.2f, {0, 0}), {1, 0}, 90),
                    Circle(0.1f, {1.0f, 0}), false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

TEST(ConvexHullTest, KeepsCornersDropsInnerAndCollinearPoints) {
    std::vector<Vector2> pts{{0, 0}, {2, 0}, {1, 0}, {2, 2}, {1, 1}, {0, 2}};
    std::vector<Vector2> hull;
    ConvexHull(pts, hull);
    // The comparison fixes the order too: counter-clockwise from (0, 0). (1, 0) lies on an edge
    // and (1, 1) inside, so both go.
    EXPECT_EQ(hull, (std::vector<Vector2>{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

using ChildShapeTest = PhysicsFixture;

TEST_F(ChildShapeTest, ChildColliderUsesItsWorldPoseAndLossyScale) {
    GameObject& parent = Object("P", {1.0f, 0.0f}, 90.0f);
    parent.SetLocalScale({2.0f, 2.0f, 1.0f});
    GameObject& child = scene().CreateObject("C", &parent);
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // The parent's scale of 2 must reach the size as well as the position; without it the bounds
    // would be half as wide and centred on (1, 1).
    auto& box = AddBox(child, {0.5f, 0.25f});
    WorldShape s;
    box.ComputeWorldShape(s);
    // Child at parent + turn90(2 * (1, 0)) = (1, 2); the box is 1 x 0.5 turned upright.
    EXPECT_NEAR(s.min.x, 0.75f, 1e-5f);
    EXPECT_NEAR(s.max.x, 1.25f, 1e-5f);
    EXPECT_NEAR(s.min.y, 1.5f, 1e-5f);
    EXPECT_NEAR(s.max.y, 2.5f, 1e-5f);
}

// A collider deep in a hierarchy sits exactly where its object's own world position,
// rotation and lossy scale put it: the same shape, to the bit, as a root collider given
// those.
struct Link {
    Vector3 position;
    float degrees;
    Vector3 scale;
};
struct ChainCase {
    const char* name;
    std::vector<Link> chain;  // root first; the last one carries the box
};

class ChildChainTest : public PhysicsFixture, public ::testing::WithParamInterface<ChainCase> {};

// Compares with a parentless twin that is given the world values directly. Equality is exact on
// purpose: a shape built by multiplying the chain's matrices could differ in the last bits, or be
// sheared where uneven scales meet rotations.
TEST_P(ChildChainTest, ShapeMatchesTheObjectsWorldTransformExactly) {
    const ChainCase& tc = GetParam();
    GameObject* parent = nullptr;
    // Starts from null, so the first link is a root; afterwards parent points at the last link,
    // which gets the box.
    for (const Link& l : tc.chain) {
        GameObject& go = scene().CreateObject("link", parent);
        go.SetLocalPosition(l.position);
        go.SetLocalRotation(Quaternion::FromZ(l.degrees));
        go.SetLocalScale(l.scale);
        parent = &go;
    }
    auto& box = AddBox(*parent, {0.7f, 0.3f});
    // Off centre, so that an offset scaled, mirrored or turned wrongly shows up in the points.
    box.offset = {0.2f, -0.1f};
    GameObject& twin = scene().CreateObject("twin");
    twin.SetLocalPosition(parent->Position());
    twin.SetLocalRotation(parent->Rotation());
    twin.SetLocalScale(parent->LossyScale());
    auto& twinBox = AddBox(twin, {0.7f, 0.3f});
    twinBox.offset = box.offset;
    WorldShape s;
    WorldShape t;
    box.ComputeWorldShape(s);
    twinBox.ComputeWorldShape(t);
    // Stops here on a mismatch, since the loop indexes both lists by the size of one.
    ASSERT_EQ(s.points.size(), t.points.size());
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        EXPECT_EQ(s.points[i].x, t.points[i].x) << i;
        EXPECT_EQ(s.points[i].y, t.points[i].y) << i;
    }
    EXPECT_EQ(s.min.x, t.min.x);
    EXPECT_EQ(s.max.y, t.max.y);
}

// The chains mix uneven scales with rotations, and the last one also mirrors x on one link and y
// on the next.
INSTANTIATE_TEST_SUITE_P(
    Table, ChildChainTest,
    ::testing::Values(ChainCase{"OneParent",
                                {{{1.3f, -0.4f, 0.0f}, 37.0f, {1.5f, 0.8f, 1.0f}},
                                 {{0.6f, 0.9f, 0.0f}, -21.0f, {1.0f, 1.0f, 1.0f}}}},
                      ChainCase{"TwoParents",
                                {{{-2.0f, 3.1f, 0.5f}, 170.0f, {0.9f, 1.1f, 1.0f}},
                                 {{0.3f, 0.2f, 0.0f}, 45.0f, {2.0f, 0.5f, 1.0f}},
                                 {{1.1f, -0.7f, 0.0f}, 13.0f, {0.7f, 1.3f, 1.0f}}}},
                      ChainCase{"MirroredMiddle",
                                {{{0.5f, 0.5f, 0.0f}, -90.0f, {1.0f, 1.0f, 1.0f}},
                                 {{0.25f, 1.0f, 0.0f}, 33.0f, {-1.0f, 1.2f, 1.0f}},
                                 {{0.4f, 0.1f, 0.0f}, 0.0f, {1.0f, -0.6f, 1.0f}},
                                 {{-0.3f, 0.8f, 0.0f}, 71.0f, {1.4f, 1.4f, 1.0f}}}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
