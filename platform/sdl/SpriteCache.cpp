/*
 * Bakes sprite layers into pictures and hands out pointers to them. Get rounds the asked size and
 * turn to buckets, packs them with the kind, layer and mirroring into a 64-bit key, and paints
 * through an ArtCanvas when no entry can serve. It also stamps the entry with the current frame
 * number. EndFrame reads those stamps to choose what to evict, so it belongs after the frame's
 * last use of the returned pointers.
 */
#include "platform/sdl/SpriteCache.h"

#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kSizeStep = 1.05f;
// Five percent of a small size is only a pixel or so, so below this the buckets are whole pixels.
constexpr int kLinearBelow = 32;
constexpr float kRimStepPx = 4.0f;
// Turned copies per full turn at most (15 degrees a step).
constexpr int kMaxStepsPerTurn = 24;
// Bakes one frame may do; past it a neighbouring turn stands in for a frame or two.
constexpr int kBuildsPerFrame = 48;

// Maps 100 px to 32 + round(ln(100 / 32) / ln 1.05) = 32 + 23 = 55. The sign is dropped here and
// kept in the key instead. Zero becomes bucket 1, so no picture has an empty side, and the cap of
// 1023 keeps a bucket within its ten key bits.
int SizeBucket(float px) {
    px = std::abs(px);
    if (px < static_cast<float>(kLinearBelow)) {
        return std::max(1, static_cast<int>(std::lround(px)));
    }
    const int b = kLinearBelow +
                  static_cast<int>(std::lround(std::log(px / kLinearBelow) / std::log(kSizeStep)));
    return std::min(b, 1023);
}

// Inverse of SizeBucket up to rounding: bucket 55 gives 32 * 1.05^23, about 98.3 px.
float BucketSize(int b) {
    if (b < kLinearBelow) {
        return static_cast<float>(b);
    }
    return static_cast<float>(kLinearBelow) *
           std::pow(kSizeStep, static_cast<float>(b - kLinearBelow));
}

}  // namespace

SpriteCache::SpriteCache(std::size_t byteBudget) : m_Budget(byteBudget) {}

SpriteImageRef SpriteCache::Get(int kindId, int layerIndex, float widthPx, float heightPx,
                                float degrees) {
    const SpriteArtKind& kind = SpriteArt::Kind(kindId);
    layerIndex = std::clamp(layerIndex, 0, kind.layerCount - 1);
    const SpriteArtLayer& layer = kind.layers[layerIndex];
    // NaN or infinity has no meaningful bucket, so the caller gets a null image and must check for
    // it.
    if (!std::isfinite(widthPx) || !std::isfinite(heightPx) || !std::isfinite(degrees)) {
        return {};
    }
    const int wb = SizeBucket(widthPx);
    const int hb = SizeBucket(heightPx);
    // From here on the bucket's size replaces the asked one. Whatever shapes the picture has to
    // follow from the key, since every request with that key shares it.
    const float w = BucketSize(wb);
    const float h = BucketSize(hb);
    const float side = std::max(w, h);
    const float halo = std::clamp(kind.glowSize * 0.8f * side, 2.0f, 40.0f);
    const int half = static_cast<int>(std::ceil(0.5f * side * kind.extent + 1.35f * halo + 2.0f));
    const bool large = 2 * half > kLargeSide;

    // A non-square picture keeps at most a half-turn symmetry.
    int symmetry = layer.symmetry;
    // Stretching breaks most symmetries: a circle becomes an ellipse that repeats every half turn,
    // four blades also drop to 2, and three blades drop to 1.
    if (wb != hb && symmetry != 1) {
        symmetry = (symmetry == 0 || symmetry % 2 == 0) ? 2 : 1;
    }
    int bucket = 0;
    float bakedDegrees = 0.0f;
    float extra = 0.0f;
    // The turn stays out of the key here (bucket 0), so one upright picture serves all angles and
    // the caller applies the rest.
    if (large) {
        extra = degrees * std::numbers::pi_v<float> / 180.0f;
    } else if (symmetry != 0) {
        const float period = 360.0f / static_cast<float>(symmetry);
        const float rim = 0.5f * side * kind.extent;
        const int steps = std::clamp(static_cast<int>(std::ceil(2.0f * std::numbers::pi_v<float> *
                                                                rim / symmetry / kRimStepPx)),
                                     std::min(4, kMaxStepsPerTurn / symmetry + 1),
                                     std::max(1, kMaxStepsPerTurn / symmetry));
        // fmod keeps the sign of its input, so a negative turn is moved up into 0..period.
        float a = std::fmod(degrees, period);
        if (a < 0.0f) {
            a += period;
        }
        // With symmetry 3 and 8 steps, 130 degrees becomes 10 of 120, rounds to bucket 1 and is
        // baked at 15. The modulo folds 118 degrees, which rounds to 8, back to bucket 0.
        bucket = static_cast<int>(std::lround(a / period * static_cast<float>(steps))) % steps;
        bakedDegrees = period * static_cast<float>(bucket) / static_cast<float>(steps);
    }

    // Bits 0-7 hold the kind, 8-9 the layer, 10-19 and 20-29 the size buckets, 30 and 31 the
    // mirroring. The turn sits from bit 32 up, so the search below can vary it alone.
    const std::uint64_t base = static_cast<std::uint64_t>(kindId & 0xFF) |
                               (static_cast<std::uint64_t>(layerIndex & 0x3) << 8) |
                               (static_cast<std::uint64_t>(wb) << 10) |
                               (static_cast<std::uint64_t>(hb) << 20) |
                               (static_cast<std::uint64_t>(widthPx < 0.0f) << 30) |
                               (static_cast<std::uint64_t>(heightPx < 0.0f) << 31);
    const std::uint64_t key = base | (static_cast<std::uint64_t>(bucket) << 32);
    auto it = m_Entries.find(key);
    if (it == m_Entries.end() && m_FrameBuilds >= kBuildsPerFrame) {
        // Too much baking this frame already: the nearest turn already baked stands in.
        for (int d = 1; d <= 8 && it == m_Entries.end(); ++d) {
            for (int b : {bucket - d, bucket + d}) {
                if (b >= 0 && (it = m_Entries.find(base | (static_cast<std::uint64_t>(b) << 32))) !=
                                  m_Entries.end()) {
                    break;
                }
            }
        }
    }
    // Still reached past the frame's limit when no near turn was found: the limit delays bakes but
    // does not refuse them.
    if (it == m_Entries.end()) {
        ++m_FrameBuilds;
        // The canvas holds the turned art and its halo: a long thin sprite needs far less
        // than a square of its length.
        const float turn = bakedDegrees * std::numbers::pi_v<float> / 180.0f;
        const float cosT = std::abs(std::cos(turn));
        const float sinT = std::abs(std::sin(turn));
        const float reachX = 0.5f * w * kind.extent;
        const float reachY = 0.5f * h * kind.extent;
        const float margin = 1.35f * halo + 2.0f;
        // Half extents of the turned box. The cap matters for squares: a reach of 55 at 45 degrees
        // would give 78 before the margin, yet the art reaches no farther than 55 from the centre.
        const int halfX =
            std::min(half, static_cast<int>(std::ceil(reachX * cosT + reachY * sinT + margin)));
        const int halfY =
            std::min(half, static_cast<int>(std::ceil(reachX * sinT + reachY * cosT + margin)));
        ArtCanvas canvas(2 * halfX, 2 * halfY);
        canvas.SetFrame({static_cast<float>(halfX), static_cast<float>(halfY)},
                        (widthPx < 0.0f ? -0.5f : 0.5f) * w, (heightPx < 0.0f ? -0.5f : 0.5f) * h,
                        bakedDegrees * std::numbers::pi_v<float> / 180.0f);
        if (layer.paint) {
            layer.paint(canvas);
        }
        Entry entry;
        // Tinted layers are painted in greys: they keep half the bytes.
        entry.image = canvas.Bake(halo, kind.glowGain, !layer.keepWhite);
        // The canvas leaves room for the widest halo; most layers need less.
        entry.image.Crop();
        if (large) {
            // Drawn turned: the border spares the turned blit its edge checks.
            entry.image.MakeBordered();
        }
        // Counted after cropping and bordering, so that EndFrame subtracts the same amount it
        // added.
        m_Bytes += entry.image.Bytes();
        ++m_Builds;
        it = m_Entries.emplace(key, std::move(entry)).first;
    }
    it->second.lastFrame = m_Frame;
    // The map's nodes do not move when it grows, so the pointer holds until EndFrame or Clear
    // erases the entry.
    return {&it->second.image, extra};
}

// Evicts oldest first and stops at 80% of the budget, which leaves room for new bakes before the
// next sweep. Entries stamped this frame are not candidates, so a heavy frame can stay over
// budget.
void SpriteCache::EndFrame() {
    if (m_Bytes > m_Budget) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;
        byAge.reserve(m_Entries.size());
        for (const auto& [key, entry] : m_Entries) {
            if (entry.lastFrame != m_Frame) {
                byAge.emplace_back(entry.lastFrame, key);
            }
        }
        std::sort(byAge.begin(), byAge.end());
        const std::size_t target = m_Budget / 10 * 8;
        for (const auto& [age, key] : byAge) {
            if (m_Bytes <= target) {
                break;
            }
            auto it = m_Entries.find(key);
            m_Bytes -= it->second.image.Bytes();
            m_Entries.erase(it);
        }
    }
    ++m_Frame;
    m_FrameBuilds = 0;
}

// Invalidates all pointers handed out by Get.
void SpriteCache::Clear() {
    m_Entries.clear();
    m_Bytes = 0;
}

}  // namespace engine
