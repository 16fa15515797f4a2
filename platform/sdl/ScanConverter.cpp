#include "platform/sdl/ScanConverter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void ScanConverter::Clear() {
    m_Edges.clear();
    m_HasBounds = false;
}

void ScanConverter::AddContour(const Vector2* points, std::size_t count) {
    if (count < 3) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Vector2 a = points[i];
        Vector2 b = points[(i + 1) % count];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
            !std::isfinite(b.y)) {
            continue;
        }
        if (!m_HasBounds) {
            m_HasBounds = true;
            m_MinX = m_MaxX = a.x;
            m_MinY = m_MaxY = a.y;
        }
        m_MinX = std::min({m_MinX, a.x, b.x});
        m_MaxX = std::max({m_MaxX, a.x, b.x});
        m_MinY = std::min({m_MinY, a.y, b.y});
        m_MaxY = std::max({m_MaxY, a.y, b.y});
        if (a.y == b.y) {
            continue;
        }
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        m_Edges.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), winding});
    }
}

int ScanConverter::CircleSegments(float radius) {
    if (!(radius > 0.5f)) {
        return 8;
    }
    const float step = std::acos(std::max(0.0f, 1.0f - 0.1f / radius));
    return std::clamp(static_cast<int>(std::ceil(std::numbers::pi_v<float> / step)), 8, 512);
}

void ScanConverter::AddCircle(Vector2 centre, float radius, bool reversed) {
    if (!(radius > 0.0f)) {
        return;
    }
    const int n = CircleSegments(radius);
    // The polygon's radius grows a little so that it covers the circle's true area.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    radius *= std::sqrt(step / std::sin(step));
    m_Scratch.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = 2.0f * std::numbers::pi_v<float> *
                        static_cast<float>(reversed ? n - i : i) / static_cast<float>(n);
        m_Scratch[static_cast<std::size_t>(i)] = {centre.x + radius * std::cos(t),
                                                  centre.y + radius * std::sin(t)};
    }
    AddContour(m_Scratch.data(), m_Scratch.size());
}

void ScanConverter::AddSegment(Vector2 a, Vector2 b, float width) {
    Vector2 d = b - a;
    const float len = d.Magnitude();
    if (len < 1e-4f || !(width > 0.0f)) {
        return;
    }
    const Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    // Same turning sense as AddCircle, so nonzero filling unites strokes and round joins.
    const Vector2 quad[4] = {a - n, b - n, b + n, a + n};
    AddContour(quad, 4);
}

void ScanConverter::Rasterize(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule,
                              const RowFn& fn, int subSamples) {
    Rasterize(clipX0, clipY0, clipX1, clipY1, rule, fn, nullptr, subSamples);
}

void ScanConverter::Rasterize(int clipX0, int clipY0, int clipX1, int clipY1, FillRule rule,
                              const RowFn& fn, const SolidFn& solid, int subSamples) {
    if (m_Edges.empty() || subSamples < 1) {
        return;
    }
    const int yBegin = std::max(clipY0, static_cast<int>(std::floor(m_MinY)));
    const int yEnd = std::min(clipY1, static_cast<int>(std::floor(m_MaxY)) + 1);
    const int xBegin = std::max(clipX0, static_cast<int>(std::floor(m_MinX)));
    const int xEnd = std::min(clipX1, static_cast<int>(std::floor(m_MaxX)) + 1);
    if (yBegin >= yEnd || xBegin >= xEnd) {
        return;
    }
    const int width = xEnd - xBegin;
    m_Coverage.assign(static_cast<std::size_t>(width) + 2, 0.0f);
    m_Runs.assign(static_cast<std::size_t>(width) + 2, 0.0f);

    std::sort(m_Edges.begin(), m_Edges.end(),
              [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::size_t next = 0;
    m_Active.clear();
    const float weight = 1.0f / static_cast<float>(subSamples);
    const float fx0 = static_cast<float>(xBegin);
    const float fx1 = static_cast<float>(xEnd);

    for (int y = yBegin; y < yEnd; ++y) {
        const float rowTop = static_cast<float>(y);
        while (next < m_Edges.size() && m_Edges[next].y0 < rowTop + 1.0f) {
            m_Active.push_back(static_cast<int>(next++));
        }
        std::erase_if(m_Active, [&](int i) { return m_Edges[i].y1 <= rowTop; });
        if (m_Active.empty()) {
            if (next >= m_Edges.size()) {
                break;
            }
            continue;
        }
        // The inside stretches of every sub-scanline, clipped.
        m_Intervals.clear();
        for (int s = 0; s < subSamples; ++s) {
            const float sy = rowTop + (static_cast<float>(s) + 0.5f) * weight;
            m_Crossings.clear();
            for (int i : m_Active) {
                const Edge& e = m_Edges[static_cast<std::size_t>(i)];
                if (sy >= e.y0 && sy < e.y1) {
                    m_Crossings.emplace_back(e.x0 + (sy - e.y0) * e.dxdy, e.winding);
                }
            }
            if (m_Crossings.size() < 2) {
                continue;
            }
            // Usually a handful of crossings: insertion sort beats the general one there.
            if (m_Crossings.size() > 24) {
                std::sort(m_Crossings.begin(), m_Crossings.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
            }
            for (std::size_t k = 1; k < m_Crossings.size(); ++k) {
                const auto item = m_Crossings[k];
                std::size_t j = k;
                for (; j > 0 && item.first < m_Crossings[j - 1].first; --j) {
                    m_Crossings[j] = m_Crossings[j - 1];
                }
                m_Crossings[j] = item;
            }
            int winding = 0;
            for (std::size_t c = 0; c + 1 < m_Crossings.size(); ++c) {
                winding += m_Crossings[c].second;
                const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
                if (!inside) {
                    continue;
                }
                const float xa = std::clamp(m_Crossings[c].first, fx0, fx1);
                const float xb = std::clamp(m_Crossings[c + 1].first, fx0, fx1);
                if (xb > xa) {
                    // Stretches that touch (shared edges of one shape) are one stretch.
                    if (!m_Intervals.empty() && m_Intervals.back().sub == s &&
                        m_Intervals.back().xb == xa) {
                        m_Intervals.back().xb = xb;
                    } else {
                        m_Intervals.push_back({xa, xb, s});
                    }
                }
            }
        }
        if (m_Intervals.empty()) {
            continue;
        }
        if (solid && static_cast<int>(m_Intervals.size()) == subSamples &&
            SolidRow(y, weight, fn, solid)) {
            continue;
        }
        int touchedLo = width;
        int touchedHi = -1;
        for (const Interval& iv : m_Intervals) {
            const int ia = static_cast<int>(iv.xa) - xBegin;
            const int ib = static_cast<int>(iv.xb) - xBegin;
            touchedLo = std::min(touchedLo, ia);
            touchedHi = std::max(touchedHi, std::min(ib, width - 1));
            if (ia == ib) {
                m_Coverage[static_cast<std::size_t>(ia)] += (iv.xb - iv.xa) * weight;
            } else {
                m_Coverage[static_cast<std::size_t>(ia)] +=
                    (static_cast<float>(ia + xBegin + 1) - iv.xa) * weight;
                m_Runs[static_cast<std::size_t>(ia) + 1] += weight;
                m_Runs[static_cast<std::size_t>(ib)] -= weight;
                m_Coverage[static_cast<std::size_t>(ib)] +=
                    (iv.xb - static_cast<float>(ib + xBegin)) * weight;
            }
        }
        if (touchedHi < touchedLo) {
            continue;
        }
        float run = 0.0f;
        for (int i = touchedLo; i <= touchedHi; ++i) {
            run += m_Runs[static_cast<std::size_t>(i)];
            m_Runs[static_cast<std::size_t>(i)] = 0.0f;
            m_Coverage[static_cast<std::size_t>(i)] =
                std::clamp(m_Coverage[static_cast<std::size_t>(i)] + run, 0.0f, 1.0f);
        }
        m_Runs[static_cast<std::size_t>(touchedHi) + 1] = 0.0f;
        m_Coverage[static_cast<std::size_t>(width)] = 0.0f;
        fn(y, xBegin + touchedLo, xBegin + touchedHi + 1, m_Coverage.data() + touchedLo);
        std::fill(m_Coverage.begin() + touchedLo, m_Coverage.begin() + touchedHi + 1, 0.0f);
    }
}

bool ScanConverter::SolidRow(int y, float weight, const RowFn& fn, const SolidFn& solid) {
    // One stretch per sub-scanline: pixels between the rightmost start and the leftmost end
    // are covered whole; only the two edges need their coverage worked out.
    for (std::size_t k = 0; k < m_Intervals.size(); ++k) {
        if (m_Intervals[k].sub != static_cast<int>(k)) {
            return false;
        }
    }
    float startLo = m_Intervals[0].xa, startHi = startLo;
    float endLo = m_Intervals[0].xb, endHi = endLo;
    for (const Interval& iv : m_Intervals) {
        startLo = std::min(startLo, iv.xa);
        startHi = std::max(startHi, iv.xa);
        endLo = std::min(endLo, iv.xb);
        endHi = std::max(endHi, iv.xb);
    }
    const int l0 = static_cast<int>(std::floor(startLo));
    const int l1 = static_cast<int>(std::ceil(startHi));
    const int r0 = static_cast<int>(std::floor(endLo));
    const int r1 = static_cast<int>(std::ceil(endHi));
    if (l1 > r0) {
        return false;
    }
    auto edge = [&](int from, int to) {
        if (from >= to) {
            return;
        }
        m_Edge.assign(static_cast<std::size_t>(to - from), 0.0f);
        for (const Interval& iv : m_Intervals) {
            for (int x = from; x < to; ++x) {
                const float lo = std::max(static_cast<float>(x), iv.xa);
                const float hi = std::min(static_cast<float>(x + 1), iv.xb);
                if (hi > lo) {
                    m_Edge[static_cast<std::size_t>(x - from)] += (hi - lo) * weight;
                }
            }
        }
        for (float& c : m_Edge) {
            c = std::clamp(c, 0.0f, 1.0f);
        }
        fn(y, from, to, m_Edge.data());
    };
    edge(l0, l1);
    if (r0 > l1) {
        solid(y, l1, r0);
    }
    edge(std::max(r0, l1), r1);
    return true;
}

}  // namespace engine
