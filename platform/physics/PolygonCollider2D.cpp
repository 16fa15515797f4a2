/*
 * Builds the collider's world shape as the convex hull of its posed points, and measures their
 * farthest distance from the object's origin before scaling.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <algorithm>

namespace engine {

void PolygonCollider2D::BuildShape(const Pose2D& pose, WorldShape& out) const {
    out.centre = pose.Apply(offset);
    if (points.size() < 3) {
        out.SetNone(out.centre);
        return;
    }
    m_Corners.clear();
    for (const Vector2& p : points) {
        m_Corners.push_back(pose.Apply(p + offset));
    }
    // ConvexHull reorders m_Corners, hence the refill above.
    ConvexHull(m_Corners, out.points);
    out.FinishPolygon();
}

float PolygonCollider2D::LocalReach() const {
    float reach = 0.0f;
    for (const Vector2& p : points) {
        reach = std::max(reach, (p + offset).Magnitude());
    }
    return reach;
}

}  // namespace engine
