/*
 * Draws a full-screen background: a still picture baked for one palette and size, with moving grid
 * lines and twinkling stars on top. Only every fourth row is baked into m_Base; DrawStill bakes
 * again when the palette or size differs from the stored one, then fills the target by averaging
 * between baked rows. Draw runs DrawStill first and adds the lines and stars over it. Their motion
 * follows from the time passed in, so none of it is stored between frames.
 */
#include "platform/sdl/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Colours of one stage look: top and bottom of the vertical gradient, the grid lines, and the two
// blob colours. StageTint returns grid as the stage's tint.
struct Palette {
    Rgba top, bottom, grid, nebulaA, nebulaB;
};

const Palette kPalettes[] = {
    {Rgba::Hex(0x04061A), Rgba::Hex(0x0C0326), Rgba::Hex(0x2A8CFF), Rgba::Hex(0x1B3CFF),
     Rgba::Hex(0x9B2CFF)},
    {Rgba::Hex(0x14041A), Rgba::Hex(0x05020F), Rgba::Hex(0xFF3CC8), Rgba::Hex(0xFF2A8C),
     Rgba::Hex(0x5A1CFF)},
    {Rgba::Hex(0x021410), Rgba::Hex(0x040A1A), Rgba::Hex(0x2CFFB0), Rgba::Hex(0x14C88C),
     Rgba::Hex(0x1C64FF)},
    {Rgba::Hex(0x180A02), Rgba::Hex(0x0A0314), Rgba::Hex(0xFF9A2C), Rgba::Hex(0xFF5A1C),
     Rgba::Hex(0xC81C64)},
    {Rgba::Hex(0x0E0420), Rgba::Hex(0x02020A), Rgba::Hex(0xB46CFF), Rgba::Hex(0x7C2CFF),
     Rgba::Hex(0x2CC8FF)},
    {Rgba::Hex(0x1A0406), Rgba::Hex(0x060208), Rgba::Hex(0xFF4650), Rgba::Hex(0xFF1C3C),
     Rgba::Hex(0xFF9A2C)},
};
constexpr int kPaletteCount = static_cast<int>(std::size(kPalettes));
constexpr float kGridSpacing = 120.0f;  // divides the 1920 px height, so the grid tiles
constexpr float kScrollPxPerSecond = 40.0f;

/// A small generator of its own so the backdrop never touches the game's random source.
struct Lcg {
    std::uint32_t s;
    float Next() {
        // The state wraps modulo 2^32 by unsigned overflow. The top 24 bits are kept and divided
        // by 2^24, which a float holds exactly, so results run from 0 up to but not including 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// The % operator keeps the sign of its left side, so the count is added and the remainder taken
// again: stage -1 gives (-1 + 6) % 6 = 5, and stage 7 gives 1.
int PaletteOf(int stage) {
    return ((stage % kPaletteCount) + kPaletteCount) % kPaletteCount;
}

// Rounds half up, as _mm_avg_epu8 does, so the scalar tails match the vector loops byte for byte.
std::uint8_t Average(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a + b + 1) >> 1);
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
__attribute__((target("avx2"))) std::size_t BlendRowsAvx2(std::uint8_t* out,
                                                          const std::uint8_t* above,
                                                          const std::uint8_t* below,
                                                          std::size_t bytes, int step) {
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + i));
        const __m256i mid = _mm256_avg_epu8(a, b);
        const __m256i v = step == 2 ? mid : _mm256_avg_epu8(step == 1 ? a : b, mid);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
    }
    return i;
}

/// The four rows from one baked row to the next in one pass: each pair of baked bytes is read
/// once for all four.
__attribute__((target("avx2"))) std::size_t BlendGroupAvx2(std::uint8_t* const out[4],
                                                           const std::uint8_t* above,
                                                           const std::uint8_t* below,
                                                           std::size_t bytes) {
    // The row pointers in locals: byte stores could alias the array that holds them.
    std::uint8_t* const out0 = out[0];
    std::uint8_t* const out1 = out[1];
    std::uint8_t* const out2 = out[2];
    std::uint8_t* const out3 = out[3];
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(below + i));
        const __m256i mid = _mm256_avg_epu8(a, b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out0 + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out1 + i), _mm256_avg_epu8(a, mid));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out2 + i), mid);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out3 + i), _mm256_avg_epu8(b, mid));
    }
    return i;
}

#endif

/// A row a quarter, half or three quarters of the way from one baked row to the next, by
/// byte averages (the same rounding with or without SSE2).
void BlendRows(std::uint8_t* out, const std::uint8_t* above, const std::uint8_t* below,
               std::size_t bytes, int step) {
    static_assert(Backdrop::kRowStep == 4, "the averages make quarters");
    if (step == 0) {
        std::memcpy(out, above, bytes);
        return;
    }
    std::size_t i = 0;
#if defined(DASHFALL_HAVE_AVX2_PATH)
    if (HasAvx2()) {
        i = BlendRowsAvx2(out, above, below, bytes, step);
    }
#endif
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + i));
        const __m128i mid = _mm_avg_epu8(a, b);
        const __m128i v = step == 2 ? mid : _mm_avg_epu8(step == 1 ? a : b, mid);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    }
#endif
    // Quarters come from averaging twice: with 10 above and 20 below, mid is 15, step 1 gives 13
    // and step 3 gives 18, the halves rounded up.
    for (; i < bytes; ++i) {
        const std::uint8_t mid = Average(above[i], below[i]);
        out[i] = step == 2 ? mid : Average(step == 1 ? above[i] : below[i], mid);
    }
}

/// BlendRows for steps 0 to 3 at once, the same bytes.
void BlendGroup(std::uint8_t* const out[4], const std::uint8_t* above, const std::uint8_t* below,
                std::size_t bytes) {
    std::size_t i = 0;
#if defined(DASHFALL_HAVE_AVX2_PATH)
    if (HasAvx2()) {
        i = BlendGroupAvx2(out, above, below, bytes);
    }
#endif
    std::uint8_t* const out0 = out[0];
    std::uint8_t* const out1 = out[1];
    std::uint8_t* const out2 = out[2];
    std::uint8_t* const out3 = out[3];
#if defined(__SSE2__)
    for (; i + 16 <= bytes; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + i));
        const __m128i mid = _mm_avg_epu8(a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out0 + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out1 + i), _mm_avg_epu8(a, mid));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out2 + i), mid);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out3 + i), _mm_avg_epu8(b, mid));
    }
#endif
    for (; i < bytes; ++i) {
        const std::uint8_t mid = Average(above[i], below[i]);
        out0[i] = above[i];
        out1[i] = Average(above[i], mid);
        out2[i] = mid;
        out3[i] = Average(below[i], mid);
    }
}

}  // namespace

Rgba Backdrop::StageTint(int stageIndex) {
    return kPalettes[PaletteOf(stageIndex)].grid;
}

// palette must already be an index from 0 to 5, as PaletteOf returns. Stars depend on the size
// alone, so they are dropped only when it changes and stay put when just the palette does.
void Backdrop::Bake(int palette, int width, int height) {
    if (width != m_BaseWidth || height != m_BaseHeight) {
        m_Stars.clear();
        m_BaseWidth = width;
        m_BaseHeight = height;
    }
    m_BasePalette = palette;
    const Palette& p = kPalettes[palette];
    // One row more than the whole groups of four, because the last group blends toward the row
    // below it. A height of 1920 gives 481 rows, and screen rows 1916 to 1919 use baked rows 479
    // and 480.
    const int rows = height / kRowStep + 1;
    m_Base.assign(static_cast<std::size_t>(width) * rows, 0u);
    struct Blob {
        float x, y, r;
        Rgba c;
    };
    // Positions are fractions of the picture, but each radius is a fraction of the width on both
    // axes, so the blobs stay round. The alpha is the strength at the centre.
    const Blob blobs[] = {
        {0.22f * width, 0.28f * height, 0.55f * width, p.nebulaA.WithAlpha(0.16f)},
        {0.85f * width, 0.62f * height, 0.6f * width, p.nebulaB.WithAlpha(0.14f)},
        {0.4f * width, 0.9f * height, 0.45f * width, p.nebulaA.WithAlpha(0.1f)},
    };
    constexpr std::size_t kBlobs = std::size(blobs);
    // A blob's falloff exp(-2.2 (dx^2 + dy^2)) is the product of one along x and one along y.
    std::vector<float> across(static_cast<std::size_t>(width) * kBlobs);
    // This takes one exp per column and blob, and the loop below one per row and blob, instead of
    // one per pixel and blob. One radius from the centre the falloff is exp(-2.2), about 0.11.
    for (int x = 0; x < width; ++x) {
        for (std::size_t k = 0; k < kBlobs; ++k) {
            const float dx = (static_cast<float>(x) - blobs[k].x) / blobs[k].r;
            across[static_cast<std::size_t>(x) * kBlobs + k] = std::exp(-2.2f * dx * dx);
        }
    }
    for (int j = 0; j < rows; ++j) {
        const int y = j * kRowStep;
        // The last baked row can lie past the picture: with height 1920 it is y = 1920, and 1920 /
        // 1919 is cut to 1. The inner max avoids dividing by zero at height 1.
        const float t =
            std::min(1.0f, static_cast<float>(y) / static_cast<float>(std::max(1, height - 1)));
        const Rgba row = Mix(p.top, p.bottom, t);
        float down[kBlobs];
        for (std::size_t k = 0; k < kBlobs; ++k) {
            const float dy = (static_cast<float>(y) - blobs[k].y) / blobs[k].r;
            down[k] = std::exp(-2.2f * dy * dy) * blobs[k].c.a;
        }
        const float vy = static_cast<float>(y) / static_cast<float>(height) - 0.5f;
        std::uint32_t* out = m_Base.data() + static_cast<std::size_t>(j) * width;
        for (int x = 0; x < width; ++x) {
            float r = row.r, g = row.g, b = row.b;
            for (std::size_t k = 0; k < kBlobs; ++k) {
                const float w = across[static_cast<std::size_t>(x) * kBlobs + k] * down[k];
                r += blobs[k].c.r * w;
                g += blobs[k].c.g * w;
                b += blobs[k].c.b * w;
            }
            // A soft vignette keeps the eye on the arena.
            const float vx = static_cast<float>(x) / static_cast<float>(width) - 0.5f;
            // The offsets run from -0.5 to 0.5, so the centre keeps full brightness and a corner
            // gets 1 - 0.55 * 0.5 = 0.725.
            const float v = 1.0f - 0.55f * (vx * vx + vy * vy);
            out[x] = PixelBuffer::Pack(ToByte(r * v), ToByte(g * v), ToByte(b * v));
        }
    }
    // The grid's columns never move, so they are part of the baked picture.
    {
        // Raster draws on a PixelBuffer, so the baked rows go into a temporary one and back.
        // Upright lines look the same in each row, so drawing them at the reduced height loses
        // nothing.
        PixelBuffer tmp(width, rows);
        std::memcpy(tmp.Data(), m_Base.data(), m_Base.size() * sizeof(std::uint32_t));
        Raster r(tmp);
        const float cx = static_cast<float>(width) * 0.5f;
        for (float x = cx - kGridSpacing * 4.0f; x <= static_cast<float>(width) + 1.0f;
             x += kGridSpacing) {
            r.FillRect(x - 1.0f, 0.0f, x + 1.0f, static_cast<float>(rows), p.grid.WithAlpha(0.10f),
                       BlendMode::Add);
        }
        std::memcpy(m_Base.data(), tmp.Data(), m_Base.size() * sizeof(std::uint32_t));
    }
    if (m_Stars.empty()) {
        // The fixed seed gives the same stars on each run. They also depend on the order of the
        // draws, so adding or moving a Next call changes the stars that follow.
        Lcg rng{0x5EED1234u};
        for (int i = 0; i < 140; ++i) {
            Star s;
            s.x = rng.Next() * width;
            s.y = rng.Next() * height;
            // The product of two draws favours small values, so large stars are less common; the
            // radius runs from 0.8 to just under 3.2.
            s.radius = 0.8f + rng.Next() * rng.Next() * 2.4f;
            s.phase = rng.Next() * 6.2832f;
            s.rate = 0.6f + rng.Next() * 2.0f;
            s.brightness = 0.35f + 0.65f * rng.Next();
            m_Stars.push_back(s);
        }
    }
}

void Backdrop::DrawStill(Raster& raster, int stageIndex) {
    PixelBuffer& buf = raster.Target();
    const int w = buf.Width();
    const int h = buf.Height();
    const int palette = PaletteOf(stageIndex);
    if (palette != m_BasePalette || w != m_BaseWidth || h != m_BaseHeight) {
        Bake(palette, w, h);
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
    const auto rowBytes = [&](int y) { return reinterpret_cast<std::uint8_t*>(buf.Row(y)); };
    int y = 0;
    for (; y + kRowStep <= h; y += kRowStep) {
        const std::size_t j = static_cast<std::size_t>(y / kRowStep);
        const auto* above = reinterpret_cast<const std::uint8_t*>(m_Base.data() + j * w);
        const auto* below = reinterpret_cast<const std::uint8_t*>(m_Base.data() + (j + 1) * w);
        std::uint8_t* const out[kRowStep] = {rowBytes(y), rowBytes(y + 1), rowBytes(y + 2),
                                             rowBytes(y + 3)};
        BlendGroup(out, above, below, bytes);
    }
    for (; y < h; ++y) {
        const std::size_t j = static_cast<std::size_t>(y / kRowStep);
        const auto* above = reinterpret_cast<const std::uint8_t*>(m_Base.data() + j * w);
        const auto* below = reinterpret_cast<const std::uint8_t*>(m_Base.data() + (j + 1) * w);
        BlendRows(rowBytes(y), above, below, bytes, y % kRowStep);
    }
}

void Backdrop::Draw(Raster& raster, int stageIndex, double seconds, bool animate) {
    DrawStill(raster, stageIndex);
    PixelBuffer& buf = raster.Target();
    const int w = buf.Width();
    const int h = buf.Height();
    const int palette = PaletteOf(stageIndex);
    const Palette& p = kPalettes[palette];
    const double t = animate ? seconds : 0.0;
    // The distance travelled is split into whole spacings, phase, and the rest, scroll, so scroll
    // stays below 120 however long the game runs. At 7 seconds it is 280 pixels: phase 2 and
    // scroll 40.
    const float scroll = static_cast<float>(std::fmod(t * kScrollPxPerSecond, kGridSpacing));
    const Rgba line = p.grid.WithAlpha(0.10f);
    const Rgba major = p.grid.WithAlpha(0.2f);
    // Horizontal lines drift down the screen; every fourth is brighter.
    const int rows = static_cast<int>(static_cast<float>(h) / kGridSpacing) + 2;
    const int phase = static_cast<int>(std::floor(t * kScrollPxPerSecond / kGridSpacing));
    // Line -1 lies above the screen, but the lines are 2 pixels wide, so it begins to show once
    // scroll passes 119.
    for (int i = -1; i < rows; ++i) {
        const float y = static_cast<float>(i) * kGridSpacing + scroll;
        const bool strong = ((i - phase) % 4 + 4) % 4 == 0;
        raster.FillRect(0.0f, y - 1.0f, static_cast<float>(w), y + 1.0f, strong ? major : line,
                        BlendMode::Add);
    }
    for (const Star& s : m_Stars) {
        // Swings between 0.2 and 1.0, each star at its own rate and phase; a still picture uses
        // 0.8.
        const float tw =
            animate ? 0.6f + 0.4f * std::sin(static_cast<float>(t) * s.rate + s.phase) : 0.8f;
        // Adds half the full distance, scroll and phase together, so stars drift at half the
        // grid's speed: 140 pixels at 7 seconds. Without the phase part they would jump back 60
        // pixels at each wrap of scroll.
        const float y =
            std::fmod(s.y + scroll * 0.5f + static_cast<float>(phase) * kGridSpacing * 0.5f,
                      static_cast<float>(h));
        const Rgba c = Mix(Rgba{1, 1, 1, 1}, p.grid, 0.35f).WithAlpha(s.brightness * tw);
        raster.FillCircle({s.x, y}, s.radius, c, BlendMode::Add);
        if (s.radius > 2.0f) {
            raster.FillCircle({s.x, y}, s.radius * 2.6f, c.WithAlpha(c.a * 0.15f), BlendMode::Add);
        }
    }
}

}  // namespace engine
