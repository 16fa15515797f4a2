/*
 * Draws a frame into m_Buffer: the backdrop, then the scene's sprites, trails and particles as
 * m_DrawList visits them, then interface graphics, then GUI items. World positions pass through
 * Camera::WorldToScreen and ToBuffer, and interface rectangles are flipped the same way, as screen
 * y runs up and buffer rows run down. Sprite pictures come from m_Cache and labels from m_Text,
 * while plates, ribbons and rectangles are filled by m_Raster. Some blits are only queued, so
 * Render flushes before it ends the caches' frame. DrawOverlay is a separate call that Render does
 * not make.
 */
#include "platform/sdl/SoftwareRenderer.h"

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/data/Resources.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/ClipPainter.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRect.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

Rgba ToRgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Callers treat white as no tint chosen and put the art's own colour in its place. Alpha plays no
// part, and the margin allows for rounding.
bool IsWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}

/// A rounded rectangle's outline, corners of radius r.
std::vector<Vector2> RoundedRect(float x0, float y0, float x1, float y1, float r) {
    // The radius is held to half the shorter side so corners cannot overlap: 28 on a 100 by 20 box
    // becomes 10. A box turned inside out gets 0.
    r = std::max(0.0f, std::min({r, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f}));
    std::vector<Vector2> pts;
    // The order must match the angles below: top right, bottom right, bottom left, top left, with
    // y running down. Corner 0 sweeps from -90 to 0 degrees, from the top edge to the right edge.
    const Vector2 centres[4] = {
        {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int corner = 0; corner < 4; ++corner) {
        // Seven points 15 degrees apart cover both ends of a quarter turn, so the outline has 28
        // points and straight sides fall between corners.
        for (int i = 0; i <= 6; ++i) {
            const float a =
                (-90.0f + 90.0f * static_cast<float>(corner) + 15.0f * static_cast<float>(i)) *
                std::numbers::pi_v<float> / 180.0f;
            pts.push_back(
                {centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    }
    return pts;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer()
    : m_Buffer(Screen::kWidth, Screen::kHeight), m_Raster(m_Buffer) {}

Vector2 SoftwareRenderer::ToBuffer(Vector2 screen) const {
    // In a buffer 1000 high, screen y 100 lands on row 900.
    return {screen.x, static_cast<float>(m_Buffer.Height()) - screen.y};
}

float SoftwareRenderer::PixelsPerUnit() {
    if (const Camera* cam = Camera::Main()) {
        const float upp = cam->UnitsPerPixel();
        // A scale near zero would make the division blow up, so it is treated like having no
        // camera: the fallback fits 19.2 units into the screen's height.
        if (upp > 1e-6f) {
            return 1.0f / upp;
        }
    }
    return static_cast<float>(Screen::kHeight) / (2.0f * 9.6f);
}

int SoftwareRenderer::KindOf(std::string_view name) {
    auto it = m_Kinds.find(std::string(name));
    // SpriteArt::Find runs once for each distinct name; whatever it answers is kept, so repeated
    // draws cost one map lookup.
    if (it == m_Kinds.end()) {
        it = m_Kinds.emplace(std::string(name), SpriteArt::Find(name)).first;
    }
    return it->second;
}

void SoftwareRenderer::Render(Scene* scene, const RenderSettings& settings) {
    m_Stats = RenderStats{};
    // A clip left from earlier drawing would cut into the new frame.
    m_Raster.ResetClip();
    m_Raster.ResetCounters();
    if (settings.drawBackdrop) {
        m_Backdrop.Draw(m_Raster, settings.backgroundIndex, Time::RealTimeAsDouble(),
                        settings.animateBackground);
    }
    // Compared by serial and not by address, since a new scene may be allocated where a freed one
    // stood. Without a scene the caches are left as they are.
    if (scene && scene->Serial() != m_LastScene) {
        // A new scene draws other art: dropping the old scene's pictures first keeps the
        // peak at one scene's worth instead of two.
        m_LastScene = scene->Serial();
        m_Cache.Clear();
        m_Text.Clear();
    }
    if (scene) {
        m_DrawList.Gather(*scene);
        m_DrawList.Visit([this](const SpriteRenderer& s) { DrawSpriteRenderer(s); },
                         [this](const TrailRenderer& t) { DrawTrail(t); },
                         [this](const ParticleSystem& p) { DrawParticles(p); });
        DrawInterface(*scene);
    }
    DrawGuiItems();
    // Draws what is still queued. This comes before the counters are read and before EndFrame,
    // since queued blits may still refer to pictures the caches hold.
    m_Raster.Flush();
    m_Stats.spriteCacheBytes = m_Cache.Bytes();
    m_Stats.spriteCacheCount = m_Cache.Count();
    m_Stats.backdropBytes = m_Backdrop.Bytes();
    m_Stats.blitPixels = m_Raster.BlitPixels();
    m_Cache.EndFrame();
    m_Text.EndFrame();
}

// Draws the layers of one kind in index order, so later layers lie on top. A negative w or h asks
// for a mirrored picture, which is how DrawSpriteRenderer passes a flip.
void SoftwareRenderer::DrawArt(int kindId, Rgba tint, Vector2 at, float w, float h, float degrees) {
    const SpriteArtKind& kind = SpriteArt::Kind(kindId);
    const float gameTime = Time::GameTime();
    for (int l = 0; l < kind.layerCount; ++l) {
        const SpriteArtLayer& layer = kind.layers[l];
        // The spin is wrapped to one turn before it is added: 90 degrees a second after 10 seconds
        // is 900, which becomes 180.
        const float angle = degrees + std::fmod(layer.spinDegreesPerSecond * gameTime, 360.0f);
        const SpriteImageRef ref = m_Cache.Get(kindId, l, w, h, angle);
        // A layer without a picture is left out and the others are still drawn.
        if (!ref.image) {
            continue;
        }
        // A keepWhite layer ignores the tint's colour but takes its alpha, so it fades together
        // with the other layers.
        const ImageTint t = ImageTint::From(layer.keepWhite ? Rgba{1, 1, 1, tint.a} : tint);
        // The cache may return a picture that still lacks part of the turn. Only then is the
        // transforming blit needed; otherwise the picture is queued as it is.
        if (ref.extraRadians != 0.0f) {
            m_Raster.BlitTransformed(*ref.image, at, ref.extraRadians, 1.0f, t);
        } else {
            m_Raster.QueueAt(*ref.image, at, t);
        }
    }
}

void SoftwareRenderer::DrawSprite(std::string_view name, Rgba tint, Vector2 screenPos,
                                  Vector2 sizePx, float degrees) {
    const int kind = KindOf(name);
    DrawArt(kind, tint, ToBuffer(screenPos), sizePx.x, sizePx.y, degrees);
    // Flushed here so the sprite does not wait for the flush at the end of Render.
    m_Raster.Flush();
}

void SoftwareRenderer::DrawSpriteRenderer(const SpriteRenderer& s) {
    // Too faint to see: 0.002 is about half of one step in 255.
    if (s.color.a <= 0.002f) {
        return;
    }
    const GameObject& o = s.gameObject();
    const Vector3 screen = Camera::WorldToScreen(o.Position());
    const Vector2 at = ToBuffer(screen.xy());
    const float ppu = PixelsPerUnit();
    const Vector3 scale = o.LossyScale();
    // The sign carries the mirroring, so a negative scale together with flipX cancels out.
    const float w = s.size.x * scale.x * ppu * (s.flipX ? -1.0f : 1.0f);
    const float h = s.size.y * scale.y * ppu * (s.flipY ? -1.0f : 1.0f);
    const float reach = std::max(std::abs(w), std::abs(h));
    // The margin is the whole longer side. Turned about its middle, a 30 by 40 sprite reaches 25
    // pixels and is given 40, so no rotation is dropped too early. An infinite size would pass the
    // edge tests, hence isfinite.
    if (reach < 0.5f || !std::isfinite(reach) || at.x < -reach || at.y < -reach ||
        at.x > static_cast<float>(m_Buffer.Width()) + reach ||
        at.y > static_cast<float>(m_Buffer.Height()) + reach) {
        return;
    }
    const int kind = KindOf(s.sprite);
    // A colour other than white replaces the art's own colour; the two are not multiplied.
    const Rgba tint =
        IsWhite(s.color) ? SpriteArt::Kind(kind).colour.WithAlpha(s.color.a) : ToRgba(s.color);
    DrawArt(kind, tint, at, w, h, o.Rotation().ZAngle());
    ++m_Stats.sprites;
}

// Builds a ribbon from the head through the stored points, last to first, with u running from 0 at
// the head to 1 at the end of the trail's life. Each vertex then gets a normal, and the two sides
// are pushed out along it and filled as polygons.
void SoftwareRenderer::DrawTrail(const TrailRenderer& t) {
    const std::size_t n = t.PointCount();
    if (n == 0) {
        return;
    }
    const float ppu = PixelsPerUnit();
    // Kept between frames, so a steady trail allocates nothing.
    std::vector<TrailVertex>& verts = m_TrailVerts;
    verts.clear();
    verts.reserve(n + 1);
    auto push = [&](Vector3 world, float u) {
        const Vector2 p = ToBuffer(Camera::WorldToScreen(world).xy());
        // Points closer than half a pixel to the last kept one are dropped (0.25 is 0.5 squared),
        // as so short a step gives no steady direction.
        if (!verts.empty() && (verts.back().p - p).SqrMagnitude() < 0.25f) {
            return;
        }
        // WidthAt is the full width in world units: 0.4 at 50 pixels per unit gives a half width
        // of 10 pixels.
        verts.push_back({p, 0.5f * t.WidthAt(u) * ppu, ToRgba(t.ColorAt(u))});
    };
    push(t.HeadPosition(), 0.0f);
    // Keeps the age division below from dividing by zero when the trail has no lifetime.
    const float life = t.time > 1e-4f ? t.time : 1e-4f;
    // The test comes before the decrement, so the unsigned index visits n - 1 down to 0 without
    // wrapping inside the loop.
    for (std::size_t i = n; i-- > 0;) {
        push(t.Point(i).position, std::clamp(t.PointAge(i) / life, 0.0f, 1.0f));
    }
    // One vertex has no direction, so a trail whose points all merged into the head draws nothing
    // and is not counted.
    if (verts.size() < 2) {
        return;
    }
    // Shared joint edges: neighbouring quads meet exactly, so additive light does not double.
    std::vector<Vector2>& normals = m_TrailNormals;
    normals.resize(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        // The direction runs from the previous vertex to the next; the two ends use themselves for
        // the missing neighbour. A step of (3, 4) has length 5 and gives the normal (-0.8, 0.6).
        // If the neighbours coincide, as when a trail doubles back, a fixed normal avoids dividing
        // by zero.
        const Vector2 a = verts[i > 0 ? i - 1 : i].p;
        const Vector2 b = verts[i + 1 < verts.size() ? i + 1 : i].p;
        Vector2 d = b - a;
        const float len = d.Magnitude();
        normals[i] = len > 1e-4f ? Vector2{-d.y / len, d.x / len} : Vector2{0.0f, 1.0f};
    }
    // Runs of a few segments fill as one shape in their average colour: far fewer shapes
    // to scan than one per segment, and the fade along the ribbon still looks smooth.
    constexpr std::size_t kRun = 4;
    std::vector<Vector2>& outline = m_Ribbon;
    // The first pass lays a wide, faint halo, and the second adds the narrow, strong core over it.
    for (int pass = 0; pass < 2; ++pass) {
        const float widen = pass == 0 ? 1.9f : 1.0f;
        const float gain = pass == 0 ? 0.25f : 0.9f;
        for (std::size_t first = 0; first + 1 < verts.size(); first += kRun) {
            // Runs share their end vertex so the ribbon has no gaps: 10 vertices give 0 to 4, 4 to
            // 8 and 8 to 9.
            const std::size_t last = std::min(first + kRun, verts.size() - 1);
            outline.clear();
            Rgba c{0, 0, 0, 0};
            for (std::size_t i = first; i <= last; ++i) {
                // The floor keeps a tapering tail from collapsing into a shape with no area.
                const float w = std::max(verts[i].halfWidth * widen, 0.35f);
                outline.push_back(verts[i].p + normals[i] * w);
                // Equal weights make c the run's mean colour: five vertices count 0.2 each.
                const float k = 1.0f / static_cast<float>(last - first + 1);
                c = Rgba{c.r + verts[i].c.r * k, c.g + verts[i].c.g * k, c.b + verts[i].c.b * k,
                         c.a + verts[i].c.a * k};
            }
            // The other side is walked backwards so the outline closes as one loop; in forward
            // order it would cross itself.
            for (std::size_t i = last + 1; i-- > first;) {
                const float w = std::max(verts[i].halfWidth * widen, 0.35f);
                outline.push_back(verts[i].p - normals[i] * w);
            }
            c.a *= gain;
            if (c.a <= 0.003f) {
                continue;
            }
            m_Raster.FillPolygon(outline.data(), outline.size(), c, BlendMode::Add);
        }
    }
    ++m_Stats.trails;
}

// Particles use their own colour even when it is white, unlike DrawSpriteRenderer, and are drawn
// square and without a turn of their own.
void SoftwareRenderer::DrawParticles(const ParticleSystem& ps) {
    const int count = ps.ParticleCount();
    const int kind = KindOf(ps.sprite);
    const float ppu = PixelsPerUnit();
    const float w = static_cast<float>(m_Buffer.Width());
    const float h = static_cast<float>(m_Buffer.Height());
    for (int i = 0; i < count; ++i) {
        const Particle& p = ps.GetParticle(i);
        if (p.color.a <= 0.004f) {
            continue;
        }
        const float size = p.size * ppu;
        // Also drops negative sizes, and isfinite drops a NaN, which passes every comparison here.
        if (size < 0.5f || !std::isfinite(size)) {
            continue;
        }
        const Vector2 at = ToBuffer(Camera::WorldToScreen(ps.WorldPosition(i)).xy());
        if (at.x < -size || at.y < -size || at.x > w + size || at.y > h + size) {
            continue;
        }
        DrawArt(kind, ToRgba(p.color), at, size, size, 0.0f);
        ++m_Stats.particles;
    }
}

// --- Interface -----------------------------------------------------------------------------

void SoftwareRenderer::DrawInterface(Scene& scene) {
    Canvas::GatherDrawOrder(scene, m_Graphics);
    for (const Graphic* g : m_Graphics) {
        const Rect r = g->ScreenRect();
        if (r.width <= 0.0f || r.height <= 0.0f) {
            continue;
        }
        // The group's alpha is worked out here once and handed down, to be multiplied into the
        // graphic's own.
        const float alpha = CanvasGroup::EffectiveAlpha(g->gameObject());
        if (alpha <= 0.002f) {
            continue;
        }
        if (const auto* img = dynamic_cast<const Image*>(g)) {
            DrawImage(*img, r, alpha);
        } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
            DrawText(*txt, r, alpha);
        }
        // Counts a graphic that passed the size and alpha tests, even if it is neither an Image
        // nor a Text and so drew nothing.
        ++m_Stats.graphics;
    }
}

// Finds or records the three shapes of a button plate. The reference points into m_Plates, which a
// later call may grow or clear, so use it before asking for another plate.
const SoftwareRenderer::PlateShapes& SoftwareRenderer::Plate(float x0, float y0, float x1,
                                                             float y1) {
    const Raster::Clip clip = m_Raster.GetClip();
    // A match needs the very same corners and the same clip, because the shapes were recorded
    // under that clip and would be wrong under another.
    for (const PlateShapes& p : m_Plates) {
        if (p.x0 == x0 && p.y0 == y0 && p.x1 == x1 && p.y1 == y1 &&
            p.body.RecordedUnder() == clip) {
            return p;
        }
    }
    // A screen shows a handful of plates; ones that keep moving (a tween) would only pile up.
    constexpr std::size_t kMostPlates = 16;
    constexpr std::size_t kMostBytes = std::size_t{1} << 20;
    std::size_t bytes = 0;
    for (const PlateShapes& p : m_Plates) {
        bytes += p.glow.Bytes() + p.body.Bytes() + p.rim.Bytes();
    }
    // The whole store is emptied at 16 plates or above 1 MiB. This happens before the new entry is
    // added, so the plate being returned is never the one thrown away.
    if (m_Plates.size() >= kMostPlates || bytes > kMostBytes) {
        m_Plates.clear();
    }
    PlateShapes& p = m_Plates.emplace_back();
    p.x0 = x0;
    p.y0 = y0;
    p.x1 = x1;
    p.y1 = y1;
    // Three tenths of the shorter side, at most 28: a 200 by 60 plate gets 18, a 400 by 200 one
    // gets 28.
    const float radius = std::min(28.0f, std::min(x1 - x0, y1 - y0) * 0.3f);
    const auto outline = RoundedRect(x0, y0, x1, y1, radius);
    m_Raster.RecordPolyline(outline.data(), outline.size(), 14.0f, true, p.glow);
    m_Raster.RecordPolygon(outline.data(), outline.size(), p.body);
    m_Raster.RecordPolyline(outline.data(), outline.size(), 4.0f, true, p.rim);
    return p;
}

void SoftwareRenderer::DrawButtonPlate(float x0, float y0, float x1, float y1, Rgba c, bool pressed,
                                       bool enabled, bool flash) {
    const PlateShapes& plate = Plate(x0, y0, x1, y1);
    if (!enabled) {
        // The lower alpha carries on into the layers below: a disabled plate of alpha 1 gets a
        // body of 0.6 * 0.92 = 0.552.
        c = Mix(c, Rgba{0.45f, 0.45f, 0.5f, c.a}, 0.7f).WithAlpha(c.a * 0.6f);
    }
    // A pressed plate's body is about twice as bright as one at rest.
    const Rgba fill = c.Scaled(pressed ? 0.55f : 0.28f).WithAlpha(c.a * 0.92f);
    m_Raster.Fill(plate.glow, c.WithAlpha(c.a * 0.16f), BlendMode::Add);
    m_Raster.Fill(plate.body, fill);
    m_Raster.Fill(plate.rim, c.Lighter(0.25f), BlendMode::Alpha);
    if (flash) {
        m_Raster.Fill(plate.body, Rgba{1, 1, 1, 0.35f}, BlendMode::Add);
    }
}

// Chooses by what the image has: real art first, then a radial pie, then a button plate, and last
// a plain rectangle. An image that is clear or filled to 0 returns early, so a video aimed at it
// is not drawn either.
void SoftwareRenderer::DrawImage(const Image& image, const Rect& r, float alpha) {
    Rgba c = ToRgba(image.color);
    c.a *= alpha;
    if (c.a <= 0.002f) {
        return;
    }
    const float x0 = r.x;
    const float x1 = r.x + r.width;
    // The rectangle's upper edge, r.y + r.height, becomes the smaller row number.
    const float y0 = static_cast<float>(m_Buffer.Height()) - (r.y + r.height);
    const float y1 = static_cast<float>(m_Buffer.Height()) - r.y;
    const float amount = image.FillAmount();
    const bool filled = amount < 1.0f;
    if (amount <= 0.0f) {
        return;
    }
    const GameObject& o = image.gameObject();
    const Button* button = o.GetComponent<Button>();
    const int kind = image.sprite.empty() ? -1 : KindOf(image.sprite);
    // A name that resolves to the generic kind has no picture of its own and ends up as a plate
    // below.
    const bool art = kind >= 0 && kind != SpriteArt::Generic();

    // Horizontal and vertical fills are a clip; the radial one a pie.
    const Raster::Clip saved = m_Raster.GetClip();
    if (filled && image.fillMethod == FillMethod::Horizontal) {
        // The image is drawn at full size and cut, not squeezed. From x 100 and 200 wide, an
        // amount of 0.25 ends the clip at 150. The max and min keep it inside the clip already
        // set.
        m_Raster.SetClip(std::max(saved.x0, static_cast<int>(std::floor(x0))), saved.y0,
                         std::min(saved.x1, static_cast<int>(std::lround(x0 + r.width * amount))),
                         saved.y1);
    } else if (filled && image.fillMethod == FillMethod::Vertical) {
        // Fills from the bottom up: with y1 at 500 and a height of 200, an amount of 0.25 shows
        // rows from 450 down.
        m_Raster.SetClip(saved.x0,
                         std::max(saved.y0, static_cast<int>(std::lround(y1 - r.height * amount))),
                         saved.x1, std::min(saved.y1, static_cast<int>(std::ceil(y1))));
    }
    const bool radial = filled && image.fillMethod == FillMethod::Radial360 && amount < 1.0f;

    if (art) {
        float w = r.width;
        float h = r.height;
        if (image.preserveAspect) {
            // The largest square that fits is used: 300 by 120 gives 120 by 120, still centred.
            w = h = std::min(w, h);
        }
        const Vector2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
        const SpriteArtKind& k = SpriteArt::Kind(kind);
        const Rgba tint = IsWhite(image.color) ? k.colour.WithAlpha(c.a) : c;
        if (radial) {
            // Each layer is asked for at angle 0, so layers that spin in DrawArt stand still in a
            // radial fill.
            for (int l = 0; l < k.layerCount; ++l) {
                const SpriteImageRef ref = m_Cache.Get(kind, l, w, h, 0.0f);
                if (ref.image) {
                    m_Raster.BlitRadial(
                        *ref.image, centre, centre, amount, image.fillClockwise,
                        ImageTint::From(k.layers[l].keepWhite ? Rgba{1, 1, 1, c.a} : tint));
                }
            }
        } else {
            DrawArt(kind, tint, centre, w, h, 0.0f);
        }
    } else if (radial) {
        const Vector2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
        // The full diagonal puts the arc well outside the rectangle, so after the clip below only
        // the rectangle's own edges and the pie's straight sides show.
        const float reach = std::hypot(r.width, r.height);
        std::vector<Vector2> pie{centre};
        // Keeps each step under 5 degrees: an amount of 0.25 takes 19 steps over 90 degrees. Tiny
        // amounts still get two.
        const int steps = std::max(2, static_cast<int>(amount * 72.0f) + 1);
        for (int i = 0; i <= steps; ++i) {
            float a = amount * 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                      static_cast<float>(steps);
            if (!image.fillClockwise) {
                a = -a;
            }
            // Angle 0 points straight up and grows clockwise, because buffer y runs down; a
            // quarter turn ends to the right of the centre.
            pie.push_back({centre.x + reach * std::sin(a), centre.y - reach * std::cos(a)});
        }
        m_Raster.SetClip(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                         static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)));
        m_Raster.FillPolygon(pie.data(), pie.size(), c);
    } else if (button || (kind >= 0 && !art)) {
        // A generic sprite without a Button is shown as an enabled plate at rest.
        DrawButtonPlate(x0, y0, x1, y1, c, button && button->IsPressed(),
                        !button || button->IsInteractable(),
                        button && button->WasClickedThisFrame());
    } else {
        m_Raster.FillRect(x0, y0, x1, y1, c);
    }
    // The fill's clip must end here, or it would also cut the video and the graphics that follow.
    m_Raster.SetClip(saved.x0, saved.y0, saved.x1, saved.y1);

    // A video plays into its target image.
    for (const auto& comp : o.Components()) {
        if (const auto* vp = dynamic_cast<const VideoPlayer*>(comp.get())) {
            // Only players on the image's own object are looked at, and they must name this image
            // as their target.
            if (vp->targetImage == &image) {
                DrawVideo(*vp, r, alpha);
            }
        }
    }
}

void SoftwareRenderer::DrawVideo(const VideoPlayer& video, const Rect& r, float alpha) {
    if (!video.IsPrepared() || video.clip.empty()) {
        return;
    }
    // No decoder on the desktop: a procedural clip asset of that name, or else a moving
    // stand-in picture with the clip's name.
    const float x0 = r.x;
    const float height = static_cast<float>(m_Buffer.Height());
    const float y0 = height - (r.y + r.height);
    const float t = static_cast<float>(video.time);
    const Raster::Clip saved = m_Raster.GetClip();
    // Keeps the picture inside its rectangle whatever is painted; both ways out below put the
    // saved clip back.
    m_Raster.SetClip(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + r.width),
                     static_cast<int>(y0 + r.height));
    if (const auto clip = Resources::Load<VideoClip>(video.clip)) {
        ClipPainter::Paint(m_Raster, *clip, x0, y0, r.width, r.height, t, alpha,
                           [&](std::string_view text, Vector2 centre, int size, Rgba c) {
                               // The painter gives a centre in buffer rows, while DrawLabel wants
                               // a rectangle with y running up. At height 1000, centre row 300 and
                               // size 50, the line is 70 tall and its y is 1000 - 300 - 35 = 665,
                               // so its middle is at 700.
                               const auto line = static_cast<float>(size) * 1.4f;
                               DrawLabel(text,
                                         Rect(centre.x - r.width / 2.0f,
                                              height - centre.y - line / 2.0f, r.width, line),
                                         size, c, static_cast<int>(TextAnchor::MiddleCenter), true);
                           });
        m_Raster.SetClip(saved.x0, saved.y0, saved.x1, saved.y1);
        return;
    }
    m_Raster.FillRectGradient(x0, y0, x0 + r.width, y0 + r.height, Rgba::Hex(0x1A0A3A, alpha),
                              Rgba::Hex(0x051A2A, alpha), true);
    for (int i = 0; i < 6; ++i) {
        // Six bars start a sixth of the width apart and move 120 pixels a second, wrapping at the
        // right edge. In a picture 600 wide they are 100 apart and each comes round after 5
        // seconds.
        const float x =
            x0 + std::fmod(t * 120.0f + static_cast<float>(i) * r.width / 6.0f, r.width);
        m_Raster.FillRect(x, y0, x + r.width / 14.0f, y0 + r.height,
                          Backdrop::StageTint(i).WithAlpha(0.18f * alpha), BlendMode::Add);
    }
    m_Raster.SetClip(saved.x0, saved.y0, saved.x1, saved.y1);
    // About an eighth of the height, within limits: 300 gives 36 and 1000 gives 48. The clip is
    // already restored, so the video's rectangle does not cut the name.
    DrawLabel(video.clip, r, std::clamp(static_cast<int>(r.height * 0.12f), 14, 48),
              Rgba{1, 1, 1, 0.8f * alpha}, static_cast<int>(TextAnchor::MiddleCenter), true);
}

void SoftwareRenderer::DrawText(const Text& text, const Rect& r, float alpha) {
    Rgba c = ToRgba(text.color);
    c.a *= alpha;
    if (c.a <= 0.002f || text.text.empty()) {
        return;
    }
    DrawLabel(text.text, r, text.fontSize, c, static_cast<int>(text.alignment), text.bold);
}

void SoftwareRenderer::DrawLabel(std::string_view str, const Rect& r, int fontSize, Rgba c,
                                 int anchor, bool bold) {
    // Relies on TextAnchor counting across and then down: 5 gives column 2 and row 1, so right and
    // middle.
    const int col = anchor % 3;  // left, centre, right
    const int row = anchor / 3;  // upper, middle, lower
    const TextAlign align = col == 0   ? TextAlign::Left
                            : col == 1 ? TextAlign::Center
                                       : TextAlign::Right;
    const bool glow = fontSize >= 64;
    const int wrap = static_cast<int>(r.width);
    // The text wraps at the rectangle's width, but nothing here clips it to the height.
    const PremulImage* img = m_Text.Render(str, fontSize, bold, wrap, align, glow);
    if (!img) {
        return;
    }
    // The pivot is taken as a margin on both sides of the text: a picture 220 wide with pivotX 10
    // holds a block of 200. Only the block is aligned, so a glow's margin does not shift the
    // words.
    const float blockW = static_cast<float>(img->width) - 2.0f * img->pivotX;
    const float blockH = static_cast<float>(img->height) - 2.0f * img->pivotY;
    const float top = static_cast<float>(m_Buffer.Height()) - (r.y + r.height);
    float x = r.x;
    // A block wider than the rectangle gives a negative offset: 300 centred in 200 starts 50
    // pixels to the left.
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
    // Taking the pivot off again puts the block, not the picture's corner, at x and y.
    m_Raster.Queue(*img, static_cast<int>(std::lround(x - img->pivotX)),
                   static_cast<int>(std::lround(y - img->pivotY)), ImageTint::From(c));
    ++m_Stats.texts;
}

void SoftwareRenderer::DrawGuiItems() {
    for (const GUI::Item& item : GUI::Items()) {
        const Rect& r = item.screenRect;
        const float y0 = static_cast<float>(m_Buffer.Height()) - (r.y + r.height);
        DrawButtonPlate(r.x, y0, r.x + r.width, y0 + r.height, Rgba::Hex(0x2EF9FF), item.pressed,
                        true, false);
        // An item with no positive font size gets 40.
        DrawLabel(item.label, r, item.fontSize > 0 ? item.fontSize : 40, Rgba{1, 1, 1, 1},
                  static_cast<int>(TextAnchor::MiddleCenter), true);
    }
}

void SoftwareRenderer::DrawOverlay(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return;
    }
    constexpr int kSize = 30;
    const int lineH = m_Text.LineHeight(kSize, true);
    int width = 0;
    // The widest line has to be known first, because the panel must be painted before the text
    // that lies on it.
    for (const auto& l : lines) {
        int w = 0, h = 0;
        m_Text.Measure(l, kSize, true, 0, w, h);
        width = std::max(width, w);
    }
    const float pad = 14.0f;
    // Padding counts on both sides: two lines of height 36 make a panel 28 + 72 = 100 high.
    m_Raster.FillRect(12.0f, 12.0f, 12.0f + 2 * pad + static_cast<float>(width),
                      12.0f + 2 * pad + static_cast<float>(lineH * static_cast<int>(lines.size())),
                      Rgba{0.0f, 0.0f, 0.0f, 0.7f});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A line that yields no picture still keeps its row, since the position comes from the
        // index.
        if (const PremulImage* img =
                m_Text.Render(lines[i], kSize, true, 0, TextAlign::Left, false)) {
            m_Raster.Blit(
                *img, static_cast<int>(12 + pad - img->pivotX),
                static_cast<int>(12 + pad + static_cast<float>(lineH * static_cast<int>(i)) -
                                 img->pivotY),
                ImageTint::From(Rgba::Hex(0x9CFFB0)));
        }
    }
}

}  // namespace engine
