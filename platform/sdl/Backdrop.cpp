#include "platform/sdl/Backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {
namespace {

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
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

int PaletteOf(int stage) {
    return ((stage % kPaletteCount) + kPaletteCount) % kPaletteCount;
}

}  // namespace

Rgba Backdrop::StageTint(int stageIndex) {
    return kPalettes[PaletteOf(stageIndex)].grid;
}

const std::vector<std::uint32_t>& Backdrop::Base(int palette, int width, int height) {
    if (width != m_BaseWidth || height != m_BaseHeight) {
        m_Bases.clear();
        m_Stars.clear();
        m_BaseWidth = width;
        m_BaseHeight = height;
    }
    auto it = m_Bases.find(palette);
    if (it != m_Bases.end()) {
        return it->second;
    }
    const Palette& p = kPalettes[palette];
    std::vector<std::uint32_t> img(static_cast<std::size_t>(width) * height);
    struct Blob {
        float x, y, r;
        Rgba c;
    };
    const Blob blobs[] = {
        {0.22f * width, 0.28f * height, 0.55f * width, p.nebulaA.WithAlpha(0.16f)},
        {0.85f * width, 0.62f * height, 0.6f * width, p.nebulaB.WithAlpha(0.14f)},
        {0.4f * width, 0.9f * height, 0.45f * width, p.nebulaA.WithAlpha(0.1f)},
    };
    for (int y = 0; y < height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        const Rgba row = Mix(p.top, p.bottom, t);
        for (int x = 0; x < width; ++x) {
            float r = row.r, g = row.g, b = row.b;
            for (const Blob& bl : blobs) {
                const float dx = (static_cast<float>(x) - bl.x) / bl.r;
                const float dy = (static_cast<float>(y) - bl.y) / bl.r;
                const float k = std::exp(-2.2f * (dx * dx + dy * dy)) * bl.c.a;
                r += bl.c.r * k;
                g += bl.c.g * k;
                b += bl.c.b * k;
            }
            // A soft vignette keeps the eye on the arena.
            const float vx = static_cast<float>(x) / width - 0.5f;
            const float vy = static_cast<float>(y) / height - 0.5f;
            const float v = 1.0f - 0.55f * (vx * vx + vy * vy);
            img[static_cast<std::size_t>(y) * width + x] =
                PixelBuffer::Pack(ToByte(r * v), ToByte(g * v), ToByte(b * v));
        }
    }
    // The grid's columns never move, so they are part of the baked picture.
    {
        PixelBuffer tmp(width, height);
        std::memcpy(tmp.Data(), img.data(), img.size() * sizeof(std::uint32_t));
        Raster r(tmp);
        const float cx = static_cast<float>(width) * 0.5f;
        for (float x = cx - kGridSpacing * 4.0f; x <= static_cast<float>(width) + 1.0f;
             x += kGridSpacing) {
            r.FillRect(x - 1.0f, 0.0f, x + 1.0f, static_cast<float>(height),
                       p.grid.WithAlpha(0.10f), BlendMode::Add);
        }
        std::memcpy(img.data(), tmp.Data(), img.size() * sizeof(std::uint32_t));
    }
    if (m_Stars.empty()) {
        Lcg rng{0x5EED1234u};
        for (int i = 0; i < 140; ++i) {
            Star s;
            s.x = rng.Next() * width;
            s.y = rng.Next() * height;
            s.radius = 0.8f + rng.Next() * rng.Next() * 2.4f;
            s.phase = rng.Next() * 6.2832f;
            s.rate = 0.6f + rng.Next() * 2.0f;
            s.brightness = 0.35f + 0.65f * rng.Next();
            m_Stars.push_back(s);
        }
    }
    return m_Bases.emplace(palette, std::move(img)).first->second;
}

void Backdrop::Draw(Raster& raster, int stageIndex, double seconds, bool animate) {
    PixelBuffer& buf = raster.Target();
    const int w = buf.Width();
    const int h = buf.Height();
    const int palette = PaletteOf(stageIndex);
    const auto& base = Base(palette, w, h);
    std::memcpy(buf.Data(), base.data(), base.size() * sizeof(std::uint32_t));

    const Palette& p = kPalettes[palette];
    const double t = animate ? seconds : 0.0;
    const float scroll = static_cast<float>(std::fmod(t * kScrollPxPerSecond, kGridSpacing));
    const Rgba line = p.grid.WithAlpha(0.10f);
    const Rgba major = p.grid.WithAlpha(0.2f);
    // Horizontal lines drift down the screen; every fourth is brighter.
    const int rows = static_cast<int>(static_cast<float>(h) / kGridSpacing) + 2;
    const int phase = static_cast<int>(std::floor(t * kScrollPxPerSecond / kGridSpacing));
    for (int i = -1; i < rows; ++i) {
        const float y = static_cast<float>(i) * kGridSpacing + scroll;
        const bool strong = ((i - phase) % 4 + 4) % 4 == 0;
        raster.FillRect(0.0f, y - 1.0f, static_cast<float>(w), y + 1.0f, strong ? major : line,
                        BlendMode::Add);
    }
    for (const Star& s : m_Stars) {
        const float tw =
            animate ? 0.6f + 0.4f * std::sin(static_cast<float>(t) * s.rate + s.phase) : 0.8f;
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
