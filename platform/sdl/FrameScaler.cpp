#include "platform/sdl/FrameScaler.h"

#include "platform/sdl/PixelBuffer.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Shrinking into the usual layout (red at bit 16, green 8, blue 0), four window pixels at a
// time: the same rounded 2x2 means as Mean4, in 16-bit lanes, red and blue swapped before
// packing. Returns how many pixels it wrote.
int ShrinkRowUsual(const int* columns, const std::uint32_t* from, const std::uint32_t* next,
                   std::uint32_t* dst, int count, std::uint32_t opaque) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(opaque));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const int s0 = columns[x + 2 * h];
            const int s1 = columns[x + 2 * h + 1];
            // Each load is a pixel and its right neighbour.
            const __m128i top =
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + s0)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + s1)));
            const __m128i bottom =
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(next + s0)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(next + s1)));
            const __m128i first =
                _mm_add_epi16(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
            const __m128i second =
                _mm_add_epi16(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
            __m128i sum =
                _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
            sum = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
            halves[h] = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sum, _MM_SHUFFLE(3, 0, 1, 2)),
                                            _MM_SHUFFLE(3, 0, 1, 2));
        }
        const __m128i pixels = _mm_packus_epi16(halves[0], halves[1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_or_si128(_mm_and_si128(pixels, colour), alpha));
    }
    return x;
}
#endif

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
        int x = 0;
#if defined(__SSE2__)
        if constexpr (Rs == 16 && Gs == 8 && Bs == 0) {
            x = ShrinkRowUsual(columns, from, next, dst, count, opaque);
        }
#endif
        for (; x < count; ++x) {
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
