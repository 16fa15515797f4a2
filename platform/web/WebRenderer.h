#pragma once

#include "platform/math/Vector2.h"
#include "platform/sdl/Backdrop.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PremulImage.h"
#include "platform/sdl/RenderSettings.h"
#include "platform/sdl/Rgba.h"
#include "platform/sdl/SceneDrawList.h"
#include "platform/sdl/SpriteCache.h"

#include <cstdint>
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

/// What the last frame sent to the GPU.
struct WebRenderStats {
    int sprites = 0;
    int particles = 0;
    int trails = 0;
    int graphics = 0;
    int vertices = 0;
    int batches = 0;
    int textures = 0;
};

/// Draws the scene on the browser's GPU (WebGL) from the desktop's own art: the shared art
/// code bakes each sprite once into a premultiplied picture, which goes up as a texture; every
/// frame is then one vertex list of textured, tinted triangles, cut into batches by texture
/// and clip. Premultiplied blending (one, one minus source alpha) gives both painting and
/// adding light, as on the desktop. Text is set by the page's canvas and drawn the same way.
/// Coordinates are logical screen pixels, origin top left, y down.
class WebRenderer {
public:
    WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    /// The drawing area in device pixels and where the logical screen sits in it.
    void SetViewport(int width, int height, const Letterbox& box);
    /// Builds the frame and hands it to the page.
    void Render(Scene* scene, const RenderSettings& settings = {});

    const WebRenderStats& Stats() const { return m_Stats; }

    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Batch {
        std::int32_t texture;
        std::int32_t first;
        std::int32_t count;
        std::int32_t clip[4];  ///< x0, y0, x1, y1 in logical pixels; x0 < 0 for none
    };

private:
    struct ClipRect {
        int x0 = -1, y0 = 0, x1 = 0, y1 = 0;
    };

    int KindOf(std::string_view name);
    int TextureOf(const PremulImage& image);
    void Use(int texture);
    void Push(Vector2 p, Vector2 uv, Rgba premul);
    /// A solid convex polygon (fan from the first point).
    void FillConvex(const std::vector<Vector2>& pts, Rgba c, bool add);
    void FillRect(float x0, float y0, float x1, float y1, Rgba c, bool add = false);
    void FillRectGradient(float x0, float y0, float x1, float y1, Rgba top, Rgba bottom);
    /// A band of `width` along a closed rounded rectangle.
    void RoundedBand(float x0, float y0, float x1, float y1, float radius, float width, Rgba c,
                     bool add);
    void Picture(const PremulImage& img, int texture, Vector2 at, float radians, float scale,
                 Rgba tint);

    void DrawArt(int kind, Rgba tint, Vector2 at, float w, float h, float degrees);
    void DrawSpriteRenderer(const SpriteRenderer& s);
    void DrawTrail(const TrailRenderer& t);
    void DrawParticles(const ParticleSystem& p);
    void DrawInterface(Scene& scene);
    void DrawImage(const Image& image, const Rect& r, float alpha);
    void DrawRadialArt(int kind, Rgba tint, Rgba keepWhiteTint, Vector2 centre, float w, float h,
                       float amount, bool clockwise);
    void DrawVideo(const VideoPlayer& video, const Rect& r, float alpha);
    void DrawButtonPlate(float x0, float y0, float x1, float y1, Rgba c, bool pressed, bool enabled,
                         bool flash);
    void DrawLabel(std::string_view text, const Rect& screenRect, int fontSize, Rgba colour,
                   int anchor, bool bold);
    void DrawGuiItems();
    void DrawBackdrop(int stage);

    SpriteCache m_Cache;
    Backdrop m_Backdrop;
    std::unordered_map<const PremulImage*, int> m_Textures;
    std::unordered_map<int, int> m_BackdropTextures;
    std::unordered_map<std::string, int> m_Kinds;
    std::vector<Vertex> m_Vertices;
    std::vector<Batch> m_Batches;
    SceneDrawList m_DrawList;
    std::vector<Graphic*> m_Graphics;
    ClipRect m_Clip;
    int m_NextTexture = 1;
    WebRenderStats m_Stats;
};

}  // namespace engine
