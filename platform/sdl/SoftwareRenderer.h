#pragma once

#include "platform/math/Vector2.h"
#include "platform/sdl/Backdrop.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/Raster.h"
#include "platform/sdl/RenderSettings.h"
#include "platform/sdl/Rgba.h"
#include "platform/sdl/SceneDrawList.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextRenderer.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Graphic;
class Image;
class Text;
class VideoPlayer;
struct Rect;

/// What the last frame drew.
struct RenderStats {
    int sprites = 0;
    int particles = 0;
    int trails = 0;
    int graphics = 0;
    int texts = 0;
    std::size_t spriteCacheBytes = 0;
    std::size_t spriteCacheCount = 0;
    std::size_t backdropBytes = 0;
    std::uint64_t blitPixels = 0;  ///< picture pixels blended
};

/// Draws the active scene into a logical-screen-sized RGBA buffer in memory, with no display
/// (headless screenshots, the benchmark, and the window, which only uploads the result).
/// Order: the stage backdrop, then sprites, trails and particles by sortingOrder (creation
/// order within one order), then the interface canvases bottom first. The look is neon on
/// dark: every sprite name has its own shape and colour, baked once with its halo.
class SoftwareRenderer {
public:
    SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    /// Draws a whole frame of the scene (the backdrop only when scene is null).
    void Render(Scene* scene, const RenderSettings& settings = {});

    PixelBuffer& Buffer() {
        m_Raster.Flush();
        return m_Buffer;
    }
    const PixelBuffer& Buffer() const { return m_Buffer; }
    Raster& Draw() { return m_Raster; }
    TextRenderer& Texts() { return m_Text; }
    SpriteCache& Sprites() { return m_Cache; }
    const RenderStats& Stats() const { return m_Stats; }

    /// Screen pixels (origin bottom left) to buffer pixels (origin top left).
    Vector2 ToBuffer(Vector2 screen) const;
    /// World units to pixels through the main camera (100 without one).
    static float PixelsPerUnit();

    /// A sprite by name at a screen point, sizePx across, turned by degrees.
    void DrawSprite(std::string_view name, Rgba tint, Vector2 screenPos, Vector2 sizePx,
                    float degrees);
    /// Text laid out in a screen rect (origin bottom left), anchored like a UI label.
    void DrawLabel(std::string_view text, const Rect& screenRect, int fontSize, Rgba colour,
                   int anchor, bool bold);
    /// Lines of text in a dark box at the top left, over everything (the frame counter).
    void DrawOverlay(const std::vector<std::string>& lines);

private:
    int KindOf(std::string_view name);
    void DrawSpriteRenderer(const SpriteRenderer& s);
    void DrawTrail(const TrailRenderer& t);
    void DrawParticles(const ParticleSystem& p);
    void DrawInterface(Scene& scene);
    void DrawImage(const Image& image, const Rect& r, float alpha);
    void DrawText(const Text& text, const Rect& r, float alpha);
    void DrawVideo(const VideoPlayer& video, const Rect& r, float alpha);
    void DrawButtonPlate(float x0, float y0, float x1, float y1, Rgba c, bool pressed, bool enabled,
                         bool flash);
    /// A plate's outline shapes, recorded for this place and clip (a plate seldom moves, and
    /// its thick rounded outline is costly to scan every frame).
    struct PlateShapes {
        float x0, y0, x1, y1;
        Raster::CoverageRecord glow, body, rim;
    };
    const PlateShapes& Plate(float x0, float y0, float x1, float y1);
    void DrawGuiItems();
    void DrawArt(int kind, Rgba tint, Vector2 bufferPos, float w, float h, float degrees);

    PixelBuffer m_Buffer;
    Raster m_Raster;
    Backdrop m_Backdrop;
    SpriteCache m_Cache;
    TextRenderer m_Text;
    RenderStats m_Stats;
    SceneDrawList m_DrawList;
    std::uint64_t m_LastScene = 0;
    std::vector<Graphic*> m_Graphics;
    std::vector<Vector2> m_Ribbon;
    /// A trail's points on screen with their half widths and colours, and their normals.
    struct TrailVertex {
        Vector2 p;
        float halfWidth;
        Rgba c;
    };
    std::vector<TrailVertex> m_TrailVerts;
    std::vector<Vector2> m_TrailNormals;
    std::vector<PlateShapes> m_Plates;
    std::unordered_map<std::string, int> m_Kinds;
    ScanConverter m_Scan;
};

}  // namespace engine
