/*
 * Builds each frame as one flat list of triangles and hands it to the page in a single call.
 * Render clears the shared vertex, batch and clip state, then paints back to front: backdrop,
 * scene objects, interface graphics and finally GUI items. The drawing methods go through Use,
 * which picks a batch for a texture and the current m_Clip, and then Push, which appends to that
 * batch, so the clip has to be set before Use and Use has to come before Push. Flat shapes use
 * texture 0, baked art and backdrops take ids from m_NextTexture, and labels use the id the page
 * returns.
 */
#include "platform/web/WebRenderer.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/Raster.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/video/VideoPlayer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// clang-format off
EM_JS(void, dfjs_gl_viewport, (int w, int h, float bx, float by, float bw, float bh), {
    Dashfall.glViewport(w, h, bx, by, bw, bh);
});
EM_JS(void, dfjs_gl_texture, (int id, int w, int h, const void* pixels, int grey), {
    Dashfall.glTexture(id, w, h, pixels, grey);
});
EM_JS(int, dfjs_text, (const char* text, int size, int bold, int wrap, int align, int glow, float* metrics), {
    return Dashfall.textTexture(UTF8ToString(text), size, bold, wrap, align, glow, metrics);
});
// The page gets bare addresses, so the memory layout of Vertex (eight floats) and Batch (seven
// 32-bit integers) is part of this call's contract and has to change on both sides together.
EM_JS(void, dfjs_gl_frame, (const void* vertices, int vertexCount, const void* batches, int batchCount), {
    Dashfall.glFrame(vertices, vertexCount, batches, batchCount);
});
// clang-format on

namespace engine {
namespace {

constexpr float kPiF = std::numbers::pi_v<float>;

Rgba ToRgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Callers take white to mean that no tint was chosen and put the art kind's own colour in its
// place.
bool IsWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

/// The colour as the GPU blends it: premultiplied, alpha zero when it only adds light.
Rgba Premul(Rgba c, bool add = false) {
    // Half-transparent {1, 0.5, 0, 0.5} becomes {0.5, 0.25, 0, 0.5}, or the same with alpha 0 when
    // it adds light.
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    return {std::clamp(c.r, 0.0f, 1.0f) * a, std::clamp(c.g, 0.0f, 1.0f) * a,
            std::clamp(c.b, 0.0f, 1.0f) * a, add ? 0.0f : a};
}

// Walks the outline clockwise on screen from the top of the top right corner, seven points per
// corner at 15 degree steps. The count is 28 even when the radius is zero and points coincide,
// which lets RoundedBand pair two outlines by index. The radius is held to half the shorter side
// so that corners don't overlap.
std::vector<Vector2> RoundedRect(float x0, float y0, float x1, float y1, float r) {
    r = std::max(0.0f, std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f}));
    std::vector<Vector2> pts;
    const Vector2 centres[4] = {
        {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= 6; ++i) {
            const float a =
                (-90.0f + 90.0f * static_cast<float>(corner) + 15.0f * static_cast<float>(i)) *
                kPiF / 180.0f;
            pts.push_back(
                {centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
    return pts;
}

/// Sprites are baked at sizes a half octave apart and scaled on the GPU, so a growing or
/// shrinking sprite (particles, pulses) reuses a few pictures instead of baking each size.
float BakeScale(float w, float h) {
    // A 100 by 40 sprite has side 100, whose log2 of 6.64 rounds to 6.5, so it is baked about 90.5
    // wide and the factor is 0.905. Both axes share the factor, which keeps the proportions. The
    // absolute values matter because flipped sprites arrive with negative sizes.
    const float side = std::max(std::abs(w), std::abs(h));
    // Keeps zero away from the logarithm and the division below.
    if (side < 1.0f) {
        return 1.0f;
    }
    const float step = std::round(std::log2(side) * 2.0f) * 0.5f;
    return std::exp2(step) / side;
}

float PixelsPerUnit() {
    if (const Camera* cam = Camera::Main()) {
        const float upp = cam->UnitsPerPixel();
        if (upp > 1e-6f) {
            return 1.0f / upp;
        }
    }
    // Without a usable camera, 19.2 world units span the screen's height.
    return static_cast<float>(Screen::kHeight) / (2.0f * 9.6f);
}

Vector2 ToBuffer(Vector3 screen) {
    return {screen.x, static_cast<float>(Screen::kHeight) - screen.y};
}

}  // namespace

// Pictures are never evicted: each one lives on as a texture.
WebRenderer::WebRenderer() : m_Cache(std::numeric_limits<std::size_t>::max() / 2) {}

void WebRenderer::SetViewport(int width, int height, const Letterbox& box) {
    dfjs_gl_viewport(width, height, box.x, box.y, box.width, box.height);
}

// Remembers the result of SpriteArt::Find per name, so a name is looked up once in the renderer's
// life.
int WebRenderer::KindOf(std::string_view name) {
    auto it = m_Kinds.find(std::string(name));
    if (it == m_Kinds.end()) {
        it = m_Kinds.emplace(std::string(name), SpriteArt::Find(name)).first;
    }
    return it->second;
}

// Uploads a picture the first time it is seen. The key is the picture's address, not its contents,
// so a picture has to stay in place and unchanged: if it were freed and another took its address,
// the old texture would be drawn.
int WebRenderer::TextureOf(const PremulImage& image) {
    const auto it = m_Textures.find(&image);
    if (it != m_Textures.end()) {
        return it->second;
    }
    // The counter is shared with the backdrops and starts at 1, which leaves 0 for flat shapes.
    const int id = m_NextTexture++;
    if (image.grey) {
        dfjs_gl_texture(id, image.width, image.height, image.greyPixels.data(), 1);
    } else {
        dfjs_gl_texture(id, image.width, image.height, image.pixels.data(), 0);
    }
    m_Textures.emplace(&image, id);
    return id;
}

// Keeps the last batch open while texture and clip stay the same, and otherwise starts one at the
// current end of the vertex list. Only the last batch is compared, because joining an earlier one
// would change the painting order: flat, label, flat makes three batches.
void WebRenderer::Use(int texture) {
    const bool sameClip = !m_Batches.empty() && m_Batches.back().clip[0] == m_Clip.x0 &&
                          m_Batches.back().clip[1] == m_Clip.y0 &&
                          m_Batches.back().clip[2] == m_Clip.x1 &&
                          m_Batches.back().clip[3] == m_Clip.y1;
    if (!m_Batches.empty() && m_Batches.back().texture == texture && sameClip) {
        return;
    }
    m_Batches.push_back({texture,
                         static_cast<std::int32_t>(m_Vertices.size()),
                         0,
                         {m_Clip.x0, m_Clip.y0, m_Clip.x1, m_Clip.y1}});
}

// Needs a Use call earlier in the frame, since it counts the vertex into the last batch. The
// colour has to be premultiplied already, and vertices have to come in threes to form triangles.
void WebRenderer::Push(Vector2 p, Vector2 uv, Rgba c) {
    m_Vertices.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
    ++m_Batches.back().count;
}

void WebRenderer::FillConvex(const std::vector<Vector2>& pts, Rgba c, bool add) {
    if (pts.size() < 3) {
        return;
    }
    Use(0);
    const Rgba p = Premul(c, add);
    // A polygon of n points gives n - 2 triangles, so a rounded rectangle's 28 points become 26.
    // The fixed texture coordinate makes the whole shape sample one spot of texture 0.
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        Push(pts[0], {0.5f, 0.5f}, p);
        Push(pts[i], {0.5f, 0.5f}, p);
        Push(pts[i + 1], {0.5f, 0.5f}, p);
    }
}

void WebRenderer::FillRect(float x0, float y0, float x1, float y1, Rgba c, bool add) {
    FillConvex({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, add);
}

void WebRenderer::FillRectGradient(float x0, float y0, float x1, float y1, Rgba top, Rgba bottom) {
    Use(0);
    const Rgba t = Premul(top);
    const Rgba b = Premul(bottom);
    const Vector2 uv{0.5f, 0.5f};
    Push({x0, y0}, uv, t);
    Push({x1, y0}, uv, t);
    Push({x1, y1}, uv, b);
    Push({x0, y0}, uv, t);
    Push({x1, y1}, uv, b);
    Push({x0, y1}, uv, b);
}

// The band is centred on the given outline, half its width on either side: radius 28 and width 14
// give an outer radius of 35 and an inner one of 21. Points with the same index on both outlines
// face each other and form the quads.
void WebRenderer::RoundedBand(float x0, float y0, float x1, float y1, float radius, float width,
                              Rgba c, bool add) {
    const float h = width * 0.5f;
    const auto outer = RoundedRect(x0 - h, y0 - h, x1 + h, y1 + h, radius + h);
    const auto inner = RoundedRect(x0 + h, y0 + h, x1 - h, y1 - h, std::max(0.0f, radius - h));
    Use(0);
    const Rgba p = Premul(c, add);
    const Vector2 uv{0.5f, 0.5f};
    const std::size_t n = std::min(outer.size(), inner.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The wrap joins the last point to the first and closes the ring.
        const std::size_t j = (i + 1) % n;
        Push(outer[i], uv, p);
        Push(outer[j], uv, p);
        Push(inner[j], uv, p);
        Push(outer[i], uv, p);
        Push(inner[j], uv, p);
        Push(inner[i], uv, p);
    }
}

// Places the picture so that its pivot lands on `at`, turned counter-clockwise on screen by
// `radians`. `scale` goes from picture pixels to screen pixels, and the tint has to be
// premultiplied. With a quarter turn and scale 1, a point 10 pixels right of the pivot ends up 10
// pixels above `at`.
void WebRenderer::Picture(const PremulImage& img, int texture, Vector2 at, float radians,
                          float scale, Rgba tint) {
    Use(texture);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Counter-clockwise on screen (y up) is clockwise in these y-down coordinates.
    auto corner = [&](float u, float v) {
        const float dx = (u - img.pivotX) * scale;
        const float dy = (v - img.pivotY) * scale;
        return Vector2{at.x + dx * c + dy * s, at.y - dx * s + dy * c};
    };
    const auto w = static_cast<float>(img.width);
    const auto h = static_cast<float>(img.height);
    const Vector2 p00 = corner(0, 0);
    const Vector2 p10 = corner(w, 0);
    const Vector2 p11 = corner(w, h);
    const Vector2 p01 = corner(0, h);
    Push(p00, {0, 0}, tint);
    Push(p10, {1, 0}, tint);
    Push(p11, {1, 1}, tint);
    Push(p00, {0, 0}, tint);
    Push(p11, {1, 1}, tint);
    Push(p01, {0, 1}, tint);
}

// Paints the layers in index order, each baked at the rounded size and drawn at 1 / bake to get
// back to the wanted one. The tint is not premultiplied yet; that happens per layer.
void WebRenderer::DrawArt(int kindId, Rgba tint, Vector2 at, float w, float h, float degrees) {
    const SpriteArtKind& kind = SpriteArt::Kind(kindId);
    const float gameTime = Time::GameTime();
    const float bake = BakeScale(w, h);
    for (int l = 0; l < kind.layerCount; ++l) {
        const SpriteArtLayer& layer = kind.layers[l];
        // The spin is wrapped to less than a turn: 90 degrees a second for 10 seconds is 900,
        // drawn as 180.
        const float angle = degrees + std::fmod(layer.spinDegreesPerSecond * gameTime, 360.0f);
        const SpriteImageRef ref = m_Cache.Get(kindId, l, w * bake, h * bake, 0.0f);
        if (!ref.image || ref.image->Empty()) {
            continue;
        }
        // A keepWhite layer ignores the tint's colour but still takes its alpha, so it fades along
        // with the other layers.
        const Rgba t = Premul(layer.keepWhite ? Rgba{1, 1, 1, tint.a} : tint);
        Picture(*ref.image, TextureOf(*ref.image), at, angle * kPiF / 180.0f, 1.0f / bake, t);
    }
}

void WebRenderer::DrawBackdrop(int stage) {
    // One still picture per stage, drawn by the desktop's own backdrop code.
    const int palette = ((stage % 8) + 8) % 8;
    // Stages eight apart share a texture and negative ones wrap upward (-1 gives 7), so at most
    // eight backdrops are ever painted and uploaded.
    auto it = m_BackdropTextures.find(palette);
    if (it == m_BackdropTextures.end()) {
        PixelBuffer buffer(Screen::kWidth, Screen::kHeight);
        Raster raster(buffer);
        m_Backdrop.Draw(raster, stage, 0.0, false);
        const int id = m_NextTexture++;
        // The buffer is gone at the end of this block, so the page has to take the pixels during
        // this call.
        dfjs_gl_texture(id, buffer.Width(), buffer.Height(), buffer.Bytes(), 0);
        it = m_BackdropTextures.emplace(palette, id).first;
    }
    Use(it->second);
    const auto w = static_cast<float>(Screen::kWidth);
    const auto h = static_cast<float>(Screen::kHeight);
    const Rgba white{1, 1, 1, 1};
    Push({0, 0}, {0, 0}, white);
    Push({w, 0}, {1, 0}, white);
    Push({w, h}, {1, 1}, white);
    Push({0, 0}, {0, 0}, white);
    Push({w, h}, {1, 1}, white);
    Push({0, h}, {0, 1}, white);
}

// Without a scene, the backdrop and the GUI items are still drawn. Nothing carries over from the
// last frame except the caches and textures.
void WebRenderer::Render(Scene* scene, const RenderSettings& settings) {
    m_Stats = WebRenderStats{};
    m_Vertices.clear();
    m_Batches.clear();
    // The default clip has x0 = -1, which stands for no clipping.
    m_Clip = {};
    DrawBackdrop(settings.backgroundIndex);
    if (scene) {
        m_DrawList.Gather(*scene);
        m_DrawList.Visit([this](const SpriteRenderer& s) { DrawSpriteRenderer(s); },
                         [this](const TrailRenderer& t) { DrawTrail(t); },
                         [this](const ParticleSystem& p) { DrawParticles(p); });
        DrawInterface(*scene);
    }
    DrawGuiItems();
    m_Stats.vertices = static_cast<int>(m_Vertices.size());
    m_Stats.batches = static_cast<int>(m_Batches.size());
    // Ids start at 1, so this counts the baked and backdrop textures made so far; label textures
    // are not included.
    m_Stats.textures = m_NextTexture - 1;
    // Has to follow the last Push, because a growing vector may move its storage and leave these
    // addresses stale.
    dfjs_gl_frame(m_Vertices.data(), static_cast<int>(m_Vertices.size()), m_Batches.data(),
                  static_cast<int>(m_Batches.size()));
}

void WebRenderer::DrawSpriteRenderer(const SpriteRenderer& s) {
    if (s.color.a <= 0.002f) {
        return;
    }
    const GameObject& o = s.gameObject();
    const Vector2 at = ToBuffer(Camera::WorldToScreen(o.Position()));
    const float ppu = PixelsPerUnit();
    const Vector3 scale = o.LossyScale();
    // World size becomes screen pixels here, and a flip is carried as a negative size.
    const float w = s.size.x * scale.x * ppu * (s.flipX ? -1.0f : 1.0f);
    const float h = s.size.y * scale.y * ppu * (s.flipY ? -1.0f : 1.0f);
    // The longer side serves as the margin around the screen. It is more than half the diagonal,
    // so a sprite centred on its position isn't dropped while a turned corner still shows: at 128
    // pixels it is kept at x = -128 and dropped at -129. A reach that isn't finite must not get to
    // BakeScale.
    const float reach = std::max(std::abs(w), std::abs(h));
    if (reach < 0.5f || !std::isfinite(reach) || at.x < -reach || at.y < -reach ||
        at.x > static_cast<float>(Screen::kWidth) + reach ||
        at.y > static_cast<float>(Screen::kHeight) + reach) {
        return;
    }
    const int kind = KindOf(s.sprite);
    const Rgba tint =
        IsWhite(s.color) ? SpriteArt::Kind(kind).colour.WithAlpha(s.color.a) : ToRgba(s.color);
    DrawArt(kind, tint, at, w, h, o.Rotation().ZAngle());
    ++m_Stats.sprites;
}

// Draws the trail as a ribbon: collects screen points from the head back to the tail, finds a
// sideways direction at each, then joins neighbours with quads.
void WebRenderer::DrawTrail(const TrailRenderer& t) {
    const std::size_t n = t.PointCount();
    if (n == 0) {
        return;
    }
    const float ppu = PixelsPerUnit();
    struct V {
        Vector2 p;
        float halfWidth;
        Rgba c;
    };
    std::vector<V> verts;
    verts.reserve(n + 1);
    auto push = [&](Vector3 world, float u) {
        const Vector2 p = ToBuffer(Camera::WorldToScreen(world));
        // Drops a point less than half a pixel (0.25 squared) from the last one kept, as such a
        // short step gives no reliable direction.
        if (!verts.empty() && (verts.back().p - p).SqrMagnitude() < 0.25f) {
            return;
        }
        verts.push_back({p, 0.5f * t.WidthAt(u) * ppu, ToRgba(t.ColorAt(u))});
    };
    push(t.HeadPosition(), 0.0f);
    // The floor keeps a trail with zero time from dividing by zero.
    const float life = t.time > 1e-4f ? t.time : 1e-4f;
    // Runs from the last stored point to the first; testing before the decrement lets the unsigned
    // index stop at zero.
    for (std::size_t i = n; i-- > 0;) {
        push(t.Point(i).position, std::clamp(t.PointAge(i) / life, 0.0f, 1.0f));
    }
    // A trail whose points all fall together on screen has no length to draw.
    if (verts.size() < 2) {
        return;
    }
    std::vector<Vector2> normals(verts.size());
    // Each direction runs from the previous point to the next, or along the one segment at either
    // end, and is turned a quarter: (3, 4) gives (-0.8, 0.6). Adjoining quads share the normal at
    // their common point, so the ribbon has no gaps at bends. If both neighbours coincide, a fixed
    // vertical is used.
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vector2 a = verts[i > 0 ? i - 1 : i].p;
        const Vector2 b = verts[i + 1 < verts.size() ? i + 1 : i].p;
        const Vector2 d = b - a;
        const float len = d.Magnitude();
        normals[i] = len > 1e-4f ? Vector2{-d.y / len, d.x / len} : Vector2{0.0f, 1.0f};
    }
    Use(0);
    const Vector2 uv{0.5f, 0.5f};
    // A wide faint glow, then the bright core; both add light, as on the desktop.
    for (int pass = 0; pass < 2; ++pass) {
        const float widen = pass == 0 ? 1.9f : 1.0f;
        const float gain = pass == 0 ? 0.25f : 0.9f;
        for (std::size_t i = 0; i + 1 < verts.size(); ++i) {
            const V& a = verts[i];
            const V& b = verts[i + 1];
            // A tail that narrows to nothing still keeps a width of 0.7 pixels.
            const float wa = std::max(a.halfWidth * widen, 0.35f);
            const float wb = std::max(b.halfWidth * widen, 0.35f);
            const Rgba ca = Premul(a.c.WithAlpha(a.c.a * gain), true);
            const Rgba cb = Premul(b.c.WithAlpha(b.c.a * gain), true);
            const Vector2 a0 = a.p + normals[i] * wa;
            const Vector2 a1 = a.p - normals[i] * wa;
            const Vector2 b0 = b.p + normals[i + 1] * wb;
            const Vector2 b1 = b.p - normals[i + 1] * wb;
            Push(a0, uv, ca);
            Push(b0, uv, cb);
            Push(b1, uv, cb);
            Push(a0, uv, ca);
            Push(b1, uv, cb);
            Push(a1, uv, ca);
        }
    }
    ++m_Stats.trails;
}

// The art kind and pixel scale are looked up once for the whole system. Unlike sprites, particles
// use their colour as given, so white stays white.
void WebRenderer::DrawParticles(const ParticleSystem& ps) {
    const int count = ps.ParticleCount();
    const int kind = KindOf(ps.sprite);
    const float ppu = PixelsPerUnit();
    const auto w = static_cast<float>(Screen::kWidth);
    const auto h = static_cast<float>(Screen::kHeight);
    for (int i = 0; i < count; ++i) {
        const Particle& p = ps.GetParticle(i);
        if (p.color.a <= 0.004f) {
            continue;
        }
        const float size = p.size * ppu;
        if (size < 0.5f || !std::isfinite(size)) {
            continue;
        }
        const Vector2 at = ToBuffer(Camera::WorldToScreen(ps.WorldPosition(i)));
        // The full size is the margin, twice what a centred square needs.
        if (at.x < -size || at.y < -size || at.x > w + size || at.y > h + size) {
            continue;
        }
        DrawArt(kind, ToRgba(p.color), at, size, size, 0.0f);
        ++m_Stats.particles;
    }
}

// Graphics are painted in the order gathered, so later ones cover earlier ones. Those with no area
// or almost no group alpha are skipped before their type is checked.
void WebRenderer::DrawInterface(Scene& scene) {
    Canvas::GatherDrawOrder(scene, m_Graphics);
    for (const Graphic* g : m_Graphics) {
        const Rect r = g->ScreenRect();
        if (r.width <= 0.0f || r.height <= 0.0f) {
            continue;
        }
        const float alpha = CanvasGroup::EffectiveAlpha(g->gameObject());
        if (alpha <= 0.002f) {
            continue;
        }
        if (const auto* img = dynamic_cast<const Image*>(g)) {
            DrawImage(*img, r, alpha);
        } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
            Rgba c = ToRgba(txt->color);
            c.a *= alpha;
            if (c.a > 0.002f && !txt->text.empty()) {
                DrawLabel(txt->text, r, txt->fontSize, c, static_cast<int>(txt->alignment),
                          txt->bold);
            }
        }
        // Also counts graphics that passed the checks above but drew nothing, such as an empty
        // text.
        ++m_Stats.graphics;
    }
}

void WebRenderer::DrawButtonPlate(float x0, float y0, float x1, float y1, Rgba c, bool pressed,
                                  bool enabled, bool flash) {
    // A 200 by 60 plate gets radius 18; from a shorter side of about 94 pixels the limit of 28
    // applies.
    const float radius = std::min(28.0f, std::min(x1 - x0, y1 - y0) * 0.3f);
    if (!enabled) {
        c = Mix(c, Rgba{0.45f, 0.45f, 0.5f, c.a}, 0.7f).WithAlpha(c.a * 0.6f);
    }
    const Rgba fill = c.Scaled(pressed ? 0.55f : 0.28f).WithAlpha(c.a * 0.92f);
    // The order matters: the faint glow goes down first, the body covers its inner half, and the
    // rim and the flash lie on top.
    RoundedBand(x0, y0, x1, y1, radius, 14.0f, c.WithAlpha(c.a * 0.16f), true);
    FillConvex(RoundedRect(x0, y0, x1, y1, radius), fill, false);
    RoundedBand(x0, y0, x1, y1, radius, 4.0f, c.Lighter(0.25f), false);
    if (flash) {
        FillConvex(RoundedRect(x0, y0, x1, y1, radius), Rgba{1, 1, 1, 0.35f}, true);
    }
}

// Unlike DrawArt, this neither turns nor spins the layers.
void WebRenderer::DrawRadialArt(int kindId, Rgba tint, Rgba keepWhiteTint, Vector2 centre, float w,
                                float h, float amount, bool clockwise) {
    // The picture's pixels within the sweep: a fan of textured triangles from the centre,
    // reaching past the picture (its edge texels are empty).
    const SpriteArtKind& k = SpriteArt::Kind(kindId);
    const float bake = BakeScale(w, h);
    for (int l = 0; l < k.layerCount; ++l) {
        const SpriteImageRef ref = m_Cache.Get(kindId, l, w * bake, h * bake, 0.0f);
        if (!ref.image || ref.image->Empty()) {
            continue;
        }
        const PremulImage& img = *ref.image;
        Use(TextureOf(img));
        const Rgba t = Premul(k.layers[l].keepWhite ? keepWhiteTint : tint);
        // The diagonal in picture pixels, divided by bake below to get screen pixels, so the fan
        // covers the corners too.
        const float reach =
            std::hypot(static_cast<float>(img.width), static_cast<float>(img.height));
        // Undoes DrawArt's placement: the offset from the centre is scaled to picture pixels,
        // moved by the pivot and divided by the size. The centre itself therefore maps to the
        // pivot.
        auto uvOf = [&](Vector2 p) {
            return Vector2{((p.x - centre.x) * bake + img.pivotX) / static_cast<float>(img.width),
                           ((p.y - centre.y) * bake + img.pivotY) / static_cast<float>(img.height)};
        };
        // About 72 steps make a full turn, so none is wider than 5 degrees: half a turn takes 37
        // steps.
        const int steps = std::max(2, static_cast<int>(amount * 72.0f) + 1);
        Vector2 prev;
        for (int i = 0; i <= steps; ++i) {
            float a = amount * 2.0f * kPiF * static_cast<float>(i) / static_cast<float>(steps);
            if (!clockwise) {
                a = -a;
            }
            // Angle zero points straight up, and growing angles go clockwise on screen: a quarter
            // turn lies directly to the right.
            const Vector2 p{centre.x + reach / bake * std::sin(a),
                            centre.y - reach / bake * std::cos(a)};
            if (i > 0) {
                Push(centre, uvOf(centre), t);
                Push(prev, uvOf(prev), t);
                Push(p, uvOf(p), t);
            }
            prev = p;
        }
    }
}

// Picks one of several looks: sprite art, a flat pie, a button plate or a plain rectangle. Partial
// horizontal and vertical fills draw the full shape and let the clip cut it, while radial fills
// build only the swept part.
void WebRenderer::DrawImage(const Image& image, const Rect& r, float alpha) {
    Rgba c = ToRgba(image.color);
    c.a *= alpha;
    if (c.a <= 0.002f) {
        return;
    }
    const float x0 = r.x;
    const float x1 = r.x + r.width;
    const float y0 = static_cast<float>(Screen::kHeight) - (r.y + r.height);
    const float y1 = static_cast<float>(Screen::kHeight) - r.y;
    const float amount = image.FillAmount();
    const bool filled = amount < 1.0f;
    // An image filled to zero returns here, before any video aimed at it is drawn.
    if (amount <= 0.0f) {
        return;
    }
    const GameObject& o = image.gameObject();
    const Button* button = o.GetComponent<Button>();
    const int kind = image.sprite.empty() ? -1 : KindOf(image.sprite);
    // A name that resolves to the generic kind counts as having no art and falls through to the
    // button plate below, unless the fill is radial.
    const bool art = kind >= 0 && kind != SpriteArt::Generic();

    const ClipRect saved = m_Clip;
    if (filled && image.fillMethod == FillMethod::Horizontal) {
        // Fills from the left: x0 = 100, width 200 and amount 0.25 keep the columns from 100 up to
        // 150.
        m_Clip = {static_cast<int>(std::floor(x0)), 0,
                  static_cast<int>(std::lround(x0 + r.width * amount)), Screen::kHeight};
    } else if (filled && image.fillMethod == FillMethod::Vertical) {
        // Fills from the bottom edge upward, so the clip's top moves as the amount grows.
        m_Clip = {0, static_cast<int>(std::lround(y1 - r.height * amount)), Screen::kWidth,
                  static_cast<int>(std::ceil(y1))};
    }
    const bool radial = filled && image.fillMethod == FillMethod::Radial360;
    const Vector2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};

    if (art) {
        float w = r.width;
        float h = r.height;
        if (image.preserveAspect) {
            // Keeping the aspect means the largest centred square that fits.
            w = h = std::min(w, h);
        }
        const SpriteArtKind& k = SpriteArt::Kind(kind);
        const Rgba tint = IsWhite(image.color) ? k.colour.WithAlpha(c.a) : c;
        if (radial) {
            DrawRadialArt(kind, tint, Rgba{1, 1, 1, c.a}, centre, w, h, amount,
                          image.fillClockwise);
        } else {
            DrawArt(kind, tint, centre, w, h, 0.0f);
        }
    } else if (radial) {
        const float reach = std::hypot(r.width, r.height);
        std::vector<Vector2> pie{centre};
        const int steps = std::max(2, static_cast<int>(amount * 72.0f) + 1);
        for (int i = 0; i <= steps; ++i) {
            float a = amount * 2.0f * kPiF * static_cast<float>(i) / static_cast<float>(steps);
            if (!image.fillClockwise) {
                a = -a;
            }
            pie.push_back({centre.x + reach * std::sin(a), centre.y - reach * std::cos(a)});
        }
        // The pie reaches past the corners, so this cuts it to the image's rectangle. It has to be
        // set before Use, which copies the clip into the batch.
        m_Clip = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                  static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1))};
        // The fan is convex only up to a half turn; draw it as triangles from the centre.
        Use(0);
        const Rgba p = Premul(c);
        for (std::size_t i = 1; i + 1 < pie.size(); ++i) {
            Push(pie[0], {0.5f, 0.5f}, p);
            Push(pie[i], {0.5f, 0.5f}, p);
            Push(pie[i + 1], {0.5f, 0.5f}, p);
        }
    } else if (button || (kind >= 0 && !art)) {
        // Without a button, the plate is drawn as enabled and not pressed.
        DrawButtonPlate(x0, y0, x1, y1, c, button && button->IsPressed(),
                        !button || button->IsInteractable(),
                        button && button->WasClickedThisFrame());
    } else {
        FillRect(x0, y0, x1, y1, c);
    }
    // Restored before the videos, which set their own clip and are painted over the image.
    m_Clip = saved;

    for (const auto& comp : o.Components()) {
        if (const auto* vp = dynamic_cast<const VideoPlayer*>(comp.get())) {
            if (vp->targetImage == &image) {
                DrawVideo(*vp, r, alpha);
            }
        }
    }
}

void WebRenderer::DrawVideo(const VideoPlayer& video, const Rect& r, float alpha) {
    if (!video.IsPrepared() || video.clip.empty()) {
        return;
    }
    // No decoder here either: the desktop's moving stand-in picture with the clip's name.
    const float x0 = r.x;
    const float y0 = static_cast<float>(Screen::kHeight) - (r.y + r.height);
    const auto t = static_cast<float>(video.time);
    // A bar that starts near the right edge would stick out by up to a fourteenth of the width
    // without this clip.
    const ClipRect saved = m_Clip;
    m_Clip = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + r.width),
              static_cast<int>(y0 + r.height)};
    FillRectGradient(x0, y0, x0 + r.width, y0 + r.height, Rgba::Hex(0x1A0A3A, alpha),
                     Rgba::Hex(0x051A2A, alpha));
    for (int i = 0; i < 6; ++i) {
        // The bars sit a sixth of the width apart, move 120 pixels a second and wrap: at width 600
        // and time 2, the first is at 240 and the last at 740 - 600 = 140.
        const float x =
            x0 + std::fmod(t * 120.0f + static_cast<float>(i) * r.width / 6.0f, r.width);
        FillRect(x, y0, x + r.width / 14.0f, y0 + r.height,
                 Backdrop::StageTint(i).WithAlpha(0.18f * alpha), true);
    }
    // Restored before the name is drawn, so the label is not cut at the video's edges.
    m_Clip = saved;
    DrawLabel(video.clip, r, std::clamp(static_cast<int>(r.height * 0.12f), 14, 48),
              Rgba{1, 1, 1, 0.8f * alpha}, static_cast<int>(TextAnchor::MiddleCenter), true);
}

void WebRenderer::DrawLabel(std::string_view str, const Rect& r, int fontSize, Rgba c, int anchor,
                            bool bold) {
    // Anchors count row by row: 5 gives column 2 and row 1, the right of the middle row.
    const int col = anchor % 3;  // left, centre, right
    const int row = anchor / 3;  // upper, middle, lower
    const bool glow = fontSize >= 64;
    // width, height, pivot x, pivot y of the set text, in logical pixels.
    float m[4] = {0, 0, 0, 0};
    // A string_view need not end in a zero byte, which the page's string reading relies on, so the
    // text is copied.
    const std::string text(str);
    const int texture = dfjs_text(text.c_str(), fontSize, bold ? 1 : 0, static_cast<int>(r.width),
                                  col, glow ? 1 : 0, m);
    if (texture <= 0) {
        return;
    }
    // The pivot is an empty margin on each side, left out of the alignment. Metrics of {220, 60,
    // 10, 5} give a 200 by 50 block; centred in a width of 400 it starts at 100, and the texture
    // at 90.
    const float blockW = m[0] - 2.0f * m[2];
    const float blockH = m[1] - 2.0f * m[3];
    const float top = static_cast<float>(Screen::kHeight) - (r.y + r.height);
    float x = r.x;
    if (col == 1) {
        x += (r.width - blockW) * 0.5f;
    } else if (col == 2) {
        x += r.width - blockW;
    }
    float y = top;
    if (row == 1) {
        y += (r.height - blockH) * 0.5f;
    } else if (row == 2) {
        y += r.height - blockH;
    }
    // Puts the texture's corner on a whole logical pixel.
    x = std::round(x - m[2]);
    y = std::round(y - m[3]);
    Use(texture);
    const Rgba t = Premul(c);
    Push({x, y}, {0, 0}, t);
    Push({x + m[0], y}, {1, 0}, t);
    Push({x + m[0], y + m[1]}, {1, 1}, t);
    Push({x, y}, {0, 0}, t);
    Push({x + m[0], y + m[1]}, {1, 1}, t);
    Push({x, y + m[1]}, {0, 1}, t);
}

// Draws each item as a button plate with its label centred on it. DrawImage and DrawVideo put the
// clip back when they finish, so no clip is active here.
void WebRenderer::DrawGuiItems() {
    for (const GUI::Item& item : GUI::Items()) {
        const Rect& r = item.screenRect;
        const float y0 = static_cast<float>(Screen::kHeight) - (r.y + r.height);
        DrawButtonPlate(r.x, y0, r.x + r.width, y0 + r.height, Rgba::Hex(0x2EF9FF), item.pressed,
                        true, false);
        // A font size of zero or less means the default of 40.
        DrawLabel(item.label, r, item.fontSize > 0 ? item.fontSize : 40, Rgba{1, 1, 1, 1},
                  static_cast<int>(TextAnchor::MiddleCenter), true);
    }
}

}  // namespace engine
