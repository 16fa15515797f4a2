/*
 * Decides whether two world shapes overlap or one contains a point, and builds convex hulls.
 * Overlaps first compares bounding boxes, so min and max must cover the shape, then orders the
 * pair by kind so that each mix needs one test. Circles and capsules act as a point and a segment
 * thickened by a radius, tested by squared distance; polygon pairs are tested by separating axes.
 */
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

float SqrDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Projects p onto the line, then clamps to the segment's ends; a zero-length segment uses a.
    // For a (0, 0), b (4, 0) and p (6, 1), t is 24 / 16 = 1.5, clamped to 1, and the result is 4 +
    // 1 = 5.
    float t = len2 > 0.0f ? Dot(p - a, ab) / len2 : 0.0f;
    t = Clamp01(t);
    return (a + ab * t - p).SqrMagnitude();
}

int Side(Vector2 a, Vector2 b, Vector2 p) {
    const float c = Cross(b - a, p - a);
    return c > 0.0f ? 1 : (c < 0.0f ? -1 : 0);
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const int d1 = Side(c, d, a);
    const int d2 = Side(c, d, b);
    const int d3 = Side(a, b, c);
    const int d4 = Side(a, b, d);
    // Strict signs: segments that merely touch or lie on one line give a zero product, and the
    // endpoint distances handle them.
    return d1 * d2 < 0 && d3 * d4 < 0;
}

float SqrDistanceSegments(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    if (SegmentsCross(a, b, c, d)) {
        return 0.0f;
    }
    // Segments that do not cross are closest at an endpoint of one of them, so four distances are
    // enough.
    return std::min(std::min(SqrDistanceToSegment(a, c, d), SqrDistanceToSegment(b, c, d)),
                    std::min(SqrDistanceToSegment(c, a, b), SqrDistanceToSegment(d, a, b)));
}

// Inside or on the border of a convex polygon of either winding. A polygon without area
// contains nothing; its border is caught by the distance tests instead.
bool PolygonContains(const std::vector<Vector2>& pts, Vector2 p) {
    const std::size_t n = pts.size();
    if (n < 3) {
        return false;
    }
    bool pos = false;
    bool neg = false;
    for (std::size_t i = 0; i < n; ++i) {
        const int s = Side(pts[i], pts[(i + 1) % n], p);
        // A zero side means p is on that edge's line, which rules nothing out.
        pos = pos || s > 0;
        neg = neg || s < 0;
        if (pos && neg) {
            return false;
        }
    }
    return pos || neg;
}

float SqrDistanceToPolygonBorder(const std::vector<Vector2>& pts, Vector2 p) {
    const std::size_t n = pts.size();
    if (n == 1) {
        return (pts[0] - p).SqrMagnitude();
    }
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < n; ++i) {
        best = std::min(best, SqrDistanceToSegment(p, pts[i], pts[(i + 1) % n]));
    }
    return best;
}

bool CirclePolygon(Vector2 c, float r, const std::vector<Vector2>& pts) {
    return PolygonContains(pts, c) || SqrDistanceToPolygonBorder(pts, c) <= r * r;
}

bool CapsulePolygon(Vector2 a, Vector2 b, float r, const std::vector<Vector2>& pts) {
    // Catches a capsule lying wholly inside, whose segment may be farther than r from every edge.
    if (PolygonContains(pts, a) || PolygonContains(pts, b)) {
        return true;
    }
    const std::size_t n = pts.size();
    if (n == 1) {
        return SqrDistanceToSegment(pts[0], a, b) <= r * r;
    }
    const float r2 = r * r;
    for (std::size_t i = 0; i < n; ++i) {
        if (SqrDistanceSegments(a, b, pts[i], pts[(i + 1) % n]) <= r2) {
            return true;
        }
    }
    return false;
}

void Project(const std::vector<Vector2>& pts, Vector2 axis, float& lo, float& hi) {
    // Needs at least one point; FinishPolygon gives empty shapes Kind::None, so Overlaps never
    // sends them here.
    lo = hi = Dot(pts[0], axis);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const float d = Dot(pts[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

bool SeparatedOn(const std::vector<Vector2>& a, const std::vector<Vector2>& b, Vector2 axis) {
    // An axis of almost no length, from a repeated point or coinciding centres, cannot prove a
    // gap.
    if (axis.SqrMagnitude() < 1e-20f) {
        return false;
    }
    float aLo, aHi, bLo, bHi;
    Project(a, axis, aLo, aHi);
    Project(b, axis, bLo, bHi);
    // Strict comparisons let shapes that just touch count as overlapping.
    return aHi < bLo || bHi < aLo;
}

bool SeparatedByEdgeOf(const std::vector<Vector2>& edges, const std::vector<Vector2>& a,
                       const std::vector<Vector2>& b) {
    const std::size_t n = edges.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 e = edges[(i + 1) % n] - edges[i];
        // The edge's normal can stay unnormalised, since only the order of the projections
        // matters.
        if (SeparatedOn(a, b, Vector2{-e.y, e.x})) {
            return true;
        }
    }
    return false;
}

Vector2 Mean(const std::vector<Vector2>& pts) {
    Vector2 m;
    for (const Vector2& p : pts) {
        m += p;
    }
    return m / static_cast<float>(pts.size());
}

// Segments (0, 0)-(1, 0) and (3, 0)-(4, 0) both project to 0 on their normals; along the centre
// line (3, 0) they span 0 to 3 and 9 to 12, so they are apart.
bool PolygonPolygon(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (SeparatedByEdgeOf(a, a, b) || SeparatedByEdgeOf(b, a, b)) {
        return false;
    }
    // Edge normals are enough for shapes with area; the line between the centres also
    // separates flat (segment or point) shapes lying on one line.
    return !SeparatedOn(a, b, Mean(b) - Mean(a));
}

}  // namespace

void WorldShape::SetNone(Vector2 at) {
    kind = Kind::None;
    centre = end = min = max = at;
    radius = 0.0f;
    points.clear();
}

void WorldShape::SetCapsule(Vector2 a, Vector2 b, float r) {
    kind = Kind::Capsule;
    centre = a;
    end = b;
    radius = r;
    min = {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r};
    max = {std::max(a.x, b.x) + r, std::max(a.y, b.y) + r};
}

// Call after filling points. Set centre beforehand too, because an empty polygon's box collapses
// onto it.
void WorldShape::FinishPolygon() {
    radius = 0.0f;
    if (points.empty()) {
        kind = Kind::None;
        min = max = centre;
        return;
    }
    kind = Kind::Polygon;
    min = max = points[0];
    for (const Vector2& p : points) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::None || b.kind == K::None || !BoxesOverlap(a.min, a.max, b.min, b.max)) {
        return false;
    }
    if (static_cast<int>(a.kind) > static_cast<int>(b.kind)) {
        // Swaps at most once, as the second call sees the kinds in order.
        return Overlaps(b, a);
    }
    // Now a.kind <= b.kind in the order Circle, Polygon, Capsule.
    const float rr = a.radius + b.radius;
    switch (a.kind) {
        case K::Circle:
            if (b.kind == K::Circle) {
                // Comparing squares avoids a root: radii 1 and 2 with centres 3 apart give 9 <= 9,
                // a touch.
                return (a.centre - b.centre).SqrMagnitude() <= rr * rr;
            }
            if (b.kind == K::Polygon) {
                return CirclePolygon(a.centre, a.radius, b.points);
            }
            return SqrDistanceToSegment(a.centre, b.centre, b.end) <= rr * rr;
        case K::Polygon:
            if (b.kind == K::Polygon) {
                return PolygonPolygon(a.points, b.points);
            }
            return CapsulePolygon(b.centre, b.end, b.radius, a.points);
        case K::Capsule:
            return SqrDistanceSegments(a.centre, a.end, b.centre, b.end) <= rr * rr;
        default:
            return false;
    }
}

bool ContainsPoint(const WorldShape& s, Vector2 p) {
    using K = WorldShape::Kind;
    switch (s.kind) {
        case K::Circle:
            return (p - s.centre).SqrMagnitude() <= s.radius * s.radius;
        case K::Capsule:
            return SqrDistanceToSegment(p, s.centre, s.end) <= s.radius * s.radius;
        case K::Polygon:
            // The zero distance matters for hulls of one or two points, which PolygonContains
            // rejects.
            return PolygonContains(s.points, p) || SqrDistanceToPolygonBorder(s.points, p) == 0.0f;
        default:
            return false;
    }
}

// Monotone chain: a forward pass over the sorted points builds the lower side, a backward pass the
// upper, counter-clockwise. It reorders pts, and out must be a different vector. From (0, 0), (1,
// 0), (2, 0), (2, 2) it keeps (0, 0), (2, 0), (2, 2).
void ConvexHull(std::vector<Vector2>& pts, std::vector<Vector2>& out) {
    out.clear();
    const std::size_t n = pts.size();
    if (n == 0) {
        return;
    }
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The passes push at most n and n - 1 points, so this size covers every write.
    out.resize(2 * n);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Popping on zero as well drops points in the middle of a straight side.
        while (k >= 2 && Cross(out[k - 1] - out[k - 2], pts[i] - out[k - 2]) <= 0.0f) {
            --k;
        }
        out[k++] = pts[i];
    }
    // The bound lower keeps this pass from popping the finished lower side; i starts at n - 2, as
    // the last point is already in.
    for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(out[k - 1] - out[k - 2], pts[i] - out[k - 2]) <= 0.0f) {
            --k;
        }
        out[k++] = pts[i];
    }
    // The last point repeats the first (unless everything was one point).
    out.resize(k > 1 ? k - 1 : k);
}

}  // namespace engine
