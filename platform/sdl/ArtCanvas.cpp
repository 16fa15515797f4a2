/*
 * Paints shapes into a float RGBA buffer and turns the result into an 8-bit premultiplied image
 * with a glow. Shapes are mapped to pixels by ToPixels, gathered as outlines in m_Scan and laid on
 * the buffer by Composite, while Light and StampMask write to the buffer directly. m_Scan is
 * reused, so it has to be cleared before a new shape is added. SetFrame affects only what is drawn
 * after it, and its centre also becomes the pivot of the baked image. Baking leaves the buffer
 * unchanged.
 */
#include "platform/sdl/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "platform/sdl/CpuFeatures.h"
#if defined(DASHFALL_HAVE_AVX2_PATH)
#include <immintrin.h>
#endif

namespace engine {
namespace {

#if defined(__SSE2__)
/// One line of a box pass, its pixels at base + i * step: the three channels run side by
/// side, four floats a pixel, each lane doing exactly the one-channel sums of the plain loop
/// in the same order, and the fourth (cover) is left as it was.
void BlurLine(float* base, int len, int step, int r, float norm, float* pixels) {
    const __m128 scale = _mm_set1_ps(norm);
    // Only the fourth lane is all ones, so the and/andnot pair in the loop takes cover from the
    // copy and colour from the blurred sum.
    const __m128 keep = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    // The line is copied first because the loop below writes results over it, and a pixel is still
    // needed r steps after its own result was written, when it leaves the window.
    for (int i = 0; i < len; ++i) {
        _mm_storeu_ps(pixels + static_cast<std::size_t>(i) * 4,
                      _mm_loadu_ps(base + static_cast<std::ptrdiff_t>(i) * step));
    }
    auto at = [&](int i) { return _mm_loadu_ps(pixels + static_cast<std::size_t>(i) * 4); };
    __m128 sum = _mm_setzero_ps();
    for (int i = std::max(-r, 0); i <= r && i < len; ++i) {
        sum = _mm_add_ps(sum, at(i));
    }
    // The sum slides: after pixel i is written, pixel i - r leaves and i + r + 1 enters. With r =
    // 1 the values 0 0 9 0 0 become 0 3 3 3 0. Pixels past either end count as zero while norm
    // stays the same, so light fades toward the borders.
    for (int i = 0; i < len; ++i) {
        float* to = base + static_cast<std::ptrdiff_t>(i) * step;
        const __m128 blurred = _mm_mul_ps(sum, scale);
        _mm_storeu_ps(to, _mm_or_ps(_mm_andnot_ps(keep, blurred), _mm_and_ps(keep, at(i))));
        const int out = i - r;
        const int in = i + r + 1;
        if (out >= 0) {
            sum = _mm_sub_ps(sum, at(out));
        }
        if (in < len) {
            sum = _mm_add_ps(sum, at(in));
        }
    }
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
/// Two lines of a box pass at once, one in each half of a register, each half doing exactly
/// BlurLine's sums.
__attribute__((target("avx2"))) void BlurLinePair(float* first, float* second, int len, int step,
                                                  int r, float norm, float* pixels) {
    const __m256 scale = _mm256_set1_ps(norm);
    // Each slot of eight floats holds a pixel of first in its low half and the matching pixel of
    // second in its high half, so pixels needs room for len * 8 floats.
    for (int i = 0; i < len; ++i) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) * step;
        _mm256_storeu_ps(pixels + static_cast<std::size_t>(i) * 8,
                         _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(first + at)),
                                              _mm_loadu_ps(second + at), 1));
    }
    __m256 sum = _mm256_setzero_ps();
    for (int i = std::max(-r, 0); i <= r && i < len; ++i) {
        sum = _mm256_add_ps(sum, _mm256_loadu_ps(pixels + static_cast<std::size_t>(i) * 8));
    }
    for (int i = 0; i < len; ++i) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) * step;
        const __m256 kept =
            _mm256_blend_ps(_mm256_mul_ps(sum, scale),
                            _mm256_loadu_ps(pixels + static_cast<std::size_t>(i) * 8), 0x88);
        _mm_storeu_ps(first + at, _mm256_castps256_ps128(kept));
        _mm_storeu_ps(second + at, _mm256_extractf128_ps(kept, 1));
        const int out = i - r;
        const int in = i + r + 1;
        if (out >= 0) {
            sum = _mm256_sub_ps(sum, _mm256_loadu_ps(pixels + static_cast<std::size_t>(out) * 8));
        }
        if (in < len) {
            sum = _mm256_add_ps(sum, _mm256_loadu_ps(pixels + static_cast<std::size_t>(in) * 8));
        }
    }
}
#endif
#endif

#if defined(DASHFALL_HAVE_AVX2_PATH)
/// std::clamp of eight floats, NaN and -0 kept as it keeps them.
__attribute__((target("avx2"), always_inline)) inline __m256 Clamp8(__m256 v, __m256 lo,
                                                                    __m256 hi) {
    const __m256 below = _mm256_blendv_ps(v, hi, _mm256_cmp_ps(hi, v, _CMP_LT_OQ));
    return _mm256_blendv_ps(below, lo, _mm256_cmp_ps(v, lo, _CMP_LT_OQ));
}

/// Bake's last step two pixels at a time: lane by lane the same float operations as the
/// one-pixel loop, then RoundHalfUp. Returns how many pixels were done.
__attribute__((target("avx2"))) std::size_t FinishAvx2(const float* pixels, const float* glow,
                                                       std::size_t n, float glowGain,
                                                       std::uint32_t* out) {
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 full = _mm256_set1_ps(255.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 fade = _mm256_set1_ps(0.85f);
    const __m256 gain = _mm256_set1_ps(glowGain);
    // A pixel stays when its cover is not zero or one of its colours is over 4.
    const __m256i faint = _mm256_setr_epi32(4, 4, 4, 0, 4, 4, 4, 0);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m256 p = _mm256_loadu_ps(pixels + i * 4);
        const __m256 g = _mm256_loadu_ps(glow + i * 4);
        const __m256 a = Clamp8(_mm256_permute_ps(p, 0xFF), zero, one);
        const __m256 k = glowGain > 0.0f
                             ? _mm256_mul_ps(gain, _mm256_sub_ps(one, _mm256_mul_ps(a, fade)))
                             : zero;
        const __m256 v = _mm256_blend_ps(_mm256_add_ps(p, _mm256_mul_ps(g, k)), a, 0x88);
        const __m256 scaled = _mm256_mul_ps(Clamp8(v, zero, one), full);
        // Rounds half up: truncate, then add one when the fraction is at least 0.5. The compare
        // gives -1 in lanes that round up, so subtracting it adds 1: 127.5 becomes 127 with
        // fraction 0.5, then 128.
        const __m256i whole = _mm256_cvttps_epi32(scaled);
        const __m256 frac = _mm256_sub_ps(scaled, _mm256_cvtepi32_ps(whole));
        const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(frac, half, _CMP_GE_OQ));
        const __m256i c =
            _mm256_and_si256(_mm256_sub_epi32(whole, up),
                             _mm256_castps_si256(_mm256_cmp_ps(scaled, zero, _CMP_GT_OQ)));
        const int keep = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(c, faint)));
        // The packs work within each 128-bit half, so a pixel's four bytes, red lowest, land at
        // the start of its own half: 32-bit elements 0 and 4.
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packus_epi32(c, c), _mm256_setzero_si256());
        out[i] =
            (keep & 0x0F) != 0 ? static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 0)) : 0u;
        out[i + 1] =
            (keep & 0xF0) != 0 ? static_cast<std::uint32_t>(_mm256_extract_epi32(bytes, 4)) : 0u;
    }
    return i;
}
#endif

/// Three box passes of radius r along one axis of the interleaved RGB planes: close to a
/// gaussian, and each pass costs the same whatever the radius.
void BoxBlur(std::vector<float>& img, int w, int h, int r, bool horizontal) {
    if (r < 1) {
        return;
    }
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const int step = horizontal ? 4 : 4 * w;
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
#if defined(__SSE2__)
    std::vector<float> pixels(static_cast<std::size_t>(len) * 8);
    auto line = [&](int l) {
        return img.data() +
               (horizontal ? static_cast<std::size_t>(l) * w * 4 : static_cast<std::size_t>(l) * 4);
    };
    for (int pass = 0; pass < 3; ++pass) {
        int l = 0;
#if defined(DASHFALL_HAVE_AVX2_PATH)
        if (WideLoopsAvx2()) {
            for (; l + 2 <= lines; l += 2) {
                BlurLinePair(line(l), line(l + 1), len, step, r, norm, pixels.data());
            }
        }
#endif
        for (; l < lines; ++l) {
            BlurLine(line(l), len, step, r, norm, pixels.data());
        }
    }
#else
    std::vector<float> line(static_cast<std::size_t>(len) * 3);
    for (int pass = 0; pass < 3; ++pass) {
        for (int l = 0; l < lines; ++l) {
            float* base = img.data() + (horizontal ? static_cast<std::size_t>(l) * w * 4
                                                   : static_cast<std::size_t>(l) * 4);
            for (int i = 0; i < len; ++i) {
                for (int ch = 0; ch < 3; ++ch) {
                    line[static_cast<std::size_t>(i) * 3 + ch] = base[i * step + ch];
                }
            }
            for (int ch = 0; ch < 3; ++ch) {
                float sum = 0.0f;
                for (int i = -r; i <= r; ++i) {
                    if (i >= 0 && i < len) {
                        sum += line[static_cast<std::size_t>(i) * 3 + ch];
                    }
                }
                for (int i = 0; i < len; ++i) {
                    base[i * step + ch] = sum * norm;
                    const int out = i - r;
                    const int in = i + r + 1;
                    if (out >= 0) {
                        sum -= line[static_cast<std::size_t>(out) * 3 + ch];
                    }
                    if (in < len) {
                        sum += line[static_cast<std::size_t>(in) * 3 + ch];
                    }
                }
            }
        }
    }
#endif
}

}  // namespace

// A size below 1 becomes 1, so the buffer is never empty. m_Pixels is sized from m_Width and
// m_Height, so it has to stay declared after them.
ArtCanvas::ArtCanvas(int width, int height)
    : m_Width(std::max(width, 1)),
      m_Height(std::max(height, 1)),
      m_Pixels(static_cast<std::size_t>(m_Width) * m_Height * 4, 0.0f) {
    m_Centre = {static_cast<float>(m_Width) * 0.5f, static_cast<float>(m_Height) * 0.5f};
}

// The signed scales are kept for ToPixels, where a negative one mirrors. m_Scale uses absolute
// values, so mirroring does not turn stroke widths or light radii negative: scales of 40 and -60
// give 50.
void ArtCanvas::SetFrame(Vector2 centrePx, float pxPerUnitX, float pxPerUnitY, float radians) {
    m_Centre = centrePx;
    m_ScaleX = pxPerUnitX;
    m_ScaleY = pxPerUnitY;
    m_Scale = 0.5f * (std::abs(pxPerUnitX) + std::abs(pxPerUnitY));
    m_Cos = std::cos(radians);
    m_Sin = std::sin(radians);
}

// Scales, then turns, then moves, so a mirror acts on the art's own axes. The y part is subtracted
// because pixel rows count downward: with centre (64, 64), 50 pixels per unit and a quarter turn,
// unit (1, 0) lands at (64, 14).
Vector2 ArtCanvas::ToPixels(Vector2 u) const {
    const float sx = u.x * m_ScaleX;
    const float sy = u.y * m_ScaleY;
    return {m_Centre.x + sx * m_Cos - sy * m_Sin, m_Centre.y - (sx * m_Sin + sy * m_Cos)};
}

// The larger scale sets the segment count, so uneven scales do not leave the long axis coarse.
// Running the angle backward flips the winding, and under the non-zero rule such a contour cuts a
// hole in the one around it.
void ArtCanvas::AddUnitCircle(Vector2 centre, float radius, bool reversed) {
    const float pxRadius = radius * std::max(std::abs(m_ScaleX), std::abs(m_ScaleY));
    const int n = ScanConverter::CircleSegments(pxRadius);
    std::vector<Vector2> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = 2.0f * std::numbers::pi_v<float> *
                        static_cast<float>(reversed ? n - i : i) / static_cast<float>(n);
        pts[static_cast<std::size_t>(i)] =
            ToPixels({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    m_Scan.AddContour(pts.data(), pts.size());
}

// The buffer is premultiplied, so the colour is multiplied by a, coverage times alpha, as it is
// laid down. White at a = 0.5 over opaque black gives colour 0.5 and cover 0.5 + 1 * 0.5 = 1. Only
// alpha is clamped here; colours may pass 1 until Bake clamps them.
void ArtCanvas::Composite(Rgba c, bool additive) {
    const float ca = std::clamp(c.a, 0.0f, 1.0f);
    m_Scan.Rasterize(
        0, 0, m_Width, m_Height, FillRule::NonZero,
        [&](int y, int x0, int x1, const float* cov) {
            float* p = m_Pixels.data() + (static_cast<std::size_t>(y) * m_Width + x0) * 4;
            for (int x = x0; x < x1; ++x, p += 4) {
                const float a = cov[x - x0] * ca;
                if (a <= 0.0f) {
                    continue;
                }
                if (additive) {
                    p[0] += c.r * a;
                    p[1] += c.g * a;
                    p[2] += c.b * a;
                    continue;
                }
                const float k = 1.0f - a;
                p[0] = c.r * a + p[0] * k;
                p[1] = c.g * a + p[1] * k;
                p[2] = c.b * a + p[2] * k;
                p[3] = a + p[3] * k;
            }
        },
        5);
}

void ArtCanvas::Circle(Vector2 centre, float radius, Rgba c) {
    m_Scan.Clear();
    AddUnitCircle(centre, radius, false);
    Composite(c);
}

// The width straddles the radius: radius 1 and width 0.2 fill from 0.9 to 1.1. When half the width
// reaches the radius, no hole is left and the ring is a full disc.
void ArtCanvas::Ring(Vector2 centre, float radius, float width, Rgba c) {
    m_Scan.Clear();
    AddUnitCircle(centre, radius + width * 0.5f, false);
    if (radius - width * 0.5f > 0.0f) {
        AddUnitCircle(centre, radius - width * 0.5f, true);
    }
    Composite(c);
}

void ArtCanvas::Polygon(const std::vector<Vector2>& points, Rgba c) {
    std::vector<Vector2> px;
    px.reserve(points.size());
    for (const Vector2& p : points) {
        px.push_back(ToPixels(p));
    }
    m_Scan.Clear();
    m_Scan.AddContour(px.data(), px.size());
    Composite(c);
}

// All segments and discs go into one scan before a single Composite, so a translucent colour is
// not laid twice where they overlap. Fewer than two points draw nothing.
void ArtCanvas::Stroke(const std::vector<Vector2>& points, float width, Rgba c, bool closed) {
    if (points.size() < 2) {
        return;
    }
    m_Scan.Clear();
    const float w = width * m_Scale;
    const std::size_t n = points.size();
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        m_Scan.AddSegment(ToPixels(points[i]), ToPixels(points[(i + 1) % n]), w);
    }
    // A disc as wide as the line at each point rounds the joins and, on an open line, the two
    // ends.
    for (const Vector2& p : points) {
        m_Scan.AddCircle(ToPixels(p), w * 0.5f);
    }
    Composite(c);
}

void ArtCanvas::Line(Vector2 a, Vector2 b, float width, Rgba c) {
    Stroke({a, b}, width, c, false);
}

void ArtCanvas::Arc(Vector2 centre, float radius, float fromDeg, float toDeg, float width, Rgba c) {
    // About one step per 6 degrees: 90 degrees gives 17 points, 5.625 degrees apart. The + 2 keeps
    // n at 2 or more, so n - 1 below is never zero.
    const int n = std::max(2, static_cast<int>(std::abs(toDeg - fromDeg) / 6.0f) + 2);
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
        const float t =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n - 1)) *
            std::numbers::pi_v<float> / 180.0f;
        pts.push_back({centre.x + radius * std::sin(t), centre.y + radius * std::cos(t)});
    }
    Stroke(pts, width, c, false);
}

void ArtCanvas::Circles(const std::vector<Vector2>& centres, const std::vector<float>& radii,
                        Rgba c) {
    m_Scan.Clear();
    for (std::size_t i = 0; i < centres.size() && i < radii.size(); ++i) {
        if (radii[i] > 0.0f) {
            AddUnitCircle(centres[i], radii[i], false);
        }
    }
    Composite(c);
}

void ArtCanvas::Light(Vector2 centre, float radius, Rgba c) {
    const Vector2 p = ToPixels(centre);
    const float r = radius * m_Scale;
    const int x0 = std::max(0, static_cast<int>(p.x - r));
    const int x1 = std::min(m_Width, static_cast<int>(p.x + r) + 1);
    const int y0 = std::max(0, static_cast<int>(p.y - r));
    const int y1 = std::min(m_Height, static_cast<int>(p.y + r) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - p.x) / r;
            const float dy = (static_cast<float>(y) + 0.5f - p.y) / r;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= 1.0f) {
                continue;
            }
            // Falls smoothly to zero at the rim: halfway out d2 is 0.25, so 0.75 * 0.75 = 0.5625
            // of the alpha is used.
            const float k = (1.0f - d2) * (1.0f - d2) * c.a;
            float* q = m_Pixels.data() + (static_cast<std::size_t>(y) * m_Width + x) * 4;
            q[0] += c.r * k;
            q[1] += c.g * k;
            q[2] += c.b * k;
        }
    }
}

// Pixels outside the canvas are skipped one by one, so x and y may be negative. pitch is the
// mask's bytes per row and may be larger than w.
void ArtCanvas::StampMask(int x, int y, int w, int h, const std::uint8_t* mask, int pitch) {
    for (int r = 0; r < h; ++r) {
        const int py = y + r;
        if (py < 0 || py >= m_Height) {
            continue;
        }
        for (int col = 0; col < w; ++col) {
            const int px = x + col;
            if (px < 0 || px >= m_Width) {
                continue;
            }
            const float a =
                static_cast<float>(mask[static_cast<std::size_t>(r) * pitch + col]) / 255.0f;
            if (a <= 0.0f) {
                continue;
            }
            float* q = m_Pixels.data() + (static_cast<std::size_t>(py) * m_Width + px) * 4;
            const float k = 1.0f - a;
            q[0] = a + q[0] * k;
            q[1] = a + q[1] * k;
            q[2] = a + q[2] * k;
            q[3] = a + q[3] * k;
        }
    }
}

PremulImage ArtCanvas::Bake(float glowPx, float glowGain, bool grey) const {
    std::vector<float> glow = m_Pixels;
    // A glowPx of 20 gives r = 11, and three passes then spread light up to 33 pixels. The minimum
    // of 1 keeps BoxBlur from returning early.
    const int r = std::max(1, static_cast<int>(std::lround(glowPx * 0.55f)));
    if (glowGain > 0.0f) {
        // A box blur splits by axis, so blurring along rows and then along columns spreads light
        // in both directions. Both work on the copy; the sharp art is still read from m_Pixels
        // below.
        BoxBlur(glow, m_Width, m_Height, r, true);
        BoxBlur(glow, m_Width, m_Height, r, false);
    }
    PremulImage out;
    out.Resize(m_Width, m_Height);
    out.pivotX = m_Centre.x;
    out.pivotY = m_Centre.y;
    const std::size_t n = static_cast<std::size_t>(m_Width) * m_Height;
    std::size_t i = 0;
#if defined(DASHFALL_HAVE_AVX2_PATH)
    if (WideLoopsAvx2()) {
        i = FinishAvx2(m_Pixels.data(), glow.data(), n, glowGain, out.pixels.data());
    }
#endif
    for (; i < n; ++i) {
        const float* p = m_Pixels.data() + i * 4;
        const float* g = glow.data() + i * 4;
        const float a = std::clamp(p[3], 0.0f, 1.0f);
        // Covered pixels take less halo, so the glow does not wash out the art: full cover leaves
        // 0.15 of the gain, no cover all of it.
        const float k = glowGain > 0.0f ? glowGain * (1.0f - a * 0.85f) : 0.0f;
        auto byte = [](float v) {
            return static_cast<std::uint32_t>(RoundHalfUp(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        const std::uint32_t cr = byte(p[0] + g[0] * k);
        const std::uint32_t cg = byte(p[1] + g[1] * k);
        const std::uint32_t cb = byte(p[2] + g[2] * k);
        const std::uint32_t ca = byte(a);
        // The faintest halo is dropped so rows keep empty margins the blit can skip.
        if (ca == 0 && std::max({cr, cg, cb}) <= 4) {
            out.pixels[i] = 0;
            continue;
        }
        // Colour may be larger than cover here: a halo pixel with ca = 0 is pure light, added to
        // what lies behind it under premultiplied blending.
        out.pixels[i] = cr | (cg << 8) | (cb << 16) | (ca << 24);
    }
    if (grey) {
        out.MakeGrey();
    }
    // Comes last, as the spans have to describe the final pixels, after the faint ones were zeroed
    // and any grey conversion was done.
    out.ComputeSpans();
    return out;
}

}  // namespace engine
