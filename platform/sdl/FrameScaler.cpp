#include "platform/sdl/FrameScaler.h"

#include "platform/sdl/PixelBuffer.h"

#include <algorithm>

namespace engine {
namespace {

// Frame pixel (bytes R, G, B, A) to the window's layout; alpha is dropped.
inline std::uint32_t Convert(std::uint32_t p, int rs, int gs, int bs) {
    return ((p & 0xFFu) << rs) | (((p >> 8) & 0xFFu) << gs) | (((p >> 16) & 0xFFu) << bs);
}

// The rounded mean of four pixels, two channels at a time in 16-bit lanes.
inline std::uint32_t Mean4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    const std::uint32_t lo = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes);
    const std::uint32_t hi =
        ((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes);
    return (((lo + 0x00020002u) >> 2) & kLanes) | ((((hi + 0x00020002u) >> 2) & kLanes) << 8);
}

// For each of `count` window pixels across a span of `source` frame pixels: the frame
// pixel under its centre, or (shrinking) the first of the two around its centre.
void Map(std::vector<int>& out, int count, int source, bool pair) {
    out.resize(static_cast<std::size_t>(std::max(0, count)));
    const long long n = std::max(1, count);
    for (int i = 0; i < count; ++i) {
        // Centre of window pixel i in frame pixels, times 2n: (2i + 1) * source.
        const long long twice = (2LL * i + 1) * source;
        int at = static_cast<int>(twice / (2 * n));
        if (pair) {
            at = static_cast<int>((twice - n) / (2 * n));
            at = std::clamp(at, 0, std::max(0, source - 2));
        }
        out[static_cast<std::size_t>(i)] = std::clamp(at, 0, source - 1);
    }
}

// One window row of the box from frame row `from` (and the one below when shrinking).
template <int Rs, int Gs, int Bs>
void DrawRow(const int* columns, bool shrink, const std::uint32_t* from, int stride,
             std::uint32_t* dst, int count, int rs, int gs, int bs, std::uint32_t opaque) {
    if (Rs >= 0) {
        rs = Rs;
        gs = Gs;
        bs = Bs;
    }
    if (shrink) {
        const std::uint32_t* next = from + stride;
        for (int x = 0; x < count; ++x) {
            const int sx = columns[x];
            dst[x] =
                Convert(Mean4(from[sx], from[sx + 1], next[sx], next[sx + 1]), rs, gs, bs) | opaque;
        }
    } else {
        for (int x = 0; x < count; ++x) {
            dst[x] = Convert(from[columns[x]], rs, gs, bs) | opaque;
        }
    }
}

}  // namespace

Letterbox FrameScaler::Place(const PixelBuffer& frame, int width, int height) {
    return Letterbox::Fit(width, height, frame.Width(), frame.Height());
}

void FrameScaler::Plan(const PixelBuffer& frame, const Letterbox& box) {
    const int bw = static_cast<int>(box.width);
    const int bh = static_cast<int>(box.height);
    if (bw == m_PlanWidth && bh == m_PlanHeight && frame.Width() == m_PlanFrameWidth &&
        frame.Height() == m_PlanFrameHeight) {
        return;
    }
    m_PlanWidth = bw;
    m_PlanHeight = bh;
    m_PlanFrameWidth = frame.Width();
    m_PlanFrameHeight = frame.Height();
    m_Shrink = bw < frame.Width() && frame.Width() >= 2 && frame.Height() >= 2;
    Map(m_Columns, bw, frame.Width(), m_Shrink);
    Map(m_Rows, bh, frame.Height(), m_Shrink);
}

void FrameScaler::Draw(const PixelBuffer& frame, const Target& target) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) {
        return;
    }
    const Letterbox box = Place(frame, target.width, target.height);
    Plan(frame, box);
    const int x0 = static_cast<int>(box.x);
    const int y0 = static_cast<int>(box.y);
    const int bw = std::min(m_PlanWidth, target.width - x0);
    const int bh = std::min(m_PlanHeight, target.height - y0);
    const int rs = target.redShift;
    const int gs = target.greenShift;
    const int bs = target.blueShift;
    const std::uint32_t opaque = target.opaque;
    // The X server's own layout is the common case: a constant swap the compiler folds.
    const bool usual = rs == 16 && gs == 8 && bs == 0;
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
        if (y < y0 || y >= y0 + bh) {
            std::fill(out, out + target.width, opaque);
            continue;
        }
        std::fill(out, out + x0, opaque);
        std::fill(out + x0 + bw, out + target.width, opaque);
        std::uint32_t* dst = out + x0;
        const std::size_t row = static_cast<std::size_t>(y - y0);
        if (row > 0 && m_Rows[row] == m_Rows[row - 1]) {
            // Enlarged: the same frame row as the window row above.
            std::copy(dst - target.pitch, dst - target.pitch + bw, dst);
            continue;
        }
        const std::uint32_t* from = frame.Row(m_Rows[row]);
        if (usual) {
            DrawRow<16, 8, 0>(m_Columns.data(), m_Shrink, from, frame.Width(), dst, bw, rs, gs, bs,
                              opaque);
        } else {
            DrawRow<-1, -1, -1>(m_Columns.data(), m_Shrink, from, frame.Width(), dst, bw, rs, gs,
                                bs, opaque);
        }
    }
}

}  // namespace engine
