#pragma once

#include "platform/math/Vector2.h"

#include <algorithm>
#include <functional>
#include <type_traits>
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

    /// The same with the rows handed to a sink, whose calls the compiler can inline (the
    /// blending of the screen's shapes): sink.Coverage(y, x0, x1, coverage), and where
    /// sink.HasSolid(), sink.Solid(y, x0, x1) for pixels covered whole. A sink whose
    /// kEdgePixels is true takes the edges of such rows as sink.Pixels(y, x0, x1, coverageAt).
    template <class Sink>
    void Scan(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule, int subSamples,
              Sink&& sink);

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
    bool Begin(int clipX0, int clipY0, int clipX1, int clipY1, int subSamples);
    /// Gathers row y's stretches; their count, or -1 once no edge is left.
    int Stretches(int y, FillRule rule);
    /// Where the row is one plain stretch: its left edge [l0, l1), whole pixels [l1, r0) and
    /// right edge [max(l1, r0), r1).
    bool SolidSplit(int& l0, int& l1, int& r0, int& r1) const;
    const float* EdgeCoverage(int from, int to, bool left);
    /// One pixel of EdgeCoverage.
    float EdgeAt(int x, bool left) const {
        const float fx = static_cast<float>(x);
        const float fx1 = static_cast<float>(x + 1);
        float c = 0.0f;
        for (std::size_t k = 0; k < m_IntervalCount; ++k) {
            const Interval& iv = m_Intervals[k];
            const float part = left ? fx1 - std::max(fx, iv.xa) : std::min(fx1, iv.xb) - fx;
            if (part > 0.0f) {
                c += part * m_Weight;
            }
        }
        return std::clamp(c, 0.0f, 1.0f);
    }
    /// The row's coverage over [x0, x1) (null when it covers nothing); ClearCoverage after.
    const float* GeneralCoverage(int& x0, int& x1);
    void ClearCoverage(int x0, int x1);

    /// A circle's vertices for n segments on the unit circle, from angle 0 to a whole turn,
    /// and how much its radius grows: worked out once for each size instead of each circle.
    struct UnitCircle {
        int n = 0;
        float grow = 1.0f;
        std::vector<Vector2> points;
    };
    const UnitCircle& UnitCircleOf(int n);

    std::vector<Edge> m_Edges;
    std::vector<Vector2> m_Scratch;
    std::vector<UnitCircle> m_Circles;
    std::vector<int> m_Active;
    std::vector<std::pair<float, int>> m_Crossings;
    std::vector<float> m_Coverage;
    std::vector<float> m_Runs;
    std::vector<Interval> m_Intervals;
    std::size_t m_IntervalCount = 0;
    std::size_t m_Next = 0;
    int m_XBegin = 0, m_XEnd = 0, m_YBegin = 0, m_YEnd = 0, m_SubSamples = 1;
    float m_Weight = 1.0f;
    std::vector<float> m_Edge;
    float m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
    bool m_HasBounds = false;
};

template <class Sink>
void ScanConverter::Scan(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule,
                         int subSamples, Sink&& sink) {
    if (!Begin(clipX0, clipY0, clipX1, clipY1, subSamples)) {
        return;
    }
    const bool solid = sink.HasSolid();
    for (int y = m_YBegin; y < m_YEnd; ++y) {
        const int count = Stretches(y, rule);
        if (count < 0) {
            break;
        }
        if (count == 0) {
            continue;
        }
        int l0 = 0, l1 = 0, r0 = 0, r1 = 0;
        if (solid && SolidSplit(l0, l1, r0, r1)) {
            const int from = std::max(r0, l1);
            if constexpr (std::remove_reference_t<Sink>::kEdgePixels) {
                // Edge pixels straight to the sink, no row of coverage in between.
                if (l0 < l1) {
                    sink.Pixels(y, l0, l1, [this](int x) { return EdgeAt(x, true); });
                }
                if (r0 > l1) {
                    sink.Solid(y, l1, r0);
                }
                if (from < r1) {
                    sink.Pixels(y, from, r1, [this](int x) { return EdgeAt(x, false); });
                }
            } else {
                if (l0 < l1) {
                    sink.Coverage(y, l0, l1, EdgeCoverage(l0, l1, true));
                }
                if (r0 > l1) {
                    sink.Solid(y, l1, r0);
                }
                if (from < r1) {
                    sink.Coverage(y, from, r1, EdgeCoverage(from, r1, false));
                }
            }
            continue;
        }
        int x0 = 0, x1 = 0;
        if (const float* coverage = GeneralCoverage(x0, x1)) {
            sink.Coverage(y, x0, x1, coverage);
            ClearCoverage(x0, x1);
        }
    }
}

}  // namespace engine
