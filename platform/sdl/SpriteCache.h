#pragma once

#include "platform/sdl/PremulImage.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

/// A cached picture and how to finish drawing it.
struct SpriteImageRef {
    const PremulImage* image = nullptr;
    /// Turn still to apply when blitting (pictures too big to keep turned copies of).
    float extraRadians = 0.0f;
};

/// Baked sprite pictures (art, halo and all) by kind, layer, size and turn. Sizes snap to
/// 5% steps and turns to steps of about four pixels at the rim (24 per turn at most), so a sprite
/// that turns or grows smoothly bakes each step once; pictures beyond kLargeSide are kept upright
/// and turned while blitting. Least recently used pictures go once the budget is passed.
class SpriteCache {
public:
    explicit SpriteCache(std::size_t byteBudget = std::size_t{24} << 20);

    /// The picture of a kind's layer at widthPx x heightPx (negative mirrors), turned by
    /// degrees (counter-clockwise).
    SpriteImageRef Get(int kind, int layer, float widthPx, float heightPx, float degrees);
    /// Ends a frame: evicts down to the budget, keeping what this frame used.
    void EndFrame();
    void Clear();

    std::size_t Bytes() const { return m_Bytes; }
    std::size_t Count() const { return m_Entries.size(); }
    /// Pictures baked since the start (a steady scene stops adding to it).
    std::uint64_t Builds() const { return m_Builds; }

    static constexpr int kLargeSide = 320;

private:
    struct Entry {
        PremulImage image;
        std::uint64_t lastFrame = 0;
    };

    std::unordered_map<std::uint64_t, Entry> m_Entries;
    std::size_t m_Budget;
    std::size_t m_Bytes = 0;
    std::uint64_t m_Frame = 1;
    std::uint64_t m_Builds = 0;
    int m_FrameBuilds = 0;
};

}  // namespace engine
