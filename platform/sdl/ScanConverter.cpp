/*
 * Closed contours are reduced to a list of non-horizontal edges, which is then walked row by row
 * to find how much of each pixel the shape covers. AddCircle and AddSegment only build point lists
 * for AddContour. Scan then calls Begin once and Stretches for each row, and passes the row's
 * intervals either to SolidSplit and EdgeCoverage or to GeneralCoverage followed by ClearCoverage.
 * The working arrays are members reused across rows and shapes, so one converter handles one scan
 * at a time. Edges pile up until Clear, which has to come between unrelated shapes.
 */
#include "platform/sdl/ScanConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine {

void ScanConverter::Clear() {
    // The capacity stays, so the next shape usually adds its edges without allocating.
    m_Edges.clear();
    m_HasBounds = false;
}

void ScanConverter::AddContour(const Vector2* points, std::size_t count) {
    // Fewer than three points enclose no area.
    if (count < 3) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Vector2 a = points[i];
        Vector2 b = points[(i + 1) % count];
        // A point that is not finite drops the two edges that meet in it, since one NaN would
        // spoil the bounds and the sort in Begin.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
            !std::isfinite(b.y)) {
            continue;
        }
        // The first usable edge seeds the bounds; starting from zero would stretch them to the
        // origin.
        if (!m_HasBounds) {
            m_HasBounds = true;
            m_MinX = m_MaxX = a.x;
            m_MinY = m_MaxY = a.y;
        }
        m_MinX = std::min({m_MinX, a.x, b.x});
        m_MaxX = std::max({m_MaxX, a.x, b.x});
        m_MinY = std::min({m_MinY, a.y, b.y});
        m_MaxY = std::max({m_MaxY, a.y, b.y});
        // A horizontal edge never separates inside from outside along a sub-scanline, and its
        // slope would divide by zero.
        if (a.y == b.y) {
            continue;
        }
        // Edges are stored top to bottom, so y0 < y1 holds everywhere, and winding remembers the
        // direction lost by the swap. The edge (0,4) to (2,0) becomes x0 = 2, y0 = 0, y1 = 4, dxdy
        // = -0.5, winding = -1.
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        m_Edges.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), winding});
    }
}

int ScanConverter::CircleSegments(float radius) {
    // Written as a negated comparison so that a NaN radius also takes this branch.
    if (!(radius > 0.5f)) {
        return 8;
    }
    // A chord spanning an angle of 2 * step dips radius * (1 - cos(step)) below the arc; setting
    // that to 0.1 gives step, and pi / step chords close the circle. Radius 10 gives acos(0.99) =
    // 0.1415 and so 23 segments.
    const float step = std::acos(std::max(0.0f, 1.0f - 0.1f / radius));
    return std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> / step)), 8, 512);
}

// The reference points into m_Circles, so the next call may invalidate it by growing or clearing
// the vector. AddCircle is done with it before anything else can call here.
const ScanConverter::UnitCircle& ScanConverter::UnitCircleOf(int n) {
    for (const UnitCircle& c : m_Circles) {
        if (c.n == n) {
            return c;
        }
    }
    // Stars, joins and dots come in a few sizes; a shape of ever new sizes only refills this.
    constexpr std::size_t kMostSizes = 16;
    if (m_Circles.size() >= kMostSizes) {
        m_Circles.clear();
    }
    UnitCircle& c = m_Circles.emplace_back();
    c.n = n;
    // The polygon's radius grows a little so that it covers the circle's true area.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    // An n-gon of radius r has the area n/2 * r * r * sin(step), against pi * r * r for the
    // circle; the root of their ratio evens them out. For n = 8 it is about 1.054.
    c.grow = std::sqrt(step / std::sin(step));
    // One point more than n, because a reversed circle starts reading at index n.
    c.points.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float t =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        c.points[static_cast<std::size_t>(i)] = {std::cos(t), std::sin(t)};
    }
    return c;
}

void ScanConverter::AddCircle(Vector2 centre, float radius, bool reversed) {
    if (!(radius > 0.0f)) {
        return;
    }
    const int n = CircleSegments(radius);
    const UnitCircle& unit = UnitCircleOf(n);
    radius *= unit.grow;
    m_Scratch.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Walking the table backwards flips the winding, so under NonZero a reversed circle inside
        // a forward one cuts a hole.
        const Vector2 u = unit.points[static_cast<std::size_t>(reversed ? n - i : i)];
        m_Scratch[static_cast<std::size_t>(i)] = {centre.x + radius * u.x, centre.y + radius * u.y};
    }
    AddContour(m_Scratch.data(), m_Scratch.size());
}

void ScanConverter::AddSegment(Vector2 a, Vector2 b, float width) {
    Vector2 d = b - a;
    const float len = d.Magnitude();
    // A segment this short has no dependable direction, and dividing by its length would blow up.
    if (len < 1e-4f || !(width > 0.0f)) {
        return;
    }
    // The normal, scaled to half the width. From (0,0) to (10,0) with width 2 it is (0,1), and the
    // quad spans y from -1 to 1.
    const Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    // Same turning sense as AddCircle, so nonzero filling unites strokes and round joins.
    const Vector2 quad[4] = {a - n, b - n, b + n, a + n};
    AddContour(quad, 4);
}

namespace {

/// The std::function form of a sink.
struct FunctionSink {
    static constexpr bool kEdgePixels = false;
    const ScanConverter::RowFn& fn;
    const ScanConverter::SolidFn* solid;

    // Both a missing and an empty solid function turn the split off, so rows then go to fn in one
    // piece.
    bool HasSolid() const { return solid != nullptr && *solid; }
    void Coverage(int y, int x0, int x1, const float* coverage) const { fn(y, x0, x1, coverage); }
    void Solid(int y, int x0, int x1) const { (*solid)(y, x0, x1); }
};

}  // namespace

void ScanConverter::Rasterize(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule,
                              const RowFn& fn, int subSamples) {
    // The sink holds references only, which is enough because Scan finishes before this call
    // returns.
    Scan(clipX0, clipY0, clipX1, clipY1, rule, subSamples, FunctionSink{fn, nullptr});
}

void ScanConverter::Rasterize(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule,
                              const RowFn& fn, const SolidFn& solid, int subSamples) {
    Scan(clipX0, clipY0, clipX1, clipY1, rule, subSamples, FunctionSink{fn, &solid});
}

bool ScanConverter::Begin(int clipX0, int clipY0, int clipX1, int clipY1, int subSamples) {
    if (m_Edges.empty() || subSamples < 1) {
        return false;
    }
    // The bounds widen to whole pixels before the clip cuts them: y from 1.2 to 3.7 gives rows 1
    // to 3, with m_YEnd = 4.
    m_YBegin = std::max(clipY0, static_cast<int>(std::floor(m_MinY)));
    m_YEnd = std::min(clipY1, static_cast<int>(std::floor(m_MaxY)) + 1);
    m_XBegin = std::max(clipX0, static_cast<int>(std::floor(m_MinX)));
    m_XEnd = std::min(clipX1, static_cast<int>(std::floor(m_MaxX)) + 1);
    if (m_YBegin >= m_YEnd || m_XBegin >= m_XEnd) {
        return false;
    }
    const int width = m_XEnd - m_XBegin;
    // A stretch ending on the right clip border writes to index width, hence the spare slots.
    // GeneralCoverage expects both arrays to be all zero at the start of a row.
    m_Coverage.assign(static_cast<std::size_t>(width) + 2, 0.0f);
    m_Runs.assign(static_cast<std::size_t>(width) + 2, 0.0f);
    // With the edges in order of their tops, m_Next only moves forward. The sort must come before
    // m_Active is filled, since that holds indices into m_Edges.
    std::sort(m_Edges.begin(), m_Edges.end(),
              [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    m_Next = 0;
    m_Active.clear();
    m_SubSamples = subSamples;
    m_Weight = 1.0f / static_cast<float>(subSamples);
    return true;
}

int ScanConverter::Stretches(int y, FillRule rule) {
    const float rowTop = static_cast<float>(y);
    // Lets in the edges that start above the row's bottom. On the first row of a clipped shape
    // this takes in everything that began higher up, and the next step removes what has already
    // ended.
    while (m_Next < m_Edges.size() && m_Edges[m_Next].y0 < rowTop + 1.0f) {
        m_Active.push_back(static_cast<int>(m_Next++));
    }
    std::erase_if(m_Active, [&](int i) { return m_Edges[i].y1 <= rowTop; });
    if (m_Active.empty()) {
        // Zero means a gap with more edges below, such as between two separate contours, so Scan
        // goes on; -1 lets it stop early.
        return m_Next >= m_Edges.size() ? -1 : 0;
    }
    // The inside stretches of every sub-scanline, clipped. Plain arrays sized once per row:
    // this runs for every row of every shape.
    const std::size_t active = m_Active.size();
    const auto subSamples = static_cast<std::size_t>(m_SubSamples);
    if (m_Crossings.size() < active) {
        m_Crossings.resize(active);
    }
    // A sub-scanline with n crossings has at most n - 1 stretches, so this size is enough for
    // unchecked writes through the raw pointer.
    if (m_Intervals.size() < active * subSamples) {
        m_Intervals.resize(active * subSamples);
    }
    const float fx0 = static_cast<float>(m_XBegin);
    const float fx1 = static_cast<float>(m_XEnd);
    std::pair<float, int>* cross = m_Crossings.data();
    Interval* intervals = m_Intervals.data();
    std::size_t intervalCount = 0;
    // Samples sit in the middle of their slices: row 10 with four of them is sampled at 10.125,
    // 10.375, 10.625 and 10.875.
    const float syFirst = rowTop + 0.5f * m_Weight;
    const float syLast = rowTop + (static_cast<float>(m_SubSamples) - 0.5f) * m_Weight;
    if (active == 2) {
        // Most rows of a shape: one edge on each side, both crossing every sub-scanline. Two
        // crossings always bound an inside stretch, under either rule.
        const Edge& a = m_Edges[static_cast<std::size_t>(m_Active[0])];
        const Edge& b = m_Edges[static_cast<std::size_t>(m_Active[1])];
        // If either edge starts or ends between the samples, the row goes through the general loop
        // instead.
        if (syFirst >= a.y0 && syLast < a.y1 && syFirst >= b.y0 && syLast < b.y1) {
            for (int s = 0; s < m_SubSamples; ++s) {
                const float sy = rowTop + (static_cast<float>(s) + 0.5f) * m_Weight;
                const float xa = a.x0 + (sy - a.y0) * a.dxdy;
                const float xb = b.x0 + (sy - b.y0) * b.dxdy;
                // A stretch wholly outside the clip box collapses to zero width here and is
                // dropped, so there can be fewer intervals than samples.
                const float lo = std::clamp(xb < xa ? xb : xa, fx0, fx1);
                const float hi = std::clamp(xb < xa ? xa : xb, fx0, fx1);
                if (hi > lo) {
                    intervals[intervalCount++] = {lo, hi, s};
                }
            }
            m_IntervalCount = intervalCount;
            return static_cast<int>(intervalCount);
        }
    }
    for (int s = 0; s < m_SubSamples; ++s) {
        const float sy = rowTop + (static_cast<float>(s) + 0.5f) * m_Weight;
        std::size_t count = 0;
        for (int i : m_Active) {
            const Edge& e = m_Edges[static_cast<std::size_t>(i)];
            // The half-open range counts a vertex shared by two stacked edges once; counting it
            // twice would flip the fill for the rest of the line.
            if (sy >= e.y0 && sy < e.y1) {
                cross[count++] = {e.x0 + (sy - e.y0) * e.dxdy, e.winding};
            }
        }
        if (count < 2) {
            continue;
        }
        // Usually a handful of crossings: insertion sort beats the general one there.
        if (count > 24) {
            std::sort(cross, cross + count,
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        // Also runs after std::sort, where it finds everything in place and moves nothing.
        for (std::size_t k = 1; k < count; ++k) {
            const auto item = cross[k];
            std::size_t j = k;
            for (; j > 0 && item.first < cross[j - 1].first; --j) {
                cross[j] = cross[j - 1];
            }
            cross[j] = item;
        }
        int winding = 0;
        for (std::size_t c = 0; c + 1 < count; ++c) {
            // Two nested contours of the same direction cross as +1, +1, -1, -1, for running sums
            // of 1, 2, 1. NonZero fills all three stretches, while EvenOdd leaves the middle one
            // open.
            winding += cross[c].second;
            const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
            if (!inside) {
                continue;
            }
            const float xa = std::clamp(cross[c].first, fx0, fx1);
            const float xb = std::clamp(cross[c + 1].first, fx0, fx1);
            if (xb > xa) {
                // Stretches that touch (shared edges of one shape) are one stretch.
                if (intervalCount > 0 && intervals[intervalCount - 1].sub == s &&
                    intervals[intervalCount - 1].xb == xa) {
                    // Joining them also keeps the row at one interval per sample, which SolidSplit
                    // needs.
                    intervals[intervalCount - 1].xb = xb;
                } else {
                    intervals[intervalCount++] = {xa, xb, s};
                }
            }
        }
    }
    m_IntervalCount = intervalCount;
    return static_cast<int>(intervalCount);
}

bool ScanConverter::SolidSplit(int& l0, int& l1, int& r0, int& r1) const {
    // One stretch per sub-scanline: pixels between the rightmost start and the leftmost end
    // are covered whole; only the two edges need their coverage worked out.
    const Interval* intervals = m_Intervals.data();
    const std::size_t count = m_IntervalCount;
    if (static_cast<int>(count) != m_SubSamples) {
        return false;
    }
    // The count alone is not enough: one sample could have two stretches and another none.
    // Matching each index to its sample rules that out.
    for (std::size_t k = 0; k < count; ++k) {
        if (intervals[k].sub != static_cast<int>(k)) {
            return false;
        }
    }
    float startLo = intervals[0].xa, startHi = startLo;
    float endLo = intervals[0].xb, endHi = endLo;
    for (std::size_t k = 1; k < count; ++k) {
        startLo = std::min(startLo, intervals[k].xa);
        startHi = std::max(startHi, intervals[k].xa);
        endLo = std::min(endLo, intervals[k].xb);
        endHi = std::max(endHi, intervals[k].xb);
    }
    // Stretch ends lie inside the clip box, so whole numbers hold them: floor and ceiling
    // by truncation, without a library call a row.
    auto floorOf = [](float v) {
        // Truncation rounds toward zero, so negative fractions need the correction: -1.5 truncates
        // to -1 and has to become -2.
        const int t = static_cast<int>(v);
        return v < static_cast<float>(t) ? t - 1 : t;
    };
    auto ceilOf = [](float v) {
        const int t = static_cast<int>(v);
        return v > static_cast<float>(t) ? t + 1 : t;
    };
    // Starts from 2.2 to 3.6 and ends from 8.1 to 9.4 give the left edge [2, 4), whole pixels [4,
    // 8) and the right edge [8, 10).
    l0 = floorOf(startLo);
    l1 = ceilOf(startHi);
    r0 = floorOf(endLo);
    r1 = ceilOf(endHi);
    // When the two edges share a pixel, both ends cut it and EdgeCoverage's one-sided sums would
    // be wrong, so the row falls back to GeneralCoverage.
    return l1 <= r0;
}

// The result lies in m_Edge and lasts until the next call, so the sink must use the left edge
// before the right one is computed.
const float* ScanConverter::EdgeCoverage(int from, int to, bool left) {
    // Left of the solid part every stretch runs on past the pixel, so only its start cuts
    // the pixel; right of it only its end does (the same sums as the general overlap).
    const auto n = static_cast<std::size_t>(to - from);
    // The vector loop stores four floats at a time, so the last store can run past n; for n = 5 it
    // writes eight.
    if (m_Edge.size() < n + 4) {
        m_Edge.resize(n + 4);
    }
    float* cov = m_Edge.data();
    const Interval* intervals = m_Intervals.data();
    const std::size_t count = m_IntervalCount;
    const float weight = m_Weight;
    int x = from;
#if defined(__SSE2__)
    if (n > 2) {
        const __m128 vweight = _mm_set1_ps(weight);
        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 step = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
        for (; x < to; x += 4) {
            const __m128 fx = _mm_add_ps(_mm_set1_ps(static_cast<float>(x)), step);
            const __m128 fx1 = _mm_add_ps(_mm_set1_ps(static_cast<float>(x + 1)), step);
            __m128 c = zero;
            for (std::size_t k = 0; k < count; ++k) {
                const __m128 part =
                    left ? _mm_sub_ps(fx1, _mm_max_ps(fx, _mm_set1_ps(intervals[k].xa)))
                         : _mm_sub_ps(_mm_min_ps(fx1, _mm_set1_ps(intervals[k].xb)), fx);
                // The mask zeroes lanes whose part is not positive, doing the work of the scalar
                // loop's if.
                c = _mm_add_ps(c, _mm_and_ps(_mm_cmpgt_ps(part, zero), _mm_mul_ps(part, vweight)));
            }
            _mm_storeu_ps(cov + (x - from), _mm_min_ps(_mm_max_ps(c, zero), one));
        }
        return cov;
    }
#endif
    for (; x < to; ++x) {
        const float fx = static_cast<float>(x);
        float c = 0.0f;
        for (std::size_t k = 0; k < count; ++k) {
            // With starts at 2.2, 2.6, 3.1 and 3.6 and a weight of 0.25, pixel 2 gets (0.8 + 0.4)
            // * 0.25 = 0.3 and pixel 3 gets (1 + 1 + 0.9 + 0.4) * 0.25 = 0.825.
            const float part = left ? static_cast<float>(x + 1) - std::max(fx, intervals[k].xa)
                                    : std::min(static_cast<float>(x + 1), intervals[k].xb) - fx;
            if (part > 0.0f) {
                c += part * weight;
            }
        }
        cov[x - from] = std::clamp(c, 0.0f, 1.0f);
    }
    return cov;
}

// Partly covered end pixels are added to m_Coverage directly, while the full pixels between them
// are marked in m_Runs only where they begin and end. The cost of a stretch thus does not depend
// on its length until the single summing pass.
const float* ScanConverter::GeneralCoverage(int& x0, int& x1) {
    const int width = m_XEnd - m_XBegin;
    const float weight = m_Weight;
    int touchedLo = width;
    int touchedHi = -1;
    for (std::size_t k = 0; k < m_IntervalCount; ++k) {
        const Interval& iv = m_Intervals[k];
        const int ia = static_cast<int>(iv.xa) - m_XBegin;
        const int ib = static_cast<int>(iv.xb) - m_XBegin;
        touchedLo = std::min(touchedLo, ia);
        // A stretch ending on the right clip border has ib == width, which is a spare slot and not
        // a pixel of the row.
        touchedHi = std::max(touchedHi, std::min(ib, width - 1));
        if (ia == ib) {
            m_Coverage[static_cast<std::size_t>(ia)] += (iv.xb - iv.xa) * weight;
        } else {
            m_Coverage[static_cast<std::size_t>(ia)] +=
                (static_cast<float>(ia + m_XBegin + 1) - iv.xa) * weight;
            // With m_XBegin = 0 and a weight of 0.25, a stretch from 2.25 to 5.5 adds 0.1875 to
            // pixel 2 and 0.125 to pixel 5; +0.25 at run 3 and -0.25 at run 5 give pixels 3 and 4
            // their 0.25 each.
            m_Runs[static_cast<std::size_t>(ia) + 1] += weight;
            m_Runs[static_cast<std::size_t>(ib)] -= weight;
            m_Coverage[static_cast<std::size_t>(ib)] +=
                (iv.xb - static_cast<float>(ib + m_XBegin)) * weight;
        }
    }
    if (touchedHi < touchedLo) {
        return nullptr;
    }
    float run = 0.0f;
    for (int i = touchedLo; i <= touchedHi; ++i) {
        run += m_Runs[static_cast<std::size_t>(i)];
        // Reset while summing, so the next row finds m_Runs at zero without a pass over the full
        // width.
        m_Runs[static_cast<std::size_t>(i)] = 0.0f;
        m_Coverage[static_cast<std::size_t>(i)] =
            std::clamp(m_Coverage[static_cast<std::size_t>(i)] + run, 0.0f, 1.0f);
    }
    // A stretch that reached the border left its closing mark one past the last pixel, where the
    // loop does not go.
    m_Runs[static_cast<std::size_t>(touchedHi) + 1] = 0.0f;
    m_Coverage[static_cast<std::size_t>(width)] = 0.0f;
    x0 = m_XBegin + touchedLo;
    x1 = m_XBegin + touchedHi + 1;
    return m_Coverage.data() + touchedLo;
}

// Clears just the span GeneralCoverage reported, and only once the sink has read it. Skipping this
// would add the row's coverage to the next one.
void ScanConverter::ClearCoverage(int x0, int x1) {
    std::fill(m_Coverage.begin() + (x0 - m_XBegin), m_Coverage.begin() + (x1 - m_XBegin), 0.0f);
}

}  // namespace engine
