/*
 * Blends shapes and premultiplied pictures into a PixelBuffer, cut to a clip rectangle. Shapes are
 * built in the shared scan converter m_Scan, and its rows reach the pixels through FillSink, or
 * are kept by RecordSink for a later replay. Pictures are drawn at once by BlitNow or
 * BlitTransformed, or wait in m_Queue until DrawQueue blends them band by band; direct draws call
 * Flush before they touch a pixel. The row loops come in several widths, the widest chosen at run
 * time: each does the whole groups it can and hands the rest to a narrower one. Tints and alphas
 * count from 0 to 256, so that 256 followed by a shift of 8 changes nothing.
 */
#include "platform/sdl/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The alpha byte of a pixel. It is ORed into results to keep the target opaque, and also serves as
// the mask that asks whether source pixels cover anything.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Red and blue are blended together in one 32-bit word. The weights a256 and 256 - a256 add up to
// 256, so a channel's sum is at most 255 * 256 and cannot spill into its neighbour. With s = 200,
// d = 100 and a256 = 64 the result is (12800 + 19200) >> 8 = 125. a256 must not exceed 256, or inv
// wraps around.
std::uint32_t OverPixel(std::uint32_t d, std::uint32_t s, std::uint32_t a256) {
    const std::uint32_t inv = 256 - a256;
    const std::uint32_t rb =
        ((((s & 0xFF00FFu) * a256) + ((d & 0xFF00FFu) * inv)) >> 8) & 0xFF00FFu;
    const std::uint32_t g = ((((s & 0xFF00u) * a256) + ((d & 0xFF00u) * inv)) >> 8) & 0xFF00u;
    return rb | g | kOpaque;
}

// Channels saturate instead of wrapping: 200 + 100 gives 255. Both branches give the same pixel;
// the first relies on the alpha byte of the added colour being zero.
std::uint32_t AddPixel(std::uint32_t d, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
#if defined(__SSE2__)
    // One saturating byte add (r, g and b are at most 255).
    const __m128i sum =
        _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(d)),
                      _mm_cvtsi32_si128(static_cast<int>(r | (g << 8) | (b << 16))));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum)) | kOpaque;
#else
    const std::uint32_t nr = std::min<std::uint32_t>(255, (d & 0xFF) + r);
    const std::uint32_t ng = std::min<std::uint32_t>(255, ((d >> 8) & 0xFF) + g);
    const std::uint32_t nb = std::min<std::uint32_t>(255, ((d >> 16) & 0xFF) + b);
    return nr | (ng << 8) | (nb << 16) | kOpaque;
#endif
}

/// Premultiplied over: d = s + d * (1 - sa), with s tinted by per-channel multipliers.
std::uint32_t PremulPixel(std::uint32_t d, std::uint32_t s, const std::uint32_t m[4]) {
    // A multiplier of 256 returns the channel unchanged, and smaller ones round down: 255 at 128
    // gives 127. Alpha is tinted too, since the weight kept by the screen below must follow the
    // tinted cover and not the stored one.
    const std::uint32_t sr = ((s & 0xFF) * m[0]) >> 8;
    const std::uint32_t sg = (((s >> 8) & 0xFF) * m[1]) >> 8;
    const std::uint32_t sb = (((s >> 16) & 0xFF) * m[2]) >> 8;
    const std::uint32_t sa = ((s >> 24) * m[3]) >> 8;
    const std::uint32_t inv = 255 - std::min<std::uint32_t>(sa, 255);
    // Equals x / 255 rounded down for products of two bytes. For x = 25500 it is (25500 + 1 + 99)
    // >> 8 = 100, and for 25499 it is 25599 >> 8 = 99. The vector loops must give the same
    // quotient, or a pixel's colour would depend on which loop drew it.
    auto div255 = [](std::uint32_t x) { return (x + 1 + (x >> 8)) >> 8; };
    // The cap is needed because a light pixel may have more colour than alpha: with sr = 200, sa =
    // 0 and a screen value of 100 the sum is 300, which has to become 255 and not run into green.
    const std::uint32_t r = std::min<std::uint32_t>(255, sr + div255((d & 0xFF) * inv));
    const std::uint32_t g = std::min<std::uint32_t>(255, sg + div255(((d >> 8) & 0xFF) * inv));
    const std::uint32_t b = std::min<std::uint32_t>(255, sb + div255(((d >> 16) & 0xFF) * inv));
    return r | (g << 8) | (b << 16) | kOpaque;
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
/// The premultiplied blend of eight pixels, for machines that have AVX2 (chosen at run time).
/// Pixels travel as 16-bit channels, two pixels per 128-bit lane: pixels 0-1 and 4-5 in the
/// "low" register, 2-3 and 6-7 in the "high" one, so a pack puts them back in order.
struct Avx2Blend {
    // Constants loaded once and reused for a whole row or picture. The 16-bit lanes of mul repeat
    // the four tint multipliers in the byte order of a pixel, red lowest.
    __m256i zero, c255, mul, opaque, div255, alphaWords;
    // Read by the turned blit, which picks its widening inside the loop. The row functions take
    // the same choice as a template argument instead.
    bool identity;

    __attribute__((target("avx2"))) Avx2Blend(const std::uint32_t m[4], bool identity_) {
        zero = _mm256_setzero_si256();
        c255 = _mm256_set1_epi16(255);
        // The multipliers run up to 256, so they fit a signed short; the multiply that uses them
        // reads the lanes as unsigned.
        const short r = static_cast<short>(m[0]), g = static_cast<short>(m[1]),
                    b = static_cast<short>(m[2]), a = static_cast<short>(m[3]);
        mul = _mm256_setr_epi16(r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a);
        opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
        // x * 0x8081 >> 23 is x / 255 rounded down for every product of two bytes.
        div255 = _mm256_set1_epi16(static_cast<short>(0x8081));
        // Shuffle indices that copy a pixel's alpha word over all four of its channels. In a lane
        // of two widened pixels the alphas are bytes 6-7 and 14-15.
        alphaWords = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7,
                                      6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        identity = identity_;
    }

    /// Tinted 16-bit channels from channels held in the high byte of each word:
    /// (c << 8) * m >> 16 is c * m >> 8 in one multiply.
    __attribute__((target("avx2"), always_inline)) inline __m256i TintHigh(__m256i up) const {
        return _mm256_mulhi_epu16(up, mul);
    }
    /// Pixels 0-1 and 4-5 (low) or 2-3 and 6-7 (high) as 16-bit channels, tinted unless
    /// Identity, the choice made once a row instead of once a group.
    template <bool Identity, bool High>
    __attribute__((target("avx2"), always_inline)) inline __m256i Widen(__m256i s) const {
        if constexpr (Identity) {
            // Bytes followed by zeroes are plain 16-bit values, ready for Over or Light.
            return High ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
        } else {
            // With the zero first, each byte sits in the upper half of its word, the form TintHigh
            // expects. The tinted result comes out as an ordinary value of 0 to 255, just like the
            // identity branch.
            return TintHigh(High ? _mm256_unpackhi_epi8(zero, s) : _mm256_unpacklo_epi8(zero, s));
        }
    }

    /// d = s + d * (255 - sa) / 255 on tinted source channels.
    __attribute__((target("avx2"))) __m256i Over(__m256i slo, __m256i shi, __m256i dv) const {
        // The alpha is taken after tinting, as in PremulPixel, so a half transparent tint also
        // lets more of the screen through.
        const __m256i alo = _mm256_shuffle_epi8(slo, alphaWords);
        const __m256i ahi = _mm256_shuffle_epi8(shi, alphaWords);
        // A product of two bytes is at most 65025, which fits an unsigned 16-bit lane, so the low
        // half of the multiply is the whole product.
        __m256i dlo =
            _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_sub_epi16(c255, alo));
        __m256i dhi =
            _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_sub_epi16(c255, ahi));
        // The high half of the multiply is a shift by 16, and 7 more make the 23 that the constant
        // needs. A product of 25500 gives 25500 * 32897 >> 23 = 100, the same as div255 in
        // PremulPixel.
        dlo = _mm256_srli_epi16(_mm256_mulhi_epu16(dlo, div255), 7);
        dhi = _mm256_srli_epi16(_mm256_mulhi_epu16(dhi, div255), 7);
        // The sums can reach 510; the pack saturates them to 255, which stands in for the min of
        // PremulPixel. It also works within 128-bit lanes, just as the unpacks did, so the pixels
        // return to their places.
        const __m256i out =
            _mm256_packus_epi16(_mm256_add_epi16(dlo, slo), _mm256_add_epi16(dhi, shi));
        return _mm256_or_si256(out, opaque);
    }

    /// The same blend when no source pixel covers anything (halo light): d keeps all of
    /// itself, so it is a saturating add.
    __attribute__((target("avx2"))) __m256i Light(__m256i slo, __m256i shi, __m256i dv) const {
        // Needs source alphas of zero: the source's alpha bytes are simply added along with the
        // colours, and no weight is taken off the screen.
        return _mm256_or_si256(_mm256_adds_epu8(dv, _mm256_packus_epi16(slo, shi)), opaque);
    }
};

/// Whole groups of eight RGBA pixels; returns how many pixels were done.
template <bool Identity>
__attribute__((target("avx2"), always_inline)) inline int RgbaGroupsAvx2(const Avx2Blend& blend,
                                                                         std::uint32_t* d,
                                                                         const std::uint32_t* s,
                                                                         int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        // Eight zero pixels change nothing, so neither the load nor the store of the screen is
        // needed. A zero pixel in a mixed group still keeps its colour, as 0 + d * 255 / 255 is d.
        if (_mm256_testz_si256(sv, sv)) {
            continue;
        }
        __m256i* dp = reinterpret_cast<__m256i*>(d + i);
        const __m256i dv = _mm256_loadu_si256(dp);
        // True when the alpha bytes of all eight pixels are zero. Tinting cannot turn a zero alpha
        // into anything else, so testing the stored pixels is enough.
        const bool light = _mm256_testz_si256(sv, blend.opaque);
        // Without a tint the bytes can be added as they are, which saves widening them to 16 bits
        // and packing them again.
        if (Identity && light) {
            _mm256_storeu_si256(dp, _mm256_or_si256(_mm256_adds_epu8(dv, sv), blend.opaque));
            continue;
        }
        const __m256i slo = blend.Widen<Identity, false>(sv);
        const __m256i shi = blend.Widen<Identity, true>(sv);
        _mm256_storeu_si256(dp, light ? blend.Light(slo, shi, dv) : blend.Over(slo, shi, dv));
    }
    return i;
}

// Settles the tint question once for the row by choosing a template instance. The return value is
// a multiple of eight; the caller has to draw the pixels from there to n.
__attribute__((target("avx2"))) int PremulRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n,
                                                  const std::uint32_t m[4], bool identity) {
    const Avx2Blend blend(m, identity);
    return identity ? RgbaGroupsAvx2<true>(blend, d, s, n) : RgbaGroupsAvx2<false>(blend, d, s, n);
}

/// Grey pixels (light, cover) spread straight into 16-bit channels (light, light, light,
/// cover), then blended.
struct Avx2Grey {
    // Byte shuffles for the low and high registers, in the pixel order that Avx2Blend works with.
    // An index of -1 has its top bit set, which makes the shuffle write a zero byte.
    __m256i spreadLo, spreadHi;
    // The same with each channel in the high byte of its word, for the tinting multiply.
    __m256i spreadLoUp, spreadHiUp;
    // Marks the second byte of every pair. Pairs are light then cover in memory, so in a
    // little-endian word the cover is the upper byte.
    __m128i cover;

    __attribute__((target("avx2"))) Avx2Grey() {
        // In the low register the first lane takes pairs 0-1 (bytes 0 to 3) and the second lane
        // takes pairs 4-5 (bytes 8 to 11). That is the order an unpack of eight RGBA pixels gives,
        // so Over and Light can be shared.
        spreadLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 1, -1, 2, -1, 2, -1, 2, -1, 3, -1, 8, -1,
                                    8, -1, 8, -1, 9, -1, 10, -1, 10, -1, 10, -1, 11, -1);
        spreadHi = _mm256_setr_epi8(4, -1, 4, -1, 4, -1, 5, -1, 6, -1, 6, -1, 6, -1, 7, -1, 12, -1,
                                    12, -1, 12, -1, 13, -1, 14, -1, 14, -1, 14, -1, 15, -1);
        const __m256i lowByte = _mm256_set1_epi16(0x00FF);
        // The shift moves each source index to the upper byte of its word, and lowByte puts 0xFF,
        // an index that yields zero, in the lower one. The index pair (2, -1) becomes (-1, 2), so
        // the value arrives already shifted left by eight.
        spreadLoUp = _mm256_or_si256(_mm256_slli_epi16(spreadLo, 8), lowByte);
        spreadHiUp = _mm256_or_si256(_mm256_slli_epi16(spreadHi, 8), lowByte);
        cover = _mm_set1_epi16(static_cast<short>(0xFF00));
    }

    /// Whole groups of eight; returns how many pixels were done.
    template <bool Identity>
    __attribute__((target("avx2"), always_inline)) inline int Row(const Avx2Blend& blend,
                                                                  std::uint32_t* d,
                                                                  const std::uint8_t* s,
                                                                  int n) const {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            const __m128i pairs = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(s + 2 * static_cast<std::ptrdiff_t>(i)));
            // Only a group that covers nothing can be empty: asked there, the test is spared
            // for the others.
            const bool light = _mm_testz_si128(pairs, cover);
            // Zero pairs leave the screen alone, so the whole group is passed over before the
            // screen is read.
            if (light && _mm_testz_si128(pairs, pairs)) {
                continue;
            }
            // The byte shuffle cannot reach across 128-bit lanes, so both lanes get all eight
            // pairs and the spreads pick what each one needs.
            const __m256i both = _mm256_broadcastsi128_si256(pairs);
            const __m256i slo = Identity ? _mm256_shuffle_epi8(both, spreadLo)
                                         : blend.TintHigh(_mm256_shuffle_epi8(both, spreadLoUp));
            const __m256i shi = Identity ? _mm256_shuffle_epi8(both, spreadHi)
                                         : blend.TintHigh(_mm256_shuffle_epi8(both, spreadHiUp));
            __m256i* dp = reinterpret_cast<__m256i*>(d + i);
            const __m256i dv = _mm256_loadu_si256(dp);
            // Whether the group is only light was asked on the stored pairs; that holds for the
            // tinted values too, as zero cover stays zero under any multiplier.
            _mm256_storeu_si256(dp, light ? blend.Light(slo, shi, dv) : blend.Over(slo, shi, dv));
        }
        return i;
    }
};

/// Avx2Blend sixteen pixels a step, for machines with AVX-512: the same operations on each
/// 128-bit lane, so the same bytes.
struct Avx512Blend {
    // Holds no identity flag: callers of Widen choose the template instance themselves.
    __m512i zero, c255, mul, opaque, div255, alphaWords;

    __attribute__((target("avx512f,avx512bw"))) Avx512Blend(const std::uint32_t m[4]) {
        zero = _mm512_setzero_si512();
        c255 = _mm512_set1_epi16(255);
        // One pixel's four multipliers in a 64-bit word, red in the lowest 16 bits, repeated for
        // all pixels. This is the same lane order as the mul of Avx2Blend.
        mul = _mm512_set1_epi64(static_cast<long long>(
            static_cast<std::uint64_t>(m[0]) | (static_cast<std::uint64_t>(m[1]) << 16) |
            (static_cast<std::uint64_t>(m[2]) << 32) | (static_cast<std::uint64_t>(m[3]) << 48)));
        opaque = _mm512_set1_epi32(static_cast<int>(kOpaque));
        div255 = _mm512_set1_epi16(static_cast<short>(0x8081));
        // The arguments run from the highest 32 bits of a lane to the lowest. 0x07060706 is the
        // byte sequence 6, 7, 6, 7, so this is the alphaWords of Avx2Blend on four lanes.
        alphaWords = _mm512_set4_epi32(0x0F0E0F0E, 0x0F0E0F0E, 0x07060706, 0x07060706);
    }

    __attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i TintHigh(
        __m512i up) const {
        return _mm512_mulhi_epu16(up, mul);
    }
    template <bool Identity, bool High>
    __attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i Widen(
        __m512i s) const {
        if constexpr (Identity) {
            return High ? _mm512_unpackhi_epi8(s, zero) : _mm512_unpacklo_epi8(s, zero);
        } else {
            return TintHigh(High ? _mm512_unpackhi_epi8(zero, s) : _mm512_unpacklo_epi8(zero, s));
        }
    }

    __attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i Over(
        __m512i slo, __m512i shi, __m512i dv) const {
        const __m512i alo = _mm512_shuffle_epi8(slo, alphaWords);
        const __m512i ahi = _mm512_shuffle_epi8(shi, alphaWords);
        __m512i dlo =
            _mm512_mullo_epi16(_mm512_unpacklo_epi8(dv, zero), _mm512_sub_epi16(c255, alo));
        __m512i dhi =
            _mm512_mullo_epi16(_mm512_unpackhi_epi8(dv, zero), _mm512_sub_epi16(c255, ahi));
        // The same division by 255 as in Avx2Blend::Over: 16 bits from the high multiply and 7
        // from the shift. Any other rounding here would show up as a difference between machines.
        dlo = _mm512_srli_epi16(_mm512_mulhi_epu16(dlo, div255), 7);
        dhi = _mm512_srli_epi16(_mm512_mulhi_epu16(dhi, div255), 7);
        // Sums above 255 saturate here, and the pack undoes the unpacks lane by lane, which keeps
        // the pixels in order.
        const __m512i out =
            _mm512_packus_epi16(_mm512_add_epi16(dlo, slo), _mm512_add_epi16(dhi, shi));
        return _mm512_or_si512(out, opaque);
    }

    __attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i Light(
        __m512i slo, __m512i shi, __m512i dv) const {
        return _mm512_or_si512(_mm512_adds_epu8(dv, _mm512_packus_epi16(slo, shi)), opaque);
    }
};

/// Whole groups of sixteen RGBA pixels; returns how many pixels were done.
template <bool Identity>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline int RgbaGroupsAvx512(
    const Avx512Blend& blend, std::uint32_t* d, const std::uint32_t* s, int n) {
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m512i sv = _mm512_loadu_si512(s + i);
        // The mask has one bit for each 64-bit pair of pixels; no bit set means that all sixteen
        // are zero.
        if (_mm512_test_epi64_mask(sv, sv) == 0) {
            continue;
        }
        const __m512i dv = _mm512_loadu_si512(d + i);
        // Looks at the alpha bits alone: no lane set means the group is light without cover, and
        // the cheaper add gives the same result as Over.
        const bool light = _mm512_test_epi32_mask(sv, blend.opaque) == 0;
        if (Identity && light) {
            _mm512_storeu_si512(d + i, _mm512_or_si512(_mm512_adds_epu8(dv, sv), blend.opaque));
            continue;
        }
        const __m512i slo = blend.Widen<Identity, false>(sv);
        const __m512i shi = blend.Widen<Identity, true>(sv);
        _mm512_storeu_si512(d + i, light ? blend.Light(slo, shi, dv) : blend.Over(slo, shi, dv));
    }
    // A multiple of sixteen. Up to fifteen pixels can be left, which FinishRgbaRow takes on with
    // the narrower loops.
    return i;
}

/// Avx2Grey sixteen pixels a step: each 128-bit lane spreads the four pixels it blends.
struct Avx512Grey {
    // halves is an index for moving 64-bit words; the four spreads work within a lane, as in
    // Avx2Grey.
    __m512i spreadLo, spreadHi, spreadLoUp, spreadHiUp, halves;
    __m256i cover;

    __attribute__((target("avx512f,avx512bw"))) Avx512Grey() {
        // Avx2Grey's spreads on both 256-bit halves.
        alignas(64) static constexpr std::int8_t kLo[64] = {
            0, -1, 0,  -1, 0,  -1, 1,  -1, 2,  -1, 2, -1, 2,  -1, 3,  -1, 8,  -1, 8,  -1, 8, -1,
            9, -1, 10, -1, 10, -1, 10, -1, 11, -1, 0, -1, 0,  -1, 0,  -1, 1,  -1, 2,  -1, 2, -1,
            2, -1, 3,  -1, 8,  -1, 8,  -1, 8,  -1, 9, -1, 10, -1, 10, -1, 10, -1, 11, -1};
        alignas(64) static constexpr std::int8_t kHi[64] = {
            4,  -1, 4,  -1, 4,  -1, 5,  -1, 6,  -1, 6,  -1, 6,  -1, 7,  -1, 12, -1, 12, -1, 12, -1,
            13, -1, 14, -1, 14, -1, 14, -1, 15, -1, 4,  -1, 4,  -1, 4,  -1, 5,  -1, 6,  -1, 6,  -1,
            6,  -1, 7,  -1, 12, -1, 12, -1, 12, -1, 13, -1, 14, -1, 14, -1, 14, -1, 15, -1};
        // These loads demand 64-byte alignment, which is why the two tables are declared with
        // alignas(64).
        spreadLo = _mm512_load_si512(kLo);
        spreadHi = _mm512_load_si512(kHi);
        const __m512i lowByte = _mm512_set1_epi16(0x00FF);
        // Turns the index pairs round as Avx2Grey does, so that values land in the upper byte for
        // the tinting multiply.
        spreadLoUp = _mm512_or_si512(_mm512_slli_epi16(spreadLo, 8), lowByte);
        spreadHiUp = _mm512_or_si512(_mm512_slli_epi16(spreadHi, 8), lowByte);
        // Lanes 0-1 get pixels 0-7, lanes 2-3 pixels 8-15.
        halves = _mm512_setr_epi64(0, 1, 0, 1, 2, 3, 2, 3);
        cover = _mm256_set1_epi16(static_cast<short>(0xFF00));
    }

    /// Whole groups of sixteen; returns how many pixels were done.
    template <bool Identity>
    __attribute__((target("avx512f,avx512bw"), always_inline)) inline int Row(
        const Avx512Blend& blend, std::uint32_t* d, const std::uint8_t* s, int n) const {
        int i = 0;
        for (; i + 16 <= n; i += 16) {
            const __m256i pairs = _mm256_loadu_si256(
                reinterpret_cast<const __m256i*>(s + 2 * static_cast<std::ptrdiff_t>(i)));
            // Unlike the loop for eight, emptiness is asked first and cover only when the blend is
            // chosen. Both orders lead to the same pixels.
            if (_mm256_testz_si256(pairs, pairs)) {
                continue;
            }
            // Sixteen pairs are 32 bytes, so four 64-bit words are loaded and the rest zeroed.
            // halves then gives lanes 0-1 words 0 and 1, and lanes 2-3 words 2 and 3: each lane
            // holds the eight pairs from which its spread picks four pixels in all.
            const __m512i both = _mm512_maskz_permutexvar_epi64(
                0xFF, halves,
                _mm512_maskz_loadu_epi64(0x0F, s + 2 * static_cast<std::ptrdiff_t>(i)));
            const __m512i slo = Identity ? _mm512_shuffle_epi8(both, spreadLo)
                                         : blend.TintHigh(_mm512_shuffle_epi8(both, spreadLoUp));
            const __m512i shi = Identity ? _mm512_shuffle_epi8(both, spreadHi)
                                         : blend.TintHigh(_mm512_shuffle_epi8(both, spreadHiUp));
            const __m512i dv = _mm512_loadu_si512(d + i);
            // Cover is tested on the stored pairs, before tinting; a group with no cover in it
            // takes the saturating add.
            _mm512_storeu_si512(d + i, _mm256_testz_si256(pairs, cover) ? blend.Light(slo, shi, dv)
                                                                        : blend.Over(slo, shi, dv));
        }
        return i;
    }
};

#endif

void PremulRow(std::uint32_t* d, const std::uint32_t* s, int n, const std::uint32_t m[4],
               bool identity) {
    // i counts the pixels already drawn and runs through the loops below: eight at a time, then
    // four, then one. For n = 15 they do 8, 4 and 3 pixels. Each loop starts where the one before
    // stopped, so no pixel is blended twice.
    int i = 0;
#if defined(DASHFALL_HAVE_AVX2_PATH)
    if (WideLoopsAvx2()) {
        i = PremulRowAvx2(d, s, n, m, identity);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i one = _mm_set1_epi16(1);
    // The arguments run from the highest lane to the lowest, so naming alpha first puts red in
    // lane 0, where the unpacked pixels have it.
    const __m128i mul =
        _mm_set_epi16(static_cast<short>(m[3]), static_cast<short>(m[2]), static_cast<short>(m[1]),
                      static_cast<short>(m[0]), static_cast<short>(m[3]), static_cast<short>(m[2]),
                      static_cast<short>(m[1]), static_cast<short>(m[0]));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // (Unpacking, the multiply and the pack all work within 64-bit halves, so pixel
        // order is kept.)
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) == 0xFFFF) {
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i slo = _mm_unpacklo_epi8(sv, zero);
        __m128i shi = _mm_unpackhi_epi8(sv, zero);
        if (!identity) {
            // 255 * 256 = 65280 still fits an unsigned 16-bit lane, so the low half of the product
            // is complete and the logical shift gives c * m >> 8, as in PremulPixel.
            slo = _mm_srli_epi16(_mm_mullo_epi16(slo, mul), 8);
            shi = _mm_srli_epi16(_mm_mullo_epi16(shi, mul), 8);
        }
        // The shuffle constant 0xFF picks word 3 four times in each 64-bit half. Word 3 is a
        // pixel's alpha, so both pixels of the register get their own alpha in all channels.
        const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
        const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
        __m128i dlo = _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(c255, alo));
        __m128i dhi = _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(c255, ahi));
        // The div255 of PremulPixel in 16-bit lanes. The largest input gives 65025 + 1 + 254 =
        // 65280, so the sum does not overflow the lane.
        dlo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(dlo, one), _mm_srli_epi16(dlo, 8)), 8);
        dhi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(dhi, one), _mm_srli_epi16(dhi, 8)), 8);
        const __m128i out = _mm_packus_epi16(_mm_add_epi16(dlo, slo), _mm_add_epi16(dhi, shi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(out, opaque));
    }
#endif
    (void)identity;
    // Draws what is left over, or the whole row when no vector loop was compiled in. Zero pixels
    // are skipped here as well, which saves the read and the write.
    for (; i < n; ++i) {
        if (s[i] != 0) {
            d[i] = PremulPixel(d[i], s[i], m);
        }
    }
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
/// Span's "over" of one colour at one alpha (below 256), eight pixels a step; returns how many
/// pixels were done.
__attribute__((target("avx2"))) int OverRunAvx2(std::uint32_t* row, int n, std::uint32_t rgb,
                                                int alpha256) {
    const __m256i zero = _mm256_setzero_si256();
    // The colour's share of the blend is the same for the whole run, so it is multiplied once here
    // and only the screen's share remains in the loop.
    const __m256i colour =
        _mm256_mullo_epi16(_mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(rgb)), zero),
                           _mm256_set1_epi16(static_cast<short>(alpha256)));
    // This weight and alpha256 add up to 256, so a channel's sum is at most 65280 and stays within
    // its 16-bit lane.
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(256 - alpha256));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* p = reinterpret_cast<__m256i*>(row + i);
        const __m256i dv = _mm256_loadu_si256(p);
        // The same sum as OverPixel: with colour 200, screen 100 and alpha256 64 it is (12800 +
        // 19200) >> 8 = 125. The shift is a logical one because sums above 32767 would count as
        // negative in a signed lane.
        const __m256i lo = _mm256_srli_epi16(
            _mm256_add_epi16(colour, _mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), keep)), 8);
        const __m256i hi = _mm256_srli_epi16(
            _mm256_add_epi16(colour, _mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), keep)), 8);
        _mm256_storeu_si256(p, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    return i;
}

// The top byte of rgb is zero, so the add leaves the alpha bytes of the row as they are and no OR
// with kOpaque is needed. The return value is a multiple of eight, and AddRun carries on from
// there.
__attribute__((target("avx2"))) int AddRunAvx2(std::uint32_t* row, int n, std::uint32_t rgb) {
    const __m256i add = _mm256_set1_epi32(static_cast<int>(rgb));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* p = reinterpret_cast<__m256i*>(row + i);
        _mm256_storeu_si256(p, _mm256_adds_epu8(_mm256_loadu_si256(p), add));
    }
    return i;
}
#endif

/// Adds one colour (already scaled) to a run of pixels, saturating.
void AddRun(std::uint32_t* row, int n, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    int i = 0;
    // All three values must be at most 255, or they would spill into the next channel when packed.
    [[maybe_unused]] const std::uint32_t rgb = r | (g << 8) | (b << 16);
#if defined(DASHFALL_HAVE_AVX2_PATH)
    // Runs shorter than eight could not fill one group, so they do not pay for the call.
    if (n >= 8 && HasAvx2()) {
        i = AddRunAvx2(row, n, rgb);
    }
#endif
#if defined(__SSE2__)
    const __m128i add = _mm_set1_epi32(static_cast<int>(rgb));
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(row + i);
        _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), add));
    }
    // The last few pixels as one overlapping group would add twice: two, then one.
    if (i + 2 <= n) {
        auto* p = reinterpret_cast<__m128i*>(row + i);
        // Loads and stores only the lower 64 bits, that is two pixels. The full register would
        // also change the two pixels after them.
        _mm_storel_epi64(p, _mm_adds_epu8(_mm_loadl_epi64(p), add));
        i += 2;
    }
#endif
    for (; i < n; ++i) {
        row[i] = AddPixel(row[i], r, g, b);
    }
}

// Pictures are premultiplied, so a fading tint has to scale their light as well as their cover:
// the tint's alpha goes into the three colour multipliers too. A white tint at half alpha (256,
// 256, 256, 128) gives 128 four times over.
void Multipliers(ImageTint t, std::uint32_t m[4]) {
    m[0] = (static_cast<std::uint32_t>(t.r) * t.a) >> 8;
    m[1] = (static_cast<std::uint32_t>(t.g) * t.a) >> 8;
    m[2] = (static_cast<std::uint32_t>(t.b) * t.a) >> 8;
    m[3] = t.a;
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
/// RGBA texels of a picture at eight indices, zero where outside is set.
__attribute__((target("avx2"), always_inline)) inline __m256i GatherTexels(const PremulImage& image,
                                                                           __m256i index,
                                                                           __m256i outside) {
    // Lanes marked outside read texel 0 instead of a wild address, and their value is wiped
    // afterwards. The picture must therefore have at least one texel.
    const __m256i p = _mm256_i32gather_epi32(reinterpret_cast<const int*>(image.pixels.data()),
                                             _mm256_andnot_si256(outside, index), 4);
    return _mm256_andnot_si256(outside, p);
}

/// Two neighbouring grey texels (index and index + 1: light, cover, light, cover) in one
/// 32-bit load, each zero where its outside mask is set. At the picture's first and last texel
/// the load moves one texel inwards and shifts, so no load passes either end of the picture.
__attribute__((target("avx2"), always_inline)) inline __m256i GatherGreyPairs(
    const PremulImage& image, __m256i index, __m256i outside0, __m256i outside1, __m256i lastPair) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sixteen = _mm256_set1_epi32(16);
    // Each lane holds two texels of 16 bits. The lower half is dropped by outside0 and the upper
    // half by outside1, so one neighbour can be kept while the other is lost.
    const __m256i drop =
        _mm256_or_si256(_mm256_and_si256(outside0, _mm256_set1_epi32(0x0000FFFF)),
                        _mm256_andnot_si256(_mm256_set1_epi32(0x0000FFFF), outside1));
    // With both texels outside the index may be anything, so it becomes 0. With at least one
    // inside it lies between -1 and the last texel, which the clamp below can handle.
    index = _mm256_andnot_si256(_mm256_and_si256(outside0, outside1), index);
    // Each load takes two texels, so it may start no later than lastPair. In a picture of 16
    // texels lastPair is 14: index 15 loads from 14 and index -1 loads from 0.
    const __m256i from = _mm256_min_epi32(_mm256_max_epi32(index, zero), lastPair);
    __m256i p =
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(image.greyPixels.data()), from, 2);
    // If the load had to start one texel later than asked (index -1), texel 0 belongs in the upper
    // half. The shift moves it there and leaves zeroes in the lower half.
    p = _mm256_sllv_epi32(p, _mm256_and_si256(_mm256_cmpgt_epi32(from, index), sixteen));
    // The opposite case, at the last texel: the load began one texel early, so the wanted texel is
    // in the upper half and moves down. Lanes whose index was not clamped shift by 0.
    p = _mm256_srlv_epi32(p, _mm256_and_si256(_mm256_cmpgt_epi32(index, from), sixteen));
    return _mm256_andnot_si256(drop, p);
}

/// Byte At / 8 of eight 32-bit values, as floats.
template <int At>
__attribute__((target("avx2"), always_inline)) inline __m256 TexelByte(__m256i p) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(p, At), _mm256_set1_epi32(0xFF)));
}

/// RoundHalfUp of eight non-negative floats.
__attribute__((target("avx2"), always_inline)) inline __m256i RoundHalfUp8(__m256 v) {
    // Truncation equals floor only for values that are not negative, which weighted sums of bytes
    // are.
    const __m256i whole = _mm256_cvttps_epi32(v);
    const __m256 frac = _mm256_sub_ps(v, _mm256_cvtepi32_ps(whole));
    // The comparison gives -1 in lanes to be rounded up, so subtracting it adds one: 2.5 becomes
    // 3. Adding 0.5 before truncating would not do, as the float sum of 0.49999997 and 0.5 is
    // already 1.
    const __m256i up = _mm256_castps_si256(_mm256_cmp_ps(frac, _mm256_set1_ps(0.5f), _CMP_GE_OQ));
    return _mm256_sub_epi32(whole, up);
}

/// Grey texel pairs of the row above and below (light, cover, light, cover) weighed into
/// one RGBA sample per lane, each channel rounded half up.
__attribute__((target("avx2"), always_inline)) inline __m256i GreySample(const __m256 wts[4],
                                                                         __m256i top,
                                                                         __m256i bottom) {
    // The four products are added in the order top left, top right, bottom left, bottom right, as
    // in the one-pixel loop. Float sums depend on their order, so changing it could change the
    // last bit and with it a rounded value. In a pair, bytes 0 and 16 are the light of the left
    // and right texel, bytes 8 and 24 their cover.
    __m256 light = _mm256_mul_ps(wts[0], TexelByte<0>(top));
    light = _mm256_add_ps(light, _mm256_mul_ps(wts[1], TexelByte<16>(top)));
    light = _mm256_add_ps(light, _mm256_mul_ps(wts[2], TexelByte<0>(bottom)));
    light = _mm256_add_ps(light, _mm256_mul_ps(wts[3], TexelByte<16>(bottom)));
    __m256 cover = _mm256_mul_ps(wts[0], TexelByte<8>(top));
    cover = _mm256_add_ps(cover, _mm256_mul_ps(wts[1], TexelByte<24>(top)));
    cover = _mm256_add_ps(cover, _mm256_mul_ps(wts[2], TexelByte<8>(bottom)));
    cover = _mm256_add_ps(cover, _mm256_mul_ps(wts[3], TexelByte<24>(bottom)));
    const __m256i l = RoundHalfUp8(light);
    // The multiplication copies the light into red, green and blue: 0xC8 becomes 0xC8C8C8. Light
    // stays below 256, so the copies do not run into each other.
    return _mm256_or_si256(_mm256_mullo_epi32(l, _mm256_set1_epi32(0x010101)),
                           _mm256_slli_epi32(RoundHalfUp8(cover), 24));
}

/// The bilinear turned blit of the one-pixel loop in Raster::BlitTransformed, eight screen
/// pixels a step. Every float is formed by the same operations in the same order (this
/// target has no fused multiply-add), so the bytes are the same.
template <bool Grey, bool Bordered>
__attribute__((target("avx2"))) void BlitTransformedAvx2(PixelBuffer& target,
                                                         const PremulImage& image, Vector2 at,
                                                         float c, float s, float inv, int x0,
                                                         int x1, int y0, int y1,
                                                         const std::uint32_t m[4], bool identity) {
    // Walks over the screen box and asks for each pixel which point of the picture falls on it, so
    // no screen pixel is left out or drawn twice. The caller has already cut the box to the clip,
    // and the picture must have two texels or more for the pair loads.
    const Avx2Blend blend(m, identity);
    const __m256 vc = _mm256_set1_ps(c);
    const __m256 vs = _mm256_set1_ps(s);
    const __m256 vinv = _mm256_set1_ps(inv);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 atX = _mm256_set1_ps(at.x);
    const __m256 pivotX = _mm256_set1_ps(image.pivotX);
    const __m256 pivotY = _mm256_set1_ps(image.pivotY);
    // Samples are allowed down to -1 because the texel to the right or below is then still inside,
    // which is what gives the picture its soft edge.
    const __m256 lowest = _mm256_set1_ps(-1.0f);
    const __m256 w = _mm256_set1_ps(static_cast<float>(image.width));
    const __m256 h = _mm256_set1_ps(static_cast<float>(image.height));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i widthI = _mm256_set1_epi32(image.width);
    const __m256i heightI = _mm256_set1_epi32(image.height);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    // Index of the last texel that still has one after it in the buffer, the highest place where
    // GatherGreyPairs may start a load.
    const __m256i lastPair = _mm256_set1_epi32(image.width * image.height - 2);
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    const __m256i end = _mm256_set1_epi32(x1);
    // The width of the target, not of the clip: it decides how far a load of eight pixels may
    // reach, even though the pixels beyond the clip are not changed.
    const int rowWidth = target.Width();
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = target.Row(y);
        const float dyScalar = static_cast<float>(y) + 0.5f - at.y;
        // The parts of the rotation that depend on y alone are worked out once a row, with the
        // same product the one-pixel loop forms.
        const __m256 dys = _mm256_mul_ps(_mm256_set1_ps(dyScalar), vs);
        const __m256 dyc = _mm256_mul_ps(_mm256_set1_ps(dyScalar), vc);
        for (int x = x0; x < x1; x += 8) {
            const __m256i xi = _mm256_add_epi32(_mm256_set1_epi32(x), lanes);
            // The last step may reach past x1, and this mask keeps the surplus lanes out. With x0
            // = 0 and x1 = 10 the second step starts at 8 and only its lanes 0 and 1 are live.
            const __m256i live = _mm256_cmpgt_epi32(end, xi);
            const __m256 dx = _mm256_sub_ps(_mm256_add_ps(_mm256_cvtepi32_ps(xi), half), atX);
            // From screen to picture: the offset of the pixel's centre from the drawing point,
            // turned back, divided by the scale and moved to the pivot. The final half makes a
            // whole u mean the centre of a texel.
            const __m256 u = _mm256_sub_ps(
                _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(_mm256_mul_ps(dx, vc), dys), vinv),
                              pivotX),
                half);
            const __m256 v = _mm256_sub_ps(
                _mm256_add_ps(_mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(dx, vs), dyc), vinv),
                              pivotY),
                half);
            // The point must lie in [-1, width) by [-1, height). Within these limits at least one
            // of the four texels around it belongs to the picture.
            const __m256 inside = _mm256_and_ps(
                _mm256_and_ps(_mm256_cmp_ps(u, lowest, _CMP_GE_OQ),
                              _mm256_cmp_ps(v, lowest, _CMP_GE_OQ)),
                _mm256_and_ps(_mm256_cmp_ps(u, w, _CMP_LT_OQ), _mm256_cmp_ps(v, h, _CMP_LT_OQ)));
            const __m256i drawn = _mm256_and_si256(live, _mm256_castps_si256(inside));
            if (_mm256_testz_si256(drawn, drawn)) {
                continue;
            }
            // Floor and not truncation, because u and v can be negative: -0.3 lies between texels
            // -1 and 0, while truncating would give 0 and a negative fraction.
            const __m256 fu0 = _mm256_floor_ps(u);
            const __m256 fv0 = _mm256_floor_ps(v);
            const __m256i iu = _mm256_cvttps_epi32(fu0);
            const __m256i iv = _mm256_cvttps_epi32(fv0);
            __m256i top = _mm256_setzero_si256();
            __m256i bottom = top;
            if constexpr (Bordered) {
                // Texels outside the picture are the border's empty ones.
                const int stride = image.width + 2;
                // The border shifts every index by one row and one column, so a texel at (-1, -1)
                // is index 0. The right and lower neighbours end on the border at most. Lanes that
                // are not drawn are forced to index 0, which keeps their loads inside the buffer.
                const __m256i at = _mm256_and_si256(
                    drawn,
                    _mm256_add_epi32(_mm256_mullo_epi32(_mm256_add_epi32(iv, _mm256_set1_epi32(1)),
                                                        _mm256_set1_epi32(stride)),
                                     _mm256_add_epi32(iu, _mm256_set1_epi32(1))));
                const int* texels = reinterpret_cast<const int*>(image.greyBordered.data());
                // Indices count texels of two bytes, hence the scale of 2. Each load takes four
                // bytes, which are the texel and its right neighbour at once.
                top = _mm256_i32gather_epi32(texels, at, 2);
                bottom = _mm256_i32gather_epi32(texels,
                                                _mm256_add_epi32(at, _mm256_set1_epi32(stride)), 2);
                // Where all four texels are empty the sample is too.
                if (_mm256_testz_si256(_mm256_or_si256(top, bottom), drawn)) {
                    continue;
                }
            }
            const __m256 fu = _mm256_sub_ps(u, fu0);
            const __m256 fv = _mm256_sub_ps(v, fv0);
            const __m256 gu = _mm256_sub_ps(one, fu);
            const __m256 gv = _mm256_sub_ps(one, fv);
            // In the order top left, top right, bottom left, bottom right. For fu = 0.25 and fv =
            // 0.5 they are 0.375, 0.125, 0.375 and 0.125, which add up to 1.
            const __m256 wts[4] = {_mm256_mul_ps(gu, gv), _mm256_mul_ps(fu, gv),
                                   _mm256_mul_ps(gu, fv), _mm256_mul_ps(fu, fv)};
            __m256i sp;
            if constexpr (Bordered) {
                sp = GreySample(wts, top, bottom);
            } else {
                // Column and row of each of the four texels, and whether they lie outside.
                const __m256i iu1 = _mm256_add_epi32(iu, _mm256_set1_epi32(1));
                const __m256i iv1 = _mm256_add_epi32(iv, _mm256_set1_epi32(1));
                // The left column is outside when iu < 0 or when iu + 1 > width, the integer form
                // of iu >= width.
                const __m256i outU0 =
                    _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), iu),
                                    _mm256_cmpgt_epi32(iu1, widthI));
                // For the right column only the far side needs a test, since iu is at least -1 in
                // drawn lanes and iu + 1 is then at least 0.
                const __m256i outU1 =
                    _mm256_cmpgt_epi32(iu1, _mm256_sub_epi32(widthI, _mm256_set1_epi32(1)));
                const __m256i outV0 =
                    _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), iv),
                                    _mm256_cmpgt_epi32(iv1, heightI));
                const __m256i outV1 =
                    _mm256_cmpgt_epi32(iv1, _mm256_sub_epi32(heightI, _mm256_set1_epi32(1)));
                // Lanes that are not drawn count as outside in all four masks. Their coordinates
                // are not bounded, so their indices must not reach a gather.
                const __m256i notDrawn = _mm256_xor_si256(drawn, minusOne);
                const __m256i base = _mm256_add_epi32(_mm256_mullo_epi32(iv, widthI), iu);
                // The texel, its right neighbour, the one below and the one below right, in the
                // order of the weights.
                const __m256i idx[4] = {
                    base, _mm256_add_epi32(base, _mm256_set1_epi32(1)),
                    _mm256_add_epi32(base, widthI),
                    _mm256_add_epi32(base, _mm256_add_epi32(widthI, _mm256_set1_epi32(1)))};
                const __m256i out[4] = {_mm256_or_si256(notDrawn, _mm256_or_si256(outU0, outV0)),
                                        _mm256_or_si256(notDrawn, _mm256_or_si256(outU1, outV0)),
                                        _mm256_or_si256(notDrawn, _mm256_or_si256(outU0, outV1)),
                                        _mm256_or_si256(notDrawn, _mm256_or_si256(outU1, outV1))};
                if constexpr (Grey) {
                    // Texels 0-1 are one row's neighbours, 2-3 the next row's.
                    const __m256i top = GatherGreyPairs(image, idx[0], out[0], out[1], lastPair);
                    // idx[1] and idx[3] are not needed here: each load at idx[0] or idx[2] brings
                    // the right neighbour along, and the second mask says whether that one counts.
                    const __m256i bottom = GatherGreyPairs(image, idx[2], out[2], out[3], lastPair);
                    sp = GreySample(wts, top, bottom);
                } else {
                    __m256 acc[4] = {};
                    for (int k = 0; k < 4; ++k) {
                        const __m256i p = GatherTexels(image, idx[k], out[k]);
                        for (int ch = 0; ch < 4; ++ch) {
                            const __m256 f = _mm256_cvtepi32_ps(
                                _mm256_and_si256(_mm256_srli_epi32(p, 8 * ch), byteMask));
                            // The first texel starts the sum and the others are added in order.
                            // The one-pixel loop starts from zero instead, which comes to the same
                            // value.
                            acc[ch] = k == 0 ? _mm256_mul_ps(wts[k], f)
                                             : _mm256_add_ps(acc[ch], _mm256_mul_ps(wts[k], f));
                        }
                    }
                    sp = _mm256_or_si256(
                        _mm256_or_si256(RoundHalfUp8(acc[0]),
                                        _mm256_slli_epi32(RoundHalfUp8(acc[1]), 8)),
                        _mm256_or_si256(_mm256_slli_epi32(RoundHalfUp8(acc[2]), 16),
                                        _mm256_slli_epi32(RoundHalfUp8(acc[3]), 24)));
                }
            }
            // Empty samples leave the screen as it was.
            const __m256i apply =
                _mm256_andnot_si256(_mm256_cmpeq_epi32(sp, _mm256_setzero_si256()), drawn);
            if (_mm256_testz_si256(apply, apply)) {
                continue;
            }
            int* at8 = reinterpret_cast<int*>(row + x);
            // Masked loads and stores are slow on some processors: inside the row, load all
            // eight and write back the ones not drawn as they were.
            const bool whole = x + 8 <= rowWidth;
            // Where eight pixels would run over the end of the row, only the live lanes are read,
            // so nothing after the row is touched.
            const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at8))
                                    : _mm256_maskload_epi32(at8, live);
            const __m256i zero = _mm256_setzero_si256();
            // The sample is widened here rather than through Widen because the choice is a run
            // time value. The zero goes first when tinting, so that TintHigh finds its bytes in
            // the upper halves.
            const __m256i slo = blend.identity ? _mm256_unpacklo_epi8(sp, zero)
                                               : blend.TintHigh(_mm256_unpacklo_epi8(zero, sp));
            const __m256i shi = blend.identity ? _mm256_unpackhi_epi8(sp, zero)
                                               : blend.TintHigh(_mm256_unpackhi_epi8(zero, sp));
            // Light that covers nothing (most of a halo) is a plain saturating add.
            const __m256i covers =
                _mm256_and_si256(sp, _mm256_set1_epi32(static_cast<int>(kOpaque)));
            // Only the lanes that will be written are asked about cover. The others may hold
            // anything, as apply keeps them out of the store.
            const __m256i blended = _mm256_testz_si256(covers, apply) ? blend.Light(slo, shi, d)
                                                                      : blend.Over(slo, shi, d);
            if (whole) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(at8),
                                    _mm256_blendv_epi8(d, blended, apply));
            } else {
                // Writes only the lanes set in apply, which all lie left of x1 and so within the
                // row.
                _mm256_maskstore_epi32(at8, apply, blended);
            }
        }
    }
}

// (GCC 12's unmasked AVX-512 conversions read an undefined source and warn: the all-lanes
// zero-masked forms are the same instructions.)
/// Byte At of sixteen 32-bit values, as floats.
template <int At>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512 TexelByte16(__m512i p) {
    return _mm512_maskz_cvtepi32_ps(
        0xFFFF, _mm512_and_si512(_mm512_maskz_srli_epi32(0xFFFF, p, At), _mm512_set1_epi32(0xFF)));
}

/// RoundHalfUp of sixteen non-negative floats.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i RoundHalfUp16(__m512 v) {
    const __m512i whole = _mm512_maskz_cvttps_epi32(0xFFFF, v);
    const __m512 frac = _mm512_sub_ps(v, _mm512_maskz_cvtepi32_ps(0xFFFF, whole));
    // The comparison yields a bit mask here, so one is added where a bit is set, instead of
    // subtracting a lane of -1 as RoundHalfUp8 does. The result is the same.
    return _mm512_mask_add_epi32(whole, _mm512_cmp_ps_mask(frac, _mm512_set1_ps(0.5f), _CMP_GE_OQ),
                                 whole, _mm512_set1_epi32(1));
}

/// The bordered grey case of BlitTransformedAvx2 sixteen screen pixels a step, for machines
/// with AVX-512: lane by lane the same float operations, so the same bytes. AVX-512 brings
/// fused multiply-adds, which round once instead of twice: they must not be formed here (this
/// file is compiled with -ffp-contract=off for that).
__attribute__((target("avx512f,avx512bw"))) void BlitTurnedGreyAvx512(
    PixelBuffer& target, const PremulImage& image, Vector2 at, float c, float s, float inv, int x0,
    int x1, int y0, int y1, const std::uint32_t m[4], bool identity) {
    // The picture must have been through MakeBordered: no test for texels outside is made below,
    // the loads simply land on the border. As in the AVX2 form, the box has already been cut to
    // the clip.
    const Avx512Blend blend(m);
    const __m512 vc = _mm512_set1_ps(c);
    const __m512 vs = _mm512_set1_ps(s);
    const __m512 vinv = _mm512_set1_ps(inv);
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512 one = _mm512_set1_ps(1.0f);
    const __m512 atX = _mm512_set1_ps(at.x);
    const __m512 pivotX = _mm512_set1_ps(image.pivotX);
    const __m512 pivotY = _mm512_set1_ps(image.pivotY);
    const __m512 lowest = _mm512_set1_ps(-1.0f);
    const __m512 w = _mm512_set1_ps(static_cast<float>(image.width));
    const __m512 h = _mm512_set1_ps(static_cast<float>(image.height));
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i end = _mm512_set1_epi32(x1);
    const int stride = image.width + 2;
    const __m512i strideI = _mm512_set1_epi32(stride);
    const __m512i oneI = _mm512_set1_epi32(1);
    const int* texels = reinterpret_cast<const int*>(image.greyBordered.data());
    const int rowWidth = target.Width();
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = target.Row(y);
        const float dyScalar = static_cast<float>(y) + 0.5f - at.y;
        const __m512 dys = _mm512_mul_ps(_mm512_set1_ps(dyScalar), vs);
        const __m512 dyc = _mm512_mul_ps(_mm512_set1_ps(dyScalar), vc);
        for (int x = x0; x < x1; x += 16) {
            const __m512i xi = _mm512_add_epi32(_mm512_set1_epi32(x), lanes);
            // One bit for each lane, set while its column is left of x1. With x1 - x = 5 the five
            // lowest bits are set.
            const __mmask16 live = _mm512_cmpgt_epi32_mask(end, xi);
            const __m512 dx =
                _mm512_sub_ps(_mm512_add_ps(_mm512_maskz_cvtepi32_ps(0xFFFF, xi), half), atX);
            // The operations follow the AVX2 loop and the one-pixel loop step by step, each
            // rounded on its own. Regrouping them could move a sample by a bit and change the byte
            // it rounds to.
            const __m512 u = _mm512_sub_ps(
                _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(_mm512_mul_ps(dx, vc), dys), vinv),
                              pivotX),
                half);
            const __m512 v = _mm512_sub_ps(
                _mm512_add_ps(_mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(dx, vs), dyc), vinv),
                              pivotY),
                half);
            // Lanes right of x1 and samples more than one texel off the picture fall out here. The
            // later loads and the store depend on this mask, so a test dropped here would let an
            // index leave the buffer.
            const __mmask16 drawn = live & _mm512_cmp_ps_mask(u, lowest, _CMP_GE_OQ) &
                                    _mm512_cmp_ps_mask(v, lowest, _CMP_GE_OQ) &
                                    _mm512_cmp_ps_mask(u, w, _CMP_LT_OQ) &
                                    _mm512_cmp_ps_mask(v, h, _CMP_LT_OQ);
            if (drawn == 0) {
                continue;
            }
            const __m512 fu0 = _mm512_floor_ps(u);
            const __m512 fv0 = _mm512_floor_ps(v);
            const __m512i iu = _mm512_maskz_cvttps_epi32(0xFFFF, fu0);
            const __m512i iv = _mm512_maskz_cvttps_epi32(0xFFFF, fv0);
            // Index in the bordered picture: with width 3 the stride is 5, and texel (0, 0) is (0
            // + 1) * 5 + 0 + 1 = 6.
            const __m512i pairAt =
                _mm512_add_epi32(_mm512_mullo_epi32(_mm512_add_epi32(iv, oneI), strideI),
                                 _mm512_add_epi32(iu, oneI));
            const __m512i none = _mm512_setzero_si512();
            // A masked gather does not read memory for lanes whose bit is clear. Wild indices of
            // lanes that are not drawn are therefore harmless and need no zeroing; those lanes
            // come out as zero.
            const __m512i top = _mm512_mask_i32gather_epi32(none, drawn, pairAt, texels, 2);
            const __m512i bottom = _mm512_mask_i32gather_epi32(
                none, drawn, _mm512_add_epi32(pairAt, strideI), texels, 2);
            const __m512i either = _mm512_or_si512(top, bottom);
            // Four empty texels give an empty sample, so a step over the blank parts of a picture
            // ends before any weights are worked out.
            if (_mm512_test_epi32_mask(either, either) == 0) {
                continue;
            }
            const __m512 fu = _mm512_sub_ps(u, fu0);
            const __m512 fv = _mm512_sub_ps(v, fv0);
            const __m512 gu = _mm512_sub_ps(one, fu);
            const __m512 gv = _mm512_sub_ps(one, fv);
            const __m512 w0 = _mm512_mul_ps(gu, gv);
            const __m512 w1 = _mm512_mul_ps(fu, gv);
            const __m512 w2 = _mm512_mul_ps(gu, fv);
            const __m512 w3 = _mm512_mul_ps(fu, fv);
            // The same order of additions as GreySample, for the same reason: a different order
            // could round differently. w0 and w1 belong to the upper row, w2 and w3 to the lower.
            __m512 light = _mm512_mul_ps(w0, TexelByte16<0>(top));
            light = _mm512_add_ps(light, _mm512_mul_ps(w1, TexelByte16<16>(top)));
            light = _mm512_add_ps(light, _mm512_mul_ps(w2, TexelByte16<0>(bottom)));
            light = _mm512_add_ps(light, _mm512_mul_ps(w3, TexelByte16<16>(bottom)));
            __m512 cover = _mm512_mul_ps(w0, TexelByte16<8>(top));
            cover = _mm512_add_ps(cover, _mm512_mul_ps(w1, TexelByte16<24>(top)));
            cover = _mm512_add_ps(cover, _mm512_mul_ps(w2, TexelByte16<8>(bottom)));
            cover = _mm512_add_ps(cover, _mm512_mul_ps(w3, TexelByte16<24>(bottom)));
            const __m512i sp = _mm512_or_si512(
                _mm512_mullo_epi32(RoundHalfUp16(light), _mm512_set1_epi32(0x010101)),
                _mm512_maskz_slli_epi32(0xFFFF, RoundHalfUp16(cover), 24));
            // Empty samples leave the screen as it was.
            const __mmask16 apply = drawn & _mm512_test_epi32_mask(sp, sp);
            if (apply == 0) {
                continue;
            }
            std::uint32_t* at16 = row + x;
            // Near the end of the row a full load would leave it, so only the live lanes are read
            // and the others become zero. They are not stored either.
            const __m512i d = x + 16 <= rowWidth ? _mm512_loadu_si512(at16)
                                                 : _mm512_maskz_loadu_epi32(live, at16);
            const __m512i slo =
                identity ? blend.Widen<true, false>(sp) : blend.Widen<false, false>(sp);
            const __m512i shi =
                identity ? blend.Widen<true, true>(sp) : blend.Widen<false, true>(sp);
            // Light that covers nothing (most of a halo) is a plain saturating add.
            const __m512i blended = (_mm512_test_epi32_mask(sp, blend.opaque) & apply) == 0
                                        ? blend.Light(slo, shi, d)
                                        : blend.Over(slo, shi, d);
            // Writes only the pixels in apply. Empty samples and the columns from x1 on are not
            // written at all, unlike the AVX2 loop inside the row.
            _mm512_mask_storeu_epi32(at16, apply, blended);
        }
    }
}
#endif

}  // namespace

// Maps 0..1 to 0..256 and not to 255, so that a full channel times a value and shifted by 8 gives
// the value back. 0.5 becomes 128, and values outside the range are clamped first. The upper end
// needs nine bits, hence the 16-bit fields.
ImageTint ImageTint::From(Rgba c) {
    auto q = [](float v) {
        return static_cast<std::uint16_t>(RoundHalfUp(std::clamp(v, 0.0f, 1.0f) * 256.0f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Raster::Raster(PixelBuffer& target) : m_Target(target) {
    ResetClip();
}

// The right and lower ends are clamped from the left and upper ones, so a reversed rectangle
// becomes empty instead of negative: on a target 100 wide, x0 = 80 and x1 = 20 give 80 and 80.
// Pictures already queued are not affected, since each keeps a copy of the clip it was queued
// with.
void Raster::SetClip(int x0, int y0, int x1, int y1) {
    m_Clip.x0 = std::clamp(x0, 0, m_Target.Width());
    m_Clip.y0 = std::clamp(y0, 0, m_Target.Height());
    m_Clip.x1 = std::clamp(x1, m_Clip.x0, m_Target.Width());
    m_Clip.y1 = std::clamp(y1, m_Clip.y0, m_Target.Height());
}

void Raster::ResetClip() {
    m_Clip = {0, 0, m_Target.Width(), m_Target.Height()};
}

// Fills the whole target whatever the clip is, and forces the colour opaque. Flush goes first, so
// that the queue is dealt with before the background replaces what is there.
void Raster::Clear(Rgba c) {
    Flush();
    m_Target.Fill(PixelBuffer::Pack(c.WithAlpha(1.0f)));
}

// The basic solid run: it clips, caps the alpha and picks the widest loop. It does not call Flush,
// so methods that use it have to do so before their first row.
void Raster::Span(int y, int x0, int x1, std::uint32_t rgb, int alpha256, BlendMode mode) {
    if (y < m_Clip.y0 || y >= m_Clip.y1 || alpha256 <= 0) {
        return;
    }
    x0 = std::max(x0, m_Clip.x0);
    x1 = std::min(x1, m_Clip.x1);
    if (x0 >= x1) {
        return;
    }
    std::uint32_t* row = m_Target.Row(y);
    alpha256 = std::min(alpha256, 256);
    if (mode == BlendMode::Alpha) {
        if (alpha256 == 256) {
            // At full alpha the screen does not show through, so it is overwritten without being
            // read.
            std::fill(row + x0, row + x1, rgb | kOpaque);
            return;
        }
        int x = x0;
#if defined(DASHFALL_HAVE_AVX2_PATH)
        // Here alpha256 is between 1 and 255, as OverRunAvx2 requires: 0 and 256 have been dealt
        // with above.
        if (x1 - x0 >= 8 && HasAvx2()) {
            x += OverRunAvx2(row + x0, x1 - x0, rgb, alpha256);
        }
#endif
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const auto a16 = static_cast<short>(alpha256);
        // One register serves both halves of a group, because all pixels of the run have the same
        // colour and alpha.
        const __m128i colour = _mm_mullo_epi16(
            _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero), _mm_set1_epi16(a16));
        const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - alpha256));
        const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
        for (; x + 4 <= x1; x += 4) {
            auto* p = reinterpret_cast<__m128i*>(row + x);
            const __m128i dv = _mm_loadu_si128(p);
            const __m128i lo = _mm_srli_epi16(
                _mm_add_epi16(colour, _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), keep)), 8);
            const __m128i hi = _mm_srli_epi16(
                _mm_add_epi16(colour, _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), keep)), 8);
            _mm_storeu_si128(p, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
#endif
        // Takes the last three pixels or fewer after the loop of four, with the same rounding.
        for (; x < x1; ++x) {
            row[x] = OverPixel(row[x], rgb, static_cast<std::uint32_t>(alpha256));
        }
        return;
    }
    // For adding, the colour is scaled by the alpha first and rounded down, and the screen keeps
    // its full weight.
    const std::uint32_t r = ((rgb & 0xFF) * alpha256) >> 8;
    const std::uint32_t g = (((rgb >> 8) & 0xFF) * alpha256) >> 8;
    const std::uint32_t b = (((rgb >> 16) & 0xFF) * alpha256) >> 8;
    // A faint colour can vanish in the scaling: 255 at alpha 1 is 255 >> 8 = 0. Adding it would
    // change no pixel.
    if ((r | g | b) == 0) {
        return;
    }
    AddRun(row + x0, x1 - x0, r, g, b);
}

// coverage[0] belongs to column x0, and the array must reach up to x1. The colour goes on without
// its alpha, which travels in the scale instead: a coverage of 1 at alpha 0.5 becomes 128.
void Raster::BlendCoverage(int y, int x0, int x1, const float* coverage, Rgba c, BlendMode mode) {
    Flush();
    BlendRow(y, x0, x1, coverage, PixelBuffer::Pack(c.WithAlpha(0.0f)),
             std::clamp(c.a, 0.0f, 1.0f) * 256.0f, mode);
}

void Raster::BlendRow(int y, int x0, int x1, const float* coverage, std::uint32_t rgb, float scale,
                      BlendMode mode) {
    if (y < m_Clip.y0 || y >= m_Clip.y1) {
        return;
    }
    // The loops run over the clipped range, but coverage is still indexed from the x0 that was
    // passed in. With x0 = -4 and a clip from 0, the first value read is coverage[4].
    const int from = std::max(x0, m_Clip.x0);
    const int to = std::min(x1, m_Clip.x1);
    std::uint32_t* row = m_Target.Row(y);
    const std::uint32_t r = rgb & 0xFF;
    const std::uint32_t g = (rgb >> 8) & 0xFF;
    const std::uint32_t b = (rgb >> 16) & 0xFF;
    // Blends a single pixel and is the reference for the loop of four below, which has to give the
    // same bytes. Rounding to zero leaves the pixel untouched.
    auto blendOne = [&](int x) {
        const auto a = static_cast<std::uint32_t>(RoundHalfUp(coverage[x - x0] * scale));
        if (a == 0) {
            return;
        }
        if (mode == BlendMode::Alpha) {
            row[x] = a >= 256 ? (rgb | kOpaque) : OverPixel(row[x], rgb, a);
        } else {
            row[x] = AddPixel(row[x], (r * a) >> 8, (g * a) >> 8, (b * a) >> 8);
        }
    };
    int x = from;
#if defined(__SSE2__)
    // Four pixels at a time: coverage to 0..256 (rounded half up, exactly as one pixel
    // at a time), then the colour weighted in 16-bit channels.
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    // The alpha lanes are zero; the OR with opaque fills them in at the end.
    const __m128i colour =
        _mm_setr_epi16(static_cast<short>(r), static_cast<short>(g), static_cast<short>(b), 0,
                       static_cast<short>(r), static_cast<short>(g), static_cast<short>(b), 0);
    const __m128i c256 = _mm_set1_epi16(256);
    const __m128 vscale = _mm_set1_ps(scale);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 c256f = _mm_set1_ps(256.0f);
    for (; x + 4 <= to; x += 4) {
        // Limits the weight to 0..256 before it becomes an integer. Above 256 the screen's weight,
        // 256 - a, would turn negative.
        const __m128 v = _mm_min_ps(
            _mm_max_ps(_mm_mul_ps(_mm_loadu_ps(coverage + (x - x0)), vscale), _mm_setzero_ps()),
            c256f);
        const __m128i whole = _mm_cvttps_epi32(v);
        const __m128 up = _mm_cmpge_ps(_mm_sub_ps(v, _mm_cvtepi32_ps(whole)), half);
        // The comparison mask is -1 where the fraction is a half or more, so subtracting it rounds
        // up: 127.5 becomes 128.
        const __m128i a = _mm_sub_epi32(whole, _mm_castps_si128(up));
        // Full lanes of ones where the weight is above zero. The mask also decides at the store
        // which pixels are replaced.
        const __m128i drawn = _mm_cmpgt_epi32(a, zero);
        if (_mm_movemask_epi8(drawn) == 0) {
            continue;
        }
        // a0 a0 a0 a0 a1 a1 a1 a1 and a2 ... a3 in 16-bit lanes.
        const __m128i a16 = _mm_packs_epi32(a, a);
        const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
        const __m128i alo = _mm_unpacklo_epi32(pairs, pairs);
        const __m128i ahi = _mm_unpackhi_epi32(pairs, pairs);
        auto* p = reinterpret_cast<__m128i*>(row + x);
        const __m128i dv = _mm_loadu_si128(p);
        __m128i out;
        if (mode == BlendMode::Alpha) {
            const __m128i dlo = _mm_unpacklo_epi8(dv, zero);
            const __m128i dhi = _mm_unpackhi_epi8(dv, zero);
            // A weight of 256 needs no case of its own: colour * 256 fits 16 unsigned bits, the
            // screen's weight is 0, and the shift returns the colour itself, just as blendOne
            // writes it directly.
            const __m128i lo =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(colour, alo),
                                             _mm_mullo_epi16(dlo, _mm_sub_epi16(c256, alo))),
                               8);
            const __m128i hi =
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(colour, ahi),
                                             _mm_mullo_epi16(dhi, _mm_sub_epi16(c256, ahi))),
                               8);
            out = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
        } else {
            // Weighted colour bytes rounded down, then a saturating add to the screen, as AddPixel
            // does for one pixel.
            const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(colour, alo), 8);
            const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(colour, ahi), 8);
            out = _mm_or_si128(_mm_adds_epu8(dv, _mm_packus_epi16(lo, hi)), opaque);
        }
        // Pixels the shape misses stay exactly as they were.
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(drawn, out), _mm_andnot_si128(drawn, dv)));
    }
#endif
    for (; x < to; ++x) {
        blendOne(x);
    }
}

// The same colour at both ends makes the gradient flat, so plain rectangles share its handling of
// partly covered edges.
void Raster::FillRect(float x0, float y0, float x1, float y1, Rgba c, BlendMode mode) {
    FillRectGradient(x0, y0, x1, y1, c, c, true, mode);
}

void Raster::FillRectGradient(float x0, float y0, float x1, float y1, Rgba from, Rgba to,
                              bool vertical, BlendMode mode) {
    Flush();
    // Written as negated comparisons so that a NaN in the corners also ends here, before it is
    // converted to an integer.
    if (!(x1 > x0) || !(y1 > y0)) {
        return;
    }
    // Floor and ceil take in the pixels that the rectangle covers only in part; overlap then gives
    // each its share.
    const int iy0 = std::max(m_Clip.y0, static_cast<int>(std::floor(y0)));
    const int iy1 = std::min(m_Clip.y1, static_cast<int>(std::ceil(y1)));
    const int ix0 = std::max(m_Clip.x0, static_cast<int>(std::floor(x0)));
    const int ix1 = std::min(m_Clip.x1, static_cast<int>(std::ceil(x1)));
    if (iy0 >= iy1 || ix0 >= ix1) {
        return;
    }
    // The length of pixel p that lies between lo and hi. For p = 3 and a rectangle from 3.25 to 10
    // it is 4 - 3.25 = 0.75.
    auto overlap = [](int p, float lo, float hi) {
        return std::clamp(
            std::min(static_cast<float>(p + 1), hi) - std::max(static_cast<float>(p), lo), 0.0f,
            1.0f);
    };
    const bool flat =
        !vertical || (from.r == to.r && from.g == to.g && from.b == to.b && from.a == to.a);
    for (int y = iy0; y < iy1; ++y) {
        const float cy = overlap(y, y0, y1);
        if (vertical || flat) {
            // The colour is taken at the middle of the row: in a rectangle from 0 to 4 the first
            // row has t = 0.125. The clamp is for edge rows, whose middle may lie just outside the
            // rectangle.
            const float t = std::clamp((static_cast<float>(y) + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f);
            const Rgba c = flat ? from : Mix(from, to, t);
            const std::uint32_t rgb = PixelBuffer::Pack(c.WithAlpha(0.0f));
            // The alpha on the 0..256 scale, already reduced by how much of this row the rectangle
            // covers.
            const float a = std::clamp(c.a, 0.0f, 1.0f) * 256.0f * cy;
            // Edge columns get their partial coverage; the inside is one span.
            const float cl = overlap(ix0, x0, x1);
            // If the clip has cut off a side, the outermost column left lies wholly inside the
            // rectangle. Its overlap is then 1 and it gets the same alpha as the middle.
            const float cr = overlap(ix1 - 1, x0, x1);
            // With a single column, left and right edge are the same pixel; drawing both would
            // blend it twice.
            if (ix1 - ix0 == 1) {
                Span(y, ix0, ix1, rgb, RoundHalfUp(a * std::min(cl, cr)), mode);
                continue;
            }
            Span(y, ix0, ix0 + 1, rgb, RoundHalfUp(a * cl), mode);
            // For a rectangle two columns wide this range is empty, and Span returns without
            // drawing.
            Span(y, ix0 + 1, ix1 - 1, rgb, RoundHalfUp(a), mode);
            Span(y, ix1 - 1, ix1, rgb, RoundHalfUp(a * cr), mode);
            continue;
        }
        for (int x = ix0; x < ix1; ++x) {
            const float t = std::clamp((static_cast<float>(x) + 0.5f - x0) / (x1 - x0), 0.0f, 1.0f);
            const Rgba c = Mix(from, to, t);
            const float a = std::clamp(c.a, 0.0f, 1.0f) * 256.0f * cy * overlap(x, x0, x1);
            Span(y, x, x + 1, PixelBuffer::Pack(c.WithAlpha(0.0f)), RoundHalfUp(a), mode);
        }
    }
}

// The edges of a shape's rows are mostly a pixel or two: they blend right here, one
// pixel at a time exactly as BlendRow does, instead of through its wide loop.
struct Raster::FillSink {
    static constexpr bool kEdgePixels = true;
    // The sink only borrows the raster, so it must not outlive the call that made it.
    Raster& raster;
    std::uint32_t rgb;
    float scale;
    // scale rounded to an integer once, for runs the shape covers completely. Partly covered
    // pixels use scale itself and round after multiplying by their coverage.
    int full;
    BlendMode mode;

    static bool HasSolid() { return true; }
    template <class CoverageAt>
    void Pixels(int y, int x0, int x1, CoverageAt&& coverageAt) const {
        // Clips for itself, since it writes to the row directly and does not go through BlendRow
        // or Span.
        const Clip& clip = raster.m_Clip;
        if (y < clip.y0 || y >= clip.y1) {
            return;
        }
        std::uint32_t* row = raster.m_Target.Row(y);
        for (int x = std::max(x0, clip.x0), to = std::min(x1, clip.x1); x < to; ++x) {
            // The same rounding, the same test for zero and the same case for 256 as in BlendRow.
            // A shape's edge would otherwise change tone with the length of its runs.
            const auto a = static_cast<std::uint32_t>(RoundHalfUp(coverageAt(x) * scale));
            if (a == 0) {
                continue;
            }
            if (mode == BlendMode::Alpha) {
                row[x] = a >= 256 ? (rgb | kOpaque) : OverPixel(row[x], rgb, a);
            } else {
                row[x] = AddPixel(row[x], ((rgb & 0xFF) * a) >> 8, (((rgb >> 8) & 0xFF) * a) >> 8,
                                  (((rgb >> 16) & 0xFF) * a) >> 8);
            }
        }
    }
    void Coverage(int y, int x0, int x1, const float* coverage) const {
        // BlendRow's wide loop needs four pixels, so shorter runs would only pay for setting it
        // up.
        if (x1 - x0 > 3) {
            raster.BlendRow(y, x0, x1, coverage, rgb, scale, mode);
            return;
        }
        Pixels(y, x0, x1, [&](int x) { return coverage[x - x0]; });
    }
    // Span does the clipping and takes the rounded alpha; a fully opaque colour ends up in its
    // plain fill.
    void Solid(int y, int x0, int x1) const { raster.Span(y, x0, x1, rgb, full, mode); }
};

// Draws whatever has been added to the shape, cut to the current clip. The shape's rows come back
// through the FillSink, which does the blending.
void Raster::Fill(ScanConverter& shape, Rgba c, BlendMode mode, FillRule rule) {
    Flush();
    // An invisible colour needs no scan. Flush has already run by then, so the queue is in the
    // same state whether the shape was visible or not.
    if (c.a <= 0.0f) {
        return;
    }
    // Three sub-scanlines are plenty on screen; baked art uses more.
    const float scale = std::clamp(c.a, 0.0f, 1.0f) * 256.0f;
    shape.Scan(
        m_Clip.x0, m_Clip.y0, m_Clip.x1, m_Clip.y1, rule, 3,
        FillSink{*this, PixelBuffer::Pack(c.WithAlpha(0.0f)), scale, RoundHalfUp(scale), mode});
}

// m_Scan is scratch space shared by the shape methods, so each clears it before adding its own
// outline. Anything left in it would be filled as well.
void Raster::FillCircle(Vector2 centre, float radius, Rgba c, BlendMode mode) {
    m_Scan.Clear();
    m_Scan.AddCircle(centre, radius);
    Fill(m_Scan, c, mode);
}

void Raster::Ring(Vector2 centre, float radius, float width, Rgba c, BlendMode mode) {
    // The width is centred on the radius: radius 10 and width 4 give circles of 12 and 8.
    const float outer = radius + width * 0.5f;
    const float inner = radius - width * 0.5f;
    m_Scan.Clear();
    m_Scan.AddCircle(centre, outer);
    // When the width is at least twice the radius there is no hole left, and the ring is drawn as
    // a full disc.
    if (inner > 0.0f) {
        m_Scan.AddCircle(centre, inner, true);
    }
    Fill(m_Scan, c, mode);
}

void Raster::FillPolygon(const Vector2* points, std::size_t count, Rgba c, BlendMode mode,
                         FillRule rule) {
    m_Scan.Clear();
    m_Scan.AddContour(points, count);
    Fill(m_Scan, c, mode, rule);
}

// Keeps what the scan hands a FillSink, clipped the way FillSink clips it, so that replaying
// it through a FillSink makes the very same calls.
struct Raster::RecordSink {
    static constexpr bool kEdgePixels = true;
    // Both members are references, so the clip and the record have to live as long as the scan
    // runs.
    const Clip& clip;
    CoverageRecord& out;

    static bool HasSolid() { return true; }
    template <class CoverageAt>
    void Pixels(int y, int x0, int x1, CoverageAt&& coverageAt) const {
        if (y < clip.y0 || y >= clip.y1) {
            return;
        }
        // The coverage values are stored only for the clipped range, so from and to have to be
        // settled before the op is written.
        const int from = std::max(x0, clip.x0);
        const int to = std::min(x1, clip.x1);
        if (from >= to) {
            return;
        }
        // The op is pushed before its values, while the size of m_Values is still the index at
        // which they will begin.
        out.m_Ops.push_back({CoverageRecord::Kind::Edge, y, from, to, out.m_Values.size()});
        for (int x = from; x < to; ++x) {
            out.m_Values.push_back(coverageAt(x));
        }
    }
    // A row of an outline is mostly the empty inside: only the runs that cover something are
    // kept (a pixel of no coverage is left as it is, in a run of any length).
    void Coverage(int y, int x0, int x1, const float* coverage) const {
        // Splits a run at its zeroes. Coverage 0, 0.5, 1, 0, 0, 0.25 from x0 = 10 becomes two
        // rows, 11 to 13 and 15 to 16, with three values kept in all.
        int x = x0;
        while (x < x1) {
            while (x < x1 && coverage[x - x0] == 0.0f) {
                ++x;
            }
            const int from = x;
            while (x < x1 && coverage[x - x0] != 0.0f) {
                ++x;
            }
            if (from < x) {
                out.m_Ops.push_back({CoverageRecord::Kind::Row, y, from, x, out.m_Values.size()});
                out.m_Values.insert(out.m_Values.end(), coverage + (from - x0),
                                    coverage + (x - x0));
            }
        }
    }
    void Solid(int y, int x0, int x1) const {
        // A fully covered run needs no values, so its index is 0 and is not read on replay.
        out.m_Ops.push_back({CoverageRecord::Kind::Solid, y, x0, x1, 0});
    }
};

// Neither colour, alpha nor blend mode goes into the record, so one record can be replayed in
// different colours. The clip does go in, because the coverage was cut to it.
void Raster::Record(FillRule rule, CoverageRecord& out) {
    out.m_Ops.clear();
    out.m_Values.clear();
    out.m_Clip = m_Clip;
    // The 3 sub-scanlines must stay the same as in Fill; with another number a replayed shape
    // would have other edges than one drawn directly.
    m_Scan.Scan(m_Clip.x0, m_Clip.y0, m_Clip.x1, m_Clip.y1, rule, 3, RecordSink{m_Clip, out});
    // Gives back the spare room left by growing, so a record that is kept takes about as much
    // memory as it holds.
    out.m_Ops.shrink_to_fit();
    out.m_Values.shrink_to_fit();
}

void Raster::RecordPolygon(const Vector2* points, std::size_t count, CoverageRecord& out,
                           FillRule rule) {
    m_Scan.Clear();
    m_Scan.AddContour(points, count);
    Record(rule, out);
}

void Raster::RecordPolyline(const Vector2* points, std::size_t count, float width, bool closed,
                            CoverageRecord& out) {
    // Fewer than two points make an empty record, but a valid one: with the clip noted, replaying
    // it succeeds and draws nothing, instead of reporting a clip that does not match.
    if (count < 2) {
        out.m_Ops.clear();
        out.m_Values.clear();
        out.m_Clip = m_Clip;
        return;
    }
    PolylineShape(points, count, width, closed);
    Record(FillRule::NonZero, out);
}

// Replays a record through the same sink that a direct fill uses. False means the clip has changed
// since the recording and nothing was drawn, so the caller has to record again or draw the shape
// itself. True also covers a colour too transparent to show.
bool Raster::Fill(const CoverageRecord& recorded, Rgba c, BlendMode mode) {
    if (recorded.m_Clip != m_Clip) {
        return false;
    }
    Flush();
    if (c.a <= 0.0f) {
        return true;
    }
    const float scale = std::clamp(c.a, 0.0f, 1.0f) * 256.0f;
    const FillSink sink{*this, PixelBuffer::Pack(c.WithAlpha(0.0f)), scale, RoundHalfUp(scale),
                        mode};
    const float* values = recorded.m_Values.data();
    for (const CoverageRecord::Op& op : recorded.m_Ops) {
        switch (op.kind) {
            case CoverageRecord::Kind::Edge: {
                // Shifts the base so that a screen column can be used as the index: with op.at = 5
                // and op.x0 = 100, at[100] is values[5].
                const float* at = values + op.at - op.x0;
                sink.Pixels(op.y, op.x0, op.x1, [at](int x) { return at[x]; });
                break;
            }
            case CoverageRecord::Kind::Row:
                // Coverage expects its first value to belong to op.x0, which is how RecordSink
                // stored it.
                sink.Coverage(op.y, op.x0, op.x1, values + op.at);
                break;
            case CoverageRecord::Kind::Solid:
                sink.Solid(op.y, op.x0, op.x1);
                break;
        }
    }
    return true;
}

void Raster::Line(Vector2 a, Vector2 b, float width, Rgba c, BlendMode mode, bool roundCaps) {
    // Body and caps go into one shape and are filled in one pass, so a translucent line is not
    // blended separately for each part. The caps reach half the width beyond both ends.
    m_Scan.Clear();
    m_Scan.AddSegment(a, b, width);
    if (roundCaps) {
        m_Scan.AddCircle(a, width * 0.5f);
        m_Scan.AddCircle(b, width * 0.5f);
    }
    Fill(m_Scan, c, mode);
}

void Raster::Polyline(const Vector2* points, std::size_t count, float width, Rgba c, BlendMode mode,
                      bool closed) {
    // PolylineShape needs this check made first: it takes count - 1 for an open line, which for no
    // points would wrap round to a huge number.
    if (count < 2) {
        return;
    }
    PolylineShape(points, count, width, closed);
    Fill(m_Scan, c, mode);
}

void Raster::PolylineShape(const Vector2* points, std::size_t count, float width, bool closed) {
    m_Scan.Clear();
    // A closed line has one segment more, from the last point back to the first. With three points
    // the modulo gives 0-1, 1-2 and 2-0.
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        m_Scan.AddSegment(points[i], points[(i + 1) % count], width);
    }
    // Round joins keep corners whole; nonzero filling unites the overlaps.
    for (std::size_t i = 0; i < count; ++i) {
        // The end points get a circle too, so an open line has round ends.
        m_Scan.AddCircle(points[i], width * 0.5f);
    }
}

// Draws at once, with Flush before it. DrawQueue calls BlitNow directly for its pictures, since it
// is working through the queue itself.
void Raster::Blit(const PremulImage& image, int x, int y, ImageTint tint) {
    Flush();
    BlitNow(image, x, y, tint);
}

// Only the picture's address is stored, so the picture must stay alive and unchanged until the
// queue has been drawn. What lies wholly outside the clip is turned away here and takes no place
// in the queue.
void Raster::Queue(const PremulImage& image, int x, int y, ImageTint tint) {
    if (image.Empty() || tint.a == 0 || y >= m_Clip.y1 || y + image.height <= m_Clip.y0 ||
        x >= m_Clip.x1 || x + image.width <= m_Clip.x0) {
        return;
    }
    // The clip is copied along, so later calls to SetClip do not move the limits of pictures
    // already waiting.
    m_Queue.push_back({&image, x, y, tint, m_Clip});
}

void Raster::QueueAt(const PremulImage& image, Vector2 at, ImageTint tint) {
    // The pivot is subtracted before rounding, exactly as in BlitAt, so a picture lands on the
    // same pixels whether it is queued or drawn at once.
    Queue(image, static_cast<int>(std::lround(at.x - image.pivotX)),
          static_cast<int>(std::lround(at.y - image.pivotY)), tint);
}

void Raster::DrawQueue() {
    // 64 rows of 1080 pixels are 270 KB: they stay in a core's own cache while every
    // picture that crosses them is blended in.
    constexpr int kBand = 64;
    // top starts at the far end and bottom at zero, so with an empty queue the loop over the bands
    // does not run.
    int top = m_Target.Height();
    int bottom = 0;
    for (const Queued& q : m_Queue) {
        // Only the rows some picture can reach are visited, counted from the picture's own clip
        // and not the current one.
        top = std::min(top, std::max(q.y, q.clip.y0));
        bottom = std::max(bottom, std::min(q.y + q.image->height, q.clip.y1));
    }
    // BlitNow reads the clip from m_Clip, so the loop sets it for each picture and has to put the
    // caller's clip back at the end.
    const Clip saved = m_Clip;
    for (int band = top; band < bottom; band += kBand) {
        const int bandEnd = band + kBand;
        // Within a band the pictures are drawn in the order they were queued, and a row belongs to
        // just one band. Overlapping pictures therefore blend as if they had been drawn whole, one
        // after the other.
        for (const Queued& q : m_Queue) {
            if (q.y >= bandEnd || q.y + q.image->height <= band) {
                continue;
            }
            // The picture's own clip narrowed to the band: a clip of rows 10 to 100 in the band 64
            // to 128 becomes 64 to 100. It can come out empty, hence the check that follows.
            m_Clip = {q.clip.x0, std::max(q.clip.y0, band), q.clip.x1,
                      std::min(q.clip.y1, bandEnd)};
            if (m_Clip.y0 < m_Clip.y1) {
                BlitNow(*q.image, q.x, q.y, q.tint);
            }
        }
    }
    m_Clip = saved;
    m_Queue.clear();
}

namespace {

/// The pixels of row r of a picture at x that lie inside [left, right) of it, grown to whole
/// groups of eight where the row allows (the empty pixels a span grows over leave the screen
/// as it was); the count before growing goes to *counted.
struct RowSpan {
    // Columns of the picture, not of the screen: a is the first, b one past the last.
    int a, b;
};
inline bool SpanOf(const PremulImage& image, int r, int left, int right, RowSpan& out,
                   std::uint64_t& counted) {
    int a = std::max<int>(image.spanBegin[static_cast<std::size_t>(r)], left);
    int b = std::min<int>(image.spanEnd[static_cast<std::size_t>(r)], right);
    if (a >= b) {
        return false;
    }
    // Counted before the span grows, so the total does not depend on the padding.
    counted += static_cast<std::uint64_t>(b - a);
    // (a - b) & 7 is what the span lacks of whole groups of eight.
    if (const int spare = (a - b) & 7; spare != 0) {
        // Grows to the right first and takes the rest on the left. From 3 to 14 there are 11
        // pixels and 5 are missing; if right is 16, b stops there, and a moves from 3 to 0 to make
        // 16 pixels. Neither end leaves [left, right), so the grown span stays within the clip and
        // the row.
        b = std::min(right, b + spare);
        a = std::max(left, a - ((a - b) & 7));
    }
    out = {a, b};
    return true;
}

/// Grey rows widened to RGBA a chunk at a time, in a buffer that stays in L1.
void GreyTail(std::uint32_t* dst, const std::uint8_t* src, int count, const std::uint32_t m[4],
              bool identity, std::uint32_t* chunk, int chunkSize) {
    // The chunk buffer belongs to the caller and must hold chunkSize pixels. A long row passes
    // through it in pieces, so no memory is allocated for it.
    int done = 0;
    while (done < count) {
        const int n = std::min(chunkSize, count - done);
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* pair = src + 2 * static_cast<std::ptrdiff_t>(done + i);
            const std::uint32_t l = pair[0];
            // Light goes into all three colour channels and cover into alpha, the same pixel that
            // PremulImage::Texel gives.
            chunk[i] = l * 0x010101u | (static_cast<std::uint32_t>(pair[1]) << 24);
        }
        // From here a grey picture is blended by the same code as an RGBA one, so both follow the
        // same rounding.
        PremulRow(dst + done, chunk, n, m, identity);
        done += n;
    }
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
/// The rest of a grey row from pixel `done` on: groups of eight, the last group cut by the
/// picture's edge padded with empty pixels where the clip leaves room for it (`room` pixels
/// from the row's first to the clip's edge; the padding leaves the screen beneath as it was),
/// then one by one.
__attribute__((target("avx2"), always_inline)) inline void FinishGreyRow(
    const Avx2Blend& blend, const Avx2Grey& grey, std::uint32_t* dst, const std::uint8_t* src,
    int done, int n, int room, const std::uint32_t m[4], bool identity, std::uint32_t* chunk,
    int chunkSize) {
    // Starts at done, so pixels a wider loop has drawn are not blended again. Afterwards fewer
    // than eight remain.
    done += identity ? grey.Row<true>(blend, dst + done,
                                      src + 2 * static_cast<std::ptrdiff_t>(done), n - done)
                     : grey.Row<false>(blend, dst + done,
                                       src + 2 * static_cast<std::ptrdiff_t>(done), n - done);
    // The padded group writes eight pixels, so all of them must lie before the clip's edge. With n
    // = 13 and room = 20, eight pixels are done, the last five fit with three empty ones, and 16
    // <= 20 allows it.
    if (done < n && done + 8 <= room) {
        alignas(16) std::uint8_t padded[16] = {};
        // Copying only the n - done pairs that exist keeps the read inside the row; loading eight
        // could run past the end of the picture's data.
        std::memcpy(padded, src + 2 * static_cast<std::ptrdiff_t>(done),
                    2 * static_cast<std::size_t>(n - done));
        if (identity) {
            grey.Row<true>(blend, dst + done, padded, 8);
        } else {
            grey.Row<false>(blend, dst + done, padded, 8);
        }
        done = n;
    }
    // Reached when the clip's edge is too close for a padded group.
    if (done < n) {
        GreyTail(dst + done, src + 2 * static_cast<std::ptrdiff_t>(done), n - done, m, identity,
                 chunk, chunkSize);
    }
}

// The counterpart of FinishGreyRow for RGBA rows: whole groups, then one padded group if it fits
// before the clip's edge, then PremulRow for the rest.
__attribute__((target("avx2"), always_inline)) inline void FinishRgbaRow(
    const Avx2Blend& blend, std::uint32_t* dst, const std::uint32_t* src, int done, int n, int room,
    const std::uint32_t m[4], bool identity) {
    done += identity ? RgbaGroupsAvx2<true>(blend, dst + done, src + done, n - done)
                     : RgbaGroupsAvx2<false>(blend, dst + done, src + done, n - done);
    if (done < n && done + 8 <= room) {
        alignas(32) std::uint32_t padded[8] = {};
        // Fewer than eight pixels are left at this point, so the copy fits the buffer, and the
        // zeroes after it leave the screen's colours alone.
        std::memcpy(padded, src + done, 4 * static_cast<std::size_t>(n - done));
        if (identity) {
            RgbaGroupsAvx2<true>(blend, dst + done, padded, 8);
        } else {
            RgbaGroupsAvx2<false>(blend, dst + done, padded, 8);
        }
        done = n;
    }
    if (done < n) {
        PremulRow(dst + done, src + done, n - done, m, identity);
    }
}

/// Where a blit's rows are and what part of the picture the clip leaves.
struct BlitRows {
    // x and y are the screen position of the picture's top left corner and may be negative. Rows
    // and columns are counted within the picture, but clipX1 is a column of the screen.
    int x, y, rowFrom, rowTo, left, right, clipX1;
};

/// All rows of a grey blit in one call, so the blend's constants are set up once a picture.
__attribute__((target("avx2"))) std::uint64_t BlitGreyRowsAvx2(
    PixelBuffer& target, const PremulImage& image, const BlitRows& at, const std::uint32_t m[4],
    bool identity, std::uint32_t* chunk, int chunkSize) {
    const Avx2Blend blend(m, identity);
    const Avx2Grey grey;
    std::uint64_t counted = 0;
    for (int r = at.rowFrom; r < at.rowTo; ++r) {
        RowSpan span{};
        if (!SpanOf(image, r, at.left, at.right, span, counted)) {
            continue;
        }
        const int n = span.b - span.a;
        // at.x may be negative, but at.x + span.a is not: the span begins at the clip's left edge
        // or later. The room handed over is the distance from that first pixel to the clip's right
        // edge.
        FinishGreyRow(
            blend, grey, target.Row(at.y + r) + at.x + span.a,
            image.greyPixels.data() + (static_cast<std::size_t>(r) * image.width + span.a) * 2, 0,
            n, at.clipX1 - at.x - span.a, m, identity, chunk, chunkSize);
    }
    return counted;
}

/// The same, sixteen pixels a step first.
__attribute__((target("avx512f,avx512bw,avx2"))) std::uint64_t BlitGreyRowsAvx512(
    PixelBuffer& target, const PremulImage& image, const BlitRows& at, const std::uint32_t m[4],
    bool identity, std::uint32_t* chunk, int chunkSize) {
    // Two sets of constants, since each row is drawn by both widths: the wide loop takes groups of
    // sixteen, and FinishGreyRow continues at done with groups of eight. A span of 40 pixels is 32
    // and then 8.
    const Avx512Blend wide(m);
    const Avx512Grey wideGrey;
    const Avx2Blend blend(m, identity);
    const Avx2Grey grey;
    std::uint64_t counted = 0;
    for (int r = at.rowFrom; r < at.rowTo; ++r) {
        RowSpan span{};
        if (!SpanOf(image, r, at.left, at.right, span, counted)) {
            continue;
        }
        std::uint32_t* dst = target.Row(at.y + r) + at.x + span.a;
        const std::uint8_t* src =
            image.greyPixels.data() + (static_cast<std::size_t>(r) * image.width + span.a) * 2;
        const int n = span.b - span.a;
        const int done = identity ? wideGrey.Row<true>(wide, dst, src, n)
                                  : wideGrey.Row<false>(wide, dst, src, n);
        FinishGreyRow(blend, grey, dst, src, done, n, at.clipX1 - at.x - span.a, m, identity, chunk,
                      chunkSize);
    }
    return counted;
}

/// All rows of an RGBA blit in one call.
__attribute__((target("avx2"))) std::uint64_t BlitRgbaRowsAvx2(PixelBuffer& target,
                                                               const PremulImage& image,
                                                               const BlitRows& at,
                                                               const std::uint32_t m[4],
                                                               bool identity) {
    // Set up once here and passed to each row, instead of once a row as PremulRowAvx2 does.
    const Avx2Blend blend(m, identity);
    std::uint64_t counted = 0;
    for (int r = at.rowFrom; r < at.rowTo; ++r) {
        RowSpan span{};
        if (!SpanOf(image, r, at.left, at.right, span, counted)) {
            continue;
        }
        const int n = span.b - span.a;
        // The row starts at done = 0, as no wider loop ran before. RGBA pixels need no chunk
        // buffer, because their tail can be blended straight from the picture.
        FinishRgbaRow(blend, target.Row(at.y + r) + at.x + span.a,
                      image.pixels.data() + static_cast<std::size_t>(r) * image.width + span.a, 0,
                      n, at.clipX1 - at.x - span.a, m, identity);
    }
    return counted;
}

__attribute__((target("avx512f,avx512bw,avx2"))) std::uint64_t BlitRgbaRowsAvx512(
    PixelBuffer& target, const PremulImage& image, const BlitRows& at, const std::uint32_t m[4],
    bool identity) {
    const Avx512Blend wide(m);
    const Avx2Blend blend(m, identity);
    std::uint64_t counted = 0;
    for (int r = at.rowFrom; r < at.rowTo; ++r) {
        RowSpan span{};
        if (!SpanOf(image, r, at.left, at.right, span, counted)) {
            continue;
        }
        std::uint32_t* dst = target.Row(at.y + r) + at.x + span.a;
        const std::uint32_t* src =
            image.pixels.data() + static_cast<std::size_t>(r) * image.width + span.a;
        const int n = span.b - span.a;
        const int done = identity ? RgbaGroupsAvx512<true>(wide, dst, src, n)
                                  : RgbaGroupsAvx512<false>(wide, dst, src, n);
        // Source and target pointers still point at the start of the span; done tells where the
        // narrower loops have to begin.
        FinishRgbaRow(blend, dst, src, done, n, at.clipX1 - at.x - span.a, m, identity);
    }
    return counted;
}
#endif

}  // namespace

// Draws under the clip in m_Clip without calling Flush, which is why DrawQueue can use it for each
// band. A tint with no alpha has all its multipliers at zero, so nothing would be seen.
void Raster::BlitNow(const PremulImage& image, int x, int y, ImageTint tint) {
    if (image.Empty() || tint.a == 0) {
        return;
    }
    std::uint32_t m[4];
    Multipliers(tint, m);
    const bool identity = tint.IsIdentity();
    // The clip in the picture's own rows and columns: a picture at y = -5 under a clip from 0
    // starts at its row 5. If the two do not meet, the ranges come out empty and no row is drawn.
    const int rowFrom = std::max(0, m_Clip.y0 - y);
    const int rowTo = std::min(image.height, m_Clip.y1 - y);
    const int left = std::max(0, m_Clip.x0 - x);
    const int right = std::min(image.width, m_Clip.x1 - x);
#if defined(DASHFALL_HAVE_AVX2_PATH)
    if (WideLoopsAvx2()) {
        const BlitRows at{x, y, rowFrom, rowTo, left, right, m_Clip.x1};
        const bool wide = WideLoopsAvx512();
        if (image.grey) {
            // Each version returns how many pixels its spans held before growing, so the count is
            // the same whichever is chosen.
            m_BlitPixels +=
                wide ? BlitGreyRowsAvx512(m_Target, image, at, m, identity, m_Chunk, kChunk)
                     : BlitGreyRowsAvx2(m_Target, image, at, m, identity, m_Chunk, kChunk);
        } else {
            m_BlitPixels += wide ? BlitRgbaRowsAvx512(m_Target, image, at, m, identity)
                                 : BlitRgbaRowsAvx2(m_Target, image, at, m, identity);
        }
        return;
    }
#endif
    for (int r = rowFrom; r < rowTo; ++r) {
        RowSpan span{};
        if (!SpanOf(image, r, left, right, span, m_BlitPixels)) {
            continue;
        }
        std::uint32_t* dst = m_Target.Row(y + r) + x + span.a;
        if (!image.grey) {
            PremulRow(dst, image.pixels.data() + static_cast<std::size_t>(r) * image.width + span.a,
                      span.b - span.a, m, identity);
            continue;
        }
        // A grey row is widened through m_Chunk, at most kChunk pixels at a time.
        GreyTail(dst,
                 image.greyPixels.data() + (static_cast<std::size_t>(r) * image.width + span.a) * 2,
                 span.b - span.a, m, identity, m_Chunk, kChunk);
    }
}

// Rounds to whole pixels, so the texels are copied one to one without resampling. The same
// rounding is used in QueueAt and BlitRadial, and the three have to agree.
void Raster::BlitAt(const PremulImage& image, Vector2 at, ImageTint tint) {
    Blit(image, static_cast<int>(std::lround(at.x - image.pivotX)),
         static_cast<int>(std::lround(at.y - image.pivotY)), tint);
}

void Raster::BlitTransformed(const PremulImage& image, Vector2 at, float radians, float scale,
                             ImageTint tint) {
    Flush();
    // The negated comparison also rejects a NaN scale. The limit keeps the division by the scale
    // below within reason: inv stays under 1000.
    if (image.Empty() || tint.a == 0 || !(scale > 1e-3f)) {
        return;
    }
    std::uint32_t m[4];
    Multipliers(tint, m);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Screen rotation is counter-clockwise with y up, so with y down it turns the other way.
    auto forward = [&](float u, float v) {
        const float dx = (u - image.pivotX) * scale;
        const float dy = (v - image.pivotY) * scale;
        return Vector2{at.x + dx * c + dy * s, at.y - dx * s + dy * c};
    };
    // The turned picture lies within the box around its four corners, so only that box has to be
    // searched.
    const Vector2 corners[4] = {
        forward(0, 0), forward(static_cast<float>(image.width), 0),
        forward(0, static_cast<float>(image.height)),
        forward(static_cast<float>(image.width), static_cast<float>(image.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Rounded outwards so that partly covered pixels are included. A box outside the clip gives x0
    // >= x1 or y0 >= y1, and the loops do not run.
    const int x0 = std::max(m_Clip.x0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(m_Clip.x1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(m_Clip.y0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(m_Clip.y1, static_cast<int>(std::ceil(maxY)));
    const float inv = 1.0f / scale;
#if defined(DASHFALL_HAVE_AVX2_PATH)
    // A picture of a single texel goes to the loop below, because the grey pair loads need two
    // texels to read.
    if (WideLoopsAvx2() && image.width * image.height >= 2) {
        // The sixteen-wide version exists for bordered grey pictures only; the other kinds use the
        // eight-wide one on such machines too.
        if (image.grey && !image.greyBordered.empty() && WideLoopsAvx512()) {
            BlitTurnedGreyAvx512(m_Target, image, at, c, s, inv, x0, x1, y0, y1, m,
                                 tint.IsIdentity());
        } else if (image.grey && !image.greyBordered.empty()) {
            BlitTransformedAvx2<true, true>(m_Target, image, at, c, s, inv, x0, x1, y0, y1, m,
                                            tint.IsIdentity());
        } else if (image.grey) {
            BlitTransformedAvx2<true, false>(m_Target, image, at, c, s, inv, x0, x1, y0, y1, m,
                                             tint.IsIdentity());
        } else {
            BlitTransformedAvx2<false, false>(m_Target, image, at, c, s, inv, x0, x1, y0, y1, m,
                                              tint.IsIdentity());
        }
        return;
    }
#endif
    const float w = static_cast<float>(image.width);
    const float h = static_cast<float>(image.height);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = m_Target.Row(y);
        const float dy = static_cast<float>(y) + 0.5f - at.y;
        for (int x = x0; x < x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - at.x;
            // The inverse of forward. Taking off the half puts whole numbers on texel centres: a
            // pixel that falls exactly on the centre of texel 2, at 2.5, gives u = 2 and a weight
            // of 1 for that texel.
            const float u = (dx * c - dy * s) * inv + image.pivotX - 0.5f;
            const float v = (dx * s + dy * c) * inv + image.pivotY - 0.5f;
            // Beyond these limits none of the four texels belongs to the picture. Just inside them
            // some do, which gives the edges their soft fall-off.
            if (u < -1.0f || v < -1.0f || u >= w || v >= h) {
                continue;
            }
            const int iu = static_cast<int>(std::floor(u));
            const int iv = static_cast<int>(std::floor(v));
            const float fu = u - static_cast<float>(iu);
            const float fv = v - static_cast<float>(iv);
            float acc[4] = {0, 0, 0, 0};
            const float wts[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            const int us[4] = {iu, iu + 1, iu, iu + 1};
            const int vs[4] = {iv, iv, iv + 1, iv + 1};
            for (int k = 0; k < 4; ++k) {
                // A texel outside adds nothing, yet its weight is not shared out among the others.
                // Half a texel past the edge a sample therefore has half its strength.
                if (us[k] < 0 || vs[k] < 0 || us[k] >= image.width || vs[k] >= image.height) {
                    continue;
                }
                const std::uint32_t p =
                    image.Texel(static_cast<std::size_t>(vs[k]) * image.width + us[k]);
                // All channels take the same weights, alpha included. That is right because the
                // colours are premultiplied: empty neighbours dim a sample but do not darken its
                // hue.
                acc[0] += wts[k] * static_cast<float>(p & 0xFF);
                acc[1] += wts[k] * static_cast<float>((p >> 8) & 0xFF);
                acc[2] += wts[k] * static_cast<float>((p >> 16) & 0xFF);
                acc[3] += wts[k] * static_cast<float>(p >> 24);
            }
            auto channel = [](float v) { return static_cast<std::uint32_t>(RoundHalfUp(v)); };
            // Each sum is at most 255 or so after rounding, since the weights add up to 1, and
            // goes back into the byte it came from.
            const std::uint32_t sp = channel(acc[0]) | (channel(acc[1]) << 8) |
                                     (channel(acc[2]) << 16) | (channel(acc[3]) << 24);
            if (sp != 0) {
                row[x] = PremulPixel(row[x], sp, m);
            }
        }
    }
}

void Raster::BlitRadial(const PremulImage& image, Vector2 at, Vector2 centre, float fraction,
                        bool clockwise, ImageTint tint) {
    Flush();
    // A full circle needs no angle tests, so it becomes an ordinary blit with its fast rows.
    if (fraction >= 1.0f) {
        BlitAt(image, at, tint);
        return;
    }
    // Zero, negative and NaN fractions draw nothing.
    if (!(fraction > 0.0f) || image.Empty()) {
        return;
    }
    std::uint32_t m[4];
    Multipliers(tint, m);
    const int ox = static_cast<int>(std::lround(at.x - image.pivotX));
    const int oy = static_cast<int>(std::lround(at.y - image.pivotY));
    // The part of the turn to draw, in radians: a fraction of 0.25 gives a quarter turn.
    const float sweep = fraction * 2.0f * std::numbers::pi_v<float>;
    for (int r = 0; r < image.height; ++r) {
        const int y = oy + r;
        if (y < m_Clip.y0 || y >= m_Clip.y1) {
            continue;
        }
        std::uint32_t* row = m_Target.Row(y);
        const float dy = static_cast<float>(y) + 0.5f - centre.y;
        // Only the row's span is visited, which saves the costly angle for the empty margins.
        // Pixels are then clipped one by one.
        for (int c = image.spanBegin[static_cast<std::size_t>(r)];
             c < image.spanEnd[static_cast<std::size_t>(r)]; ++c) {
            const int x = ox + c;
            if (x < m_Clip.x0 || x >= m_Clip.x1) {
                continue;
            }
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            // Angle from 12 o'clock, clockwise on screen.
            float ang = std::atan2(dx, -dy);
            // atan2 answers from -pi to pi, so the left half of the circle comes out negative and
            // is moved up to follow the right half. Straight up is 0, right is a quarter turn,
            // left becomes three quarters.
            if (ang < 0.0f) {
                ang += 2.0f * std::numbers::pi_v<float>;
            }
            // Mirrors the angle, so that the sweep grows to the left from the top: a pixel
            // straight to the left goes from three quarters of a turn to one quarter.
            if (!clockwise) {
                ang = 2.0f * std::numbers::pi_v<float> - ang;
            }
            if (ang > sweep) {
                continue;
            }
            const std::uint32_t p = image.Texel(static_cast<std::size_t>(r) * image.width + c);
            if (p != 0) {
                // The same blend for a single pixel as the other blits use, so the part that is
                // drawn matches a full blit of the picture.
                row[x] = PremulPixel(row[x], p, m);
            }
        }
    }
}

}  // namespace engine
