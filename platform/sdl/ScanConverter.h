#pragma once

#include "platform/math/Vector2.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

enum class FillRule { NonZero, EvenOdd };

/// Turns closed contours into anti-aliased coverage, one pixel row at a time: a few
/// sub-scanlines per row, exact horizontal coverage along each of them. Coordinates are
/// buffer pixels (y down, pixel centres at +0.5).
class ScanConverter {
public:
    /// y, first x, one past the last x, coverage of each pixel in [0, 1].
    using RowFn = std::function<void(int y, int x0, int x1, const float* coverage)>;
    /// y, first x, one past the last x of pixels the shape covers whole.
    using SolidFn = std::function<void(int y, int x0, int x1)>;

    void Clear();
    bool Empty() const { return m_Edges.empty(); }
    /// A closed contour (the last point joins the first).
    void AddContour(const Vector2* points, std::size_t count);
    /// A circle as a contour fine enough that its edge stays within a tenth of a pixel.
    void AddCircle(Vector2 centre, float radius, bool reversed = false);
    /// A quad covering the segment a-b with the given width (no caps).
    void AddSegment(Vector2 a, Vector2 b, float width);

    /// Covers the rows inside the clip box [x0, x1) x [y0, y1).
    void Rasterize(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule, const RowFn& fn,
                   int subSamples = 4);
    /// The same, but where a row of the shape is one plain stretch, the pixels it covers whole
    /// go to solid in one call and only its two edges to fn (far less to blend one by one).
    void Rasterize(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule, const RowFn& fn,
                   const SolidFn& solid, int subSamples);

    /// Vertices a circle of this radius needs.
    static int CircleSegments(float radius);

private:
    struct Edge {
        float x0, y0, y1, dxdy;
        int winding;
    };
    struct Interval {
        float xa, xb;
        int sub;
    };
    bool SolidRow(int y, float weight, const RowFn& fn, const SolidFn& solid);

    std::vector<Edge> m_Edges;
    std::vector<Vector2> m_Scratch;
    std::vector<int> m_Active;
    std::vector<std::pair<float, int>> m_Crossings;
    std::vector<float> m_Coverage;
    std::vector<float> m_Runs;
    std::vector<Interval> m_Intervals;
    std::vector<float> m_Edge;
    float m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
    bool m_HasBounds = false;
};

}  // namespace engine
