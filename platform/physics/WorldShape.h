#pragma once

#include "platform/math/Vector2.h"
#include "platform/physics/Pose2D.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A collider's shape in world space. Polygons are convex, in either winding; a capsule
/// (a circle swept along a segment) only appears as the path of a continuous collider.
struct WorldShape {
    enum class Kind : std::uint8_t { None, Circle, Polygon, Capsule };

    Kind kind = Kind::None;
    Vector2 centre;  ///< circle centre, capsule start
    Vector2 end;     ///< capsule end
    float radius = 0.0f;
    std::vector<Vector2> points;  ///< polygon corners; capacity is kept between steps
    Vector2 min;                  ///< bounding box
    Vector2 max;

    void SetNone(Vector2 at);
    void SetCircle(Vector2 c, float r) {
        kind = Kind::Circle;
        centre = c;
        end = c;
        radius = r;
        min = {c.x - r, c.y - r};
        max = {c.x + r, c.y + r};
    }
    void SetCapsule(Vector2 a, Vector2 b, float r);
    /// Takes the corners already written to points; fewer than one makes an empty shape.
    void FinishPolygon();
};

inline bool BoxesOverlap(Vector2 aMin, Vector2 aMax, Vector2 bMin, Vector2 bMax) {
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y;
}

/// Touching counts as overlapping. Empty shapes overlap nothing.
bool Overlaps(const WorldShape& a, const WorldShape& b);
bool ContainsPoint(const WorldShape& s, Vector2 p);

/// The convex hull of pts (which it reorders), counter-clockwise, written to out.
void ConvexHull(std::vector<Vector2>& pts, std::vector<Vector2>& out);

}  // namespace engine
