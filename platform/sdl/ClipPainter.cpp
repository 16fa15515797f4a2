/*
 * Paints one moment of a procedural clip into a rectangle: the clip's look selects a painter,
 * which fills a background and then adds its moving shapes. Everything is worked out afresh from
 * the arguments, with nothing kept between calls, so moments can be drawn in any order and at any
 * size. The logo look places its own text, while the other looks share the caption step that
 * follows their painter.
 */
#include "platform/sdl/ClipPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

Rgba ToRgba(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// The result takes `alpha` as it is and ignores the alpha of both colours, whereas ToRgba
// multiplies it in.
Rgba Mix(Color a, Color b, float f, float alpha) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, alpha};
}

// The clamp lets callers pass progress from outside 0 to 1: Smooth(f * 3) stays at 1 after the
// first third, and a negative value gives 0.
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// The maker's logo: a ring draws itself, the letters drop in one by one and overshoot
// into place, then a flash sweeps across and the tagline fades up.
void PaintLogo(Raster& r, const VideoClip& clip, float x0, float y0, float w, float h, float t,
               float alpha, const ClipPainter::Label& label) {
    // Past its length the clip holds its last moment, and a clip without a length shows that
    // moment at once.
    const float f = clip.length > 0.0f ? std::clamp(t / clip.length, 0.0f, 1.0f) : 1.0f;
    r.FillRectGradient(x0, y0, x0 + w, y0 + h, ToRgba(clip.secondary, alpha),
                       Mix(clip.secondary, Color::Black(), 0.6f, alpha), true);
    const Vector2 centre{x0 + w / 2.0f, y0 + h * 0.45f};
    const float radius = std::min(w, h) * 0.28f;
    // The ring, swept clockwise over the first third.
    const float sweep = Smooth(f * 3.0f);
    const int segments = 48;
    // Angles start at the top and grow clockwise because y points down. At f = 1/6 the sweep is
    // 0.5, so 24 of the 48 segments are drawn.
    for (int i = 0; i < static_cast<int>(static_cast<float>(segments) * sweep); ++i) {
        const float a0 = -kPi / 2.0f + 2.0f * kPi * static_cast<float>(i) / segments;
        const float a1 = -kPi / 2.0f + 2.0f * kPi * static_cast<float>(i + 1) / segments;
        r.Line({centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)},
               {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)},
               std::max(3.0f, radius * 0.06f), ToRgba(clip.primary, alpha), BlendMode::Add);
    }
    // The letters.
    const std::string& word = clip.caption.empty() ? clip.name : clip.caption;
    const int n = static_cast<int>(word.size());
    // Dividing by n + 2 leaves a margin beside the word: 8 letters in a width of 800 get size 80
    // and span about 512.
    const int size = std::clamp(static_cast<int>(w / std::max(6, n + 2)), 12, 140);
    const float advance = static_cast<float>(size) * 0.8f;
    for (int i = 0; i < n; ++i) {
        // Starts are staggered below 0.55 and each drop lasts 0.15, so the last letter lands
        // before the tagline begins at 0.7. Five letters start at 0.2, 0.27, 0.34, 0.41 and 0.48.
        const float start = 0.2f + 0.35f * static_cast<float>(i) / std::max(1, n);
        const float k = std::clamp((f - start) / 0.15f, 0.0f, 1.0f);
        if (k <= 0.0f) {
            continue;
        }
        // Height above the resting place: 1.6 sizes at k = 0, 0.65 at k = 0.5 and none at k = 1.
        const float bounce = (1.0f - k) * static_cast<float>(size) * 1.6f -
                             std::sin(k * kPi) * static_cast<float>(size) * 0.15f;
        const Vector2 at{
            centre.x + (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * advance,
            centre.y - bounce};
        label(std::string_view(word).substr(static_cast<std::size_t>(i), 1), at, size,
              ToRgba(Color::White(), alpha * k));
    }
    // The flash and the tagline.
    const float flash = std::clamp((f - 0.62f) / 0.18f, 0.0f, 1.0f);
    // The band crosses while f runs from 0.62 to 0.8; leaving out both ends keeps it from being
    // drawn before or after that.
    if (flash > 0.0f && flash < 1.0f) {
        const float x = x0 + w * flash * 1.4f - w * 0.2f;
        const Vector2 band[4] = {
            {x, y0}, {x + w * 0.12f, y0}, {x - w * 0.1f, y0 + h}, {x - w * 0.22f, y0 + h}};
        r.FillPolygon(band, 4, ToRgba(clip.primary, 0.35f * alpha), BlendMode::Add);
    }
    const float tag = Smooth((f - 0.7f) / 0.2f);
    if (tag > 0.0f) {
        label("GAMES", {centre.x, centre.y + radius * 1.35f}, std::max(10, size / 2),
              ToRgba(clip.primary, alpha * tag));
    }
}

void PaintOrbits(Raster& r, const VideoClip& clip, float x0, float y0, float w, float h, float t,
                 float alpha) {
    r.FillRect(x0, y0, x0 + w, y0 + h, ToRgba(clip.secondary, alpha));
    const Vector2 centre{x0 + w / 2.0f, y0 + h / 2.0f};
    const float unit = std::min(w, h);
    r.FillCircle(centre, unit * 0.12f * (1.0f + 0.1f * std::sin(t * 4.0f)),
                 ToRgba(clip.primary, alpha));
    for (int ring = 1; ring <= 3; ++ring) {
        // The radii are 0.18, 0.31 and 0.44 of the shorter side, so even the outer dots, 0.035 in
        // radius, stay inside the rectangle.
        const float radius = unit * 0.13f * static_cast<float>(ring) + unit * 0.05f;
        r.Ring(centre, radius, 1.5f, ToRgba(clip.primary, 0.3f * alpha));
        const int dots = 2 + ring;
        for (int d = 0; d < dots; ++d) {
            // Outer rings turn more slowly, and the second turns against the other two.
            const float a = t * (1.6f / static_cast<float>(ring)) * (ring % 2 == 0 ? -1.0f : 1.0f) +
                            2.0f * kPi * static_cast<float>(d) / static_cast<float>(dots);
            r.FillCircle({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)},
                         unit * 0.035f, ToRgba(clip.primary, alpha), BlendMode::Add);
        }
    }
}

void PaintStripes(Raster& r, const VideoClip& clip, float x0, float y0, float w, float h, float t,
                  float alpha) {
    r.FillRect(x0, y0, x0 + w, y0 + h, ToRgba(clip.secondary, alpha));
    const float band = w / 5.0f;
    // Stripes repeat every two bands, so wrapping the shift there puts each one where its
    // neighbour was. With w = 500 and t = 1, 250 wraps to 50.
    const float shift = std::fmod(t * w * 0.5f, band * 2.0f);
    for (float x = x0 - band * 3.0f + shift; x < x0 + w + band; x += band * 2.0f) {
        const Vector2 quad[4] = {
            {x, y0 + h}, {x + band, y0 + h}, {x + band + h * 0.5f, y0}, {x + h * 0.5f, y0}};
        r.FillPolygon(quad, 4, ToRgba(clip.primary, 0.75f * alpha));
    }
}

void PaintRain(Raster& r, const VideoClip& clip, float x0, float y0, float w, float h, float t,
               float alpha) {
    r.FillRectGradient(x0, y0, x0 + w, y0 + h, ToRgba(clip.secondary, alpha),
                       Mix(clip.secondary, clip.primary, 0.35f, alpha), true);
    r.FillRect(x0, y0 + h * 0.8f, x0 + w, y0 + h, Mix(clip.secondary, Color::Black(), 0.5f, alpha));
    for (int i = 0; i < 14; ++i) {
        // 37 and 14 share no factor, so the 14 streaks get 14 different seeds, the same on every
        // call.
        const float seed = static_cast<float>((i * 37) % 14) / 14.0f;
        const float x = x0 + w * (static_cast<float>(i) + 0.5f) / 14.0f;
        // The seed sets both speed and starting height. The top of a streak wraps at 0.8 h, where
        // the floor begins, and its tail may reach over the floor, which is already painted.
        const float y = y0 + std::fmod(t * h * (0.8f + seed) + seed * h, h * 0.8f);
        r.Line({x, y}, {x - w * 0.01f, y + h * 0.12f}, 2.0f, ToRgba(clip.primary, alpha),
               BlendMode::Add);
    }
}

}  // namespace

void ClipPainter::Paint(Raster& raster, const VideoClip& clip, float x0, float y0, float width,
                        float height, float t, float alpha, const Label& label) {
    // Logo returns early because it has already drawn the caption as its letters. A look without a
    // case here would get only the caption.
    switch (clip.look) {
        case ClipLook::Logo:
            PaintLogo(raster, clip, x0, y0, width, height, t, alpha, label);
            return;
        case ClipLook::Orbits:
            PaintOrbits(raster, clip, x0, y0, width, height, t, alpha);
            break;
        case ClipLook::Stripes:
            PaintStripes(raster, clip, x0, y0, width, height, t, alpha);
            break;
        case ClipLook::Rain:
            PaintRain(raster, clip, x0, y0, width, height, t, alpha);
            break;
    }
    if (!clip.caption.empty()) {
        label(clip.caption, {x0 + width / 2.0f, y0 + height * 0.82f},
              std::clamp(static_cast<int>(height * 0.14f), 10, 40), Rgba{1, 1, 1, 0.92f * alpha});
    }
}

}  // namespace engine
