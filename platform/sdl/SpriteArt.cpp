/*
 * Turns a sprite name into a drawing recipe made of code. Each row of a fixed table joins a
 * lower-case key and a tint to one or two painter functions, and a painter draws back to front on
 * an ArtCanvas, in coordinates that run roughly from -1 to 1 with y pointing up. Painters work
 * mostly in greys and share a few helpers that build point lists for outlines. Find turns a name
 * into a row index, and Kind turns that index into the row. Lookups depend on the order of the
 * rows, so the table cannot be sorted freely.
 */
#include "platform/sdl/SpriteArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace engine {
namespace {

using Pts = std::vector<Vector2>;

// Greys the tint turns into colours: the rim at full strength, the body dim.
constexpr Rgba kRim{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Rgba kBody{0.14f, 0.14f, 0.14f, 0.94f};
constexpr Rgba kMid{0.55f, 0.55f, 0.55f, 1.0f};
constexpr Rgba kBright{0.85f, 0.85f, 0.85f, 1.0f};
// Equal to kRim in value but used for cores, eyes and highlights, so outlines can be changed
// without touching those.
constexpr Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Not a grey, unlike the constants above; both painters that use it are registered in the table
// with keepWhite set.
constexpr Rgba kPupil{0.05f, 0.02f, 0.08f, 1.0f};

constexpr float kRad = std::numbers::pi_v<float> / 180.0f;

/// A point at angle a (degrees, 0 = up, clockwise) and radius r.
Vector2 Polar(float deg, float r) {
    // Sine goes to x and cosine to y, the reverse of the usual form, which is what makes 0 degrees
    // point up: Polar(90, r) lands on (r, 0).
    return {r * std::sin(deg * kRad), r * std::cos(deg * kRad)};
}

// Corners lie 360/n degrees apart from startDeg on, and the first is not repeated at the end. With
// n = 6 a start of 0 puts a corner at the top, while 30 puts a flat side there. With n = 4 and a
// start of 0 the result is a diamond.
Pts Ngon(int n, float r, float startDeg = 0.0f) {
    Pts p;
    for (int i = 0; i < n; ++i) {
        p.push_back(Polar(startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(n), r));
    }
    return p;
}

// Steps through 2n points, 180/n degrees apart, with even steps on the outer radius and odd ones
// on the inner, so the first tip lies at startDeg. Star(4, 1.0, 0.2) has tips at 0, 90, 180 and
// 270 degrees and notches halfway between them.
Pts Star(int n, float outer, float inner, float startDeg = 0.0f) {
    Pts p;
    for (int i = 0; i < 2 * n; ++i) {
        p.push_back(Polar(startDeg + 180.0f * static_cast<float>(i) / static_cast<float>(n),
                          (i % 2) ? inner : outer));
    }
    return p;
}

/// A left-right symmetric outline from its right half, listed top to bottom.
Pts Mirror(const Pts& right) {
    Pts p = right;
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        // The left half is appended bottom to top, so the outline carries on round instead of
        // jumping back. Points exactly on the axis are skipped because their mirror image would be
        // a duplicate: four points with two on the axis give six. An outline that starts off the
        // axis, like the bat's at x = 0.2, gets a flat edge across the middle there.
        if (it->x != 0.0f) {
            p.push_back({-it->x, it->y});
        }
    }
    return p;
}

// Unlike Polar, this starts at the right-hand side, runs counter-clockwise and works in radians.
// The loop stops before i = n because that point would repeat the first.
Pts Ellipse(Vector2 c, float rx, float ry, int n = 40) {
    Pts p;
    for (int i = 0; i < n; ++i) {
        const float t =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({c.x + rx * std::cos(t), c.y + ry * std::sin(t)});
    }
    return p;
}

/// Body filled dim with a bright rim: the neon look every enemy shares.
void Hull(ArtCanvas& c, const Pts& outline, float rim = 0.085f) {
    // The fill must come before the stroke, or the nearly opaque body would cover whatever part of
    // the rim lies inside the outline.
    c.Polygon(outline, kBody);
    c.Stroke(outline, rim, kRim);
}

// --- The player's machine ---------------------------------------------------------------

void PaintPlayer(ArtCanvas& c) {
    c.Circle({0, 0}, 0.62f, kBody);
    c.Ring({0, 0}, 0.62f, 0.1f, kRim);
    const Pts hex = Ngon(6, 0.4f, 30.0f);
    c.Polygon(hex, Rgba{0.3f, 0.3f, 0.3f, 0.9f});
    c.Stroke(hex, 0.06f, kBright);
    // The nose is at the top, so the unrotated art faces up. The two stubs below, at 120 and 240
    // degrees, share out the circle evenly with it.
    c.Polygon({{0.0f, 0.98f}, {0.2f, 0.66f}, {-0.2f, 0.66f}}, kRim);
    for (float a : {120.0f, 240.0f}) {
        c.Line(Polar(a, 0.66f), Polar(a, 0.86f), 0.1f, kMid);
    }
}

// Kept apart from PaintPlayer so the table can give it its own layer with keepWhite set. The eyes,
// lights and cores of other sprites are split off for the same reason.
void PaintPlayerCore(ArtCanvas& c) {
    c.Circle({0, 0}, 0.17f, kWhite);
    c.Light({0, 0}, 0.42f, kWhite.WithAlpha(0.6f));
}

void PaintBlades(ArtCanvas& c) {
    for (int k = 0; k < 3; ++k) {
        const float base = 120.0f * static_cast<float>(k);
        Pts blade;
        // Outer edge of the blade: it sweeps 80 degrees while the radius grows from 0.5 to 1.0. As
        // blades start 120 degrees apart, a gap of 40 degrees is left before the next one.
        for (int i = 0; i <= 10; ++i) {
            const float t = static_cast<float>(i) / 10.0f;
            blade.push_back(Polar(base + 80.0f * t, 0.5f + 0.5f * std::pow(t, 0.8f)));
        }
        // Inner edge, walked back from tip to root so that the points form one closed outline. At
        // t = 1 both edges are at base + 80 degrees with radii 1.0 and 0.86, which gives a blunt
        // tip; at t = 0 the root spans 28 degrees of the 0.5 circle.
        for (int i = 10; i >= 0; --i) {
            const float t = static_cast<float>(i) / 10.0f;
            blade.push_back(Polar(base + 28.0f + 52.0f * t, 0.5f + 0.36f * t));
        }
        c.Polygon(blade, Rgba{0.7f, 0.7f, 0.7f, 0.85f});
        c.Stroke(blade, 0.045f, kRim);
    }
    // Drawn last so that it covers the blade roots, which all sit on this same 0.5 radius.
    c.Ring({0, 0}, 0.5f, 0.06f, kMid);
}

void PaintBubble(ArtCanvas& c) {
    c.Circle({0, 0}, 0.96f, kRim.WithAlpha(0.12f));
    c.Ring({0, 0}, 0.95f, 0.07f, kRim);
    c.Ring({0, 0}, 0.8f, 0.025f, kRim.WithAlpha(0.5f));
    c.Arc({0, 0}, 0.84f, -60.0f, -20.0f, 0.06f, kWhite.WithAlpha(0.8f));
}

void PaintOrb(ArtCanvas& c) {
    c.Circle({0, 0}, 0.5f, kMid);
    c.Ring({0, 0}, 0.72f, 0.08f, kRim);
    c.Light({0, 0}, 0.7f, kWhite.WithAlpha(0.7f));
}

void PaintChargeReady(ArtCanvas& c) {
    c.Ring({0, 0}, 0.9f, 0.06f, kRim);
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * static_cast<float>(k);
        // Each dash covers 25 of its 45 degrees, leaving gaps of 20. The table passes a symmetry
        // of 8 to match, so a change to the number of dashes has to be made in both places.
        c.Arc({0, 0}, 0.78f, a + 5.0f, a + 30.0f, 0.05f, kBright);
    }
}

void PaintBlast(ArtCanvas& c) {
    c.Circle({0, 0}, 0.92f, kRim.WithAlpha(0.18f));
    c.Ring({0, 0}, 0.9f, 0.09f, kRim);
    c.Ring({0, 0}, 0.6f, 0.04f, kMid);
}

// --- Enemies ------------------------------------------------------------------------------

void PaintZealot(ArtCanvas& c) {
    Hull(c, {{0.0f, 1.0f}, {0.74f, -0.8f}, {0.0f, -0.38f}, {-0.74f, -0.8f}});
    c.Line({0.0f, 0.58f}, {0.0f, -0.12f}, 0.07f, kBright);
}

void PaintZealotEye(ArtCanvas& c) {
    c.Circle({0.0f, 0.18f}, 0.11f, kWhite);
}

void PaintHunter(ArtCanvas& c) {
    // The barrels start at y = 0.05, well inside the hull, and are drawn first so the hull hides
    // their lower ends. They come out of its upper edge at about y = 0.3.
    for (float x : {-0.34f, 0.34f}) {
        c.Line({x, 0.05f}, {x, 0.98f}, 0.17f, kBright);
    }
    Hull(c, Mirror({{0.0f, 0.52f}, {0.88f, -0.06f}, {0.6f, -0.82f}, {0.0f, -0.46f}}));
    c.Polygon({{0.0f, 0.32f}, {0.14f, 0.12f}, {0.0f, -0.08f}, {-0.14f, 0.12f}}, kRim);
}

void PaintHyperFire(ArtCanvas& c) {
    // All three barrels start at the centre and rely on the octagon drawn afterwards to cover
    // everything but their ends.
    for (float a : {-30.0f, 0.0f, 30.0f}) {
        c.Line({0, 0}, Polar(a, 1.0f), 0.16f, kBright);
    }
    Hull(c, Ngon(8, 0.64f, 22.5f));
    c.Ring({0, 0}, 0.32f, 0.08f, kRim);
}

void PaintHyperFireCore(ArtCanvas& c) {
    c.Circle({0, 0}, 0.13f, kWhite);
}

void PaintBombBat(ArtCanvas& c) {
    Hull(c,
         Mirror({{0.2f, 0.22f},
                 {0.56f, 0.64f},
                 {1.0f, 0.44f},
                 {0.86f, 0.04f},
                 {1.0f, -0.34f},
                 {0.62f, -0.16f},
                 {0.46f, -0.46f},
                 {0.2f, -0.2f}}),
         0.075f);
    c.Polygon({{0.1f, 0.28f}, {0.24f, 0.58f}, {0.3f, 0.2f}}, kRim);
    c.Polygon({{-0.1f, 0.28f}, {-0.24f, 0.58f}, {-0.3f, 0.2f}}, kRim);
    // The head disc goes over the wings and ears, hiding the flat-edged middle of the wing outline
    // and the feet of the ears.
    c.Circle({0, 0}, 0.34f, kBody);
    c.Ring({0, 0}, 0.34f, 0.08f, kRim);
}

void PaintBatEyes(ArtCanvas& c) {
    c.Circle({0.13f, 0.06f}, 0.07f, kWhite);
    c.Circle({-0.13f, 0.06f}, 0.07f, kWhite);
}

void PaintBanner(ArtCanvas& c) {
    Hull(c, {{-0.7f, 0.86f}, {0.7f, 0.86f}, {0.7f, -0.24f}, {0.0f, -0.96f}, {-0.7f, -0.24f}});
    c.Line({-0.5f, 0.5f}, {0.5f, 0.5f}, 0.08f, kBright);
    c.Polygon({{0.0f, 0.26f}, {0.24f, -0.04f}, {0.0f, -0.34f}, {-0.24f, -0.04f}}, kRim);
}

void PaintBannerKnobs(ArtCanvas& c) {
    c.Circle({0.7f, 0.86f}, 0.1f, kWhite);
    c.Circle({-0.7f, 0.86f}, 0.1f, kWhite);
}

void PaintMegaSonic(ArtCanvas& c) {
    c.Line({0.26f, -0.28f}, {0.5f, -0.88f}, 0.09f, kMid);
    c.Line({-0.26f, -0.28f}, {-0.5f, -0.88f}, 0.09f, kMid);
    const float widths[3] = {0.09f, 0.075f, 0.06f};
    const float alphas[3] = {1.0f, 0.8f, 0.6f};
    // Three arcs at radii 0.56, 0.76 and 0.96, each thinner and fainter than the one inside it.
    // The last nearly fills the canvas, so a fourth at the same spacing would run past 1.
    for (int i = 0; i < 3; ++i) {
        c.Arc({0, 0}, 0.56f + 0.2f * static_cast<float>(i), -50.0f, 50.0f, widths[i],
              kRim.WithAlpha(alphas[i]));
    }
    c.Circle({0, 0}, 0.42f, kBody);
    c.Ring({0, 0}, 0.42f, 0.08f, kRim);
    c.Ring({0, 0}, 0.2f, 0.06f, kBright);
}

void PaintSaucer(ArtCanvas& c) {
    Pts dome;
    // Half an ellipse from right to left, closed by a straight base at y = 0.02. The saucer drawn
    // afterwards reaches up to y = 0.2 in the middle and hides that base.
    for (int i = 0; i <= 20; ++i) {
        const float t = std::numbers::pi_v<float> * static_cast<float>(i) / 20.0f;
        dome.push_back({0.44f * std::cos(t), 0.02f + 0.5f * std::sin(t)});
    }
    c.Polygon(dome, kMid.WithAlpha(0.45f));
    c.Stroke(dome, 0.06f, kBright, true);
    Hull(c, Ellipse({0.0f, -0.12f}, 1.0f, 0.32f), 0.08f);
}

void PaintSaucerLights(ArtCanvas& c) {
    for (float x : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) {
        c.Circle({x, -0.14f}, 0.065f, kWhite);
    }
}

void PaintDrone(ArtCanvas& c) {
    for (int k = 0; k < 4; ++k) {
        // Arms run along the diagonals. A rotor reaches 0.86 + 0.26 = 1.12 from the centre, but
        // only about 0.61 + 0.26 = 0.87 along either axis, so it still fits the square from -1 to
        // 1.
        const Vector2 tip = Polar(45.0f + 90.0f * static_cast<float>(k), 0.86f);
        c.Line({0, 0}, tip, 0.1f, kMid);
        c.Circle(tip, 0.26f, kBody);
        c.Ring(tip, 0.26f, 0.06f, kRim);
    }
    Hull(c, Ngon(4, 0.36f, 0.0f), 0.08f);
}

// --- Bosses -------------------------------------------------------------------------------

void PaintKracko(ArtCanvas& c) {
    for (int k = 0; k < 10; ++k) {
        // The 18-degree offset puts spikes on both sides of the vertical, with none pointing
        // straight up. They are drawn first so the cloud of discs covers their bases at radius
        // 0.66.
        const float a = 36.0f * static_cast<float>(k) + 18.0f;
        c.Polygon({Polar(a, 1.06f), Polar(a + 10.0f, 0.66f), Polar(a - 10.0f, 0.66f)}, kBright);
    }
    const Pts centres = {{0.0f, 0.12f},  {0.52f, -0.04f}, {-0.52f, -0.04f}, {0.3f, 0.44f},
                         {-0.3f, 0.44f}, {0.24f, -0.38f}, {-0.24f, -0.38f}};
    // Matched to centres by index, so both lists must keep the same length and order.
    std::vector<float> radii = {0.6f, 0.44f, 0.44f, 0.38f, 0.38f, 0.4f, 0.4f};
    c.Circles(centres, radii, kRim);
    // Painting the same discs again, each 0.075 smaller, leaves a bright rim only around the joint
    // outline, because the rims inside the cloud are covered by neighbouring discs. Stroking the
    // circles one by one would show every overlap. The smallest radius, 0.38, shrinks to 0.305, so
    // none reaches zero.
    for (float& r : radii) {
        r -= 0.075f;
    }
    c.Circles(centres, radii, kBody);
}

void PaintKrackoEye(ArtCanvas& c) {
    c.Circle({0.0f, 0.04f}, 0.3f, kWhite);
    c.Circle({0.0f, 0.02f}, 0.17f, Rgba{1.0f, 0.9f, 0.3f, 1.0f});
    c.Circle({0.0f, 0.02f}, 0.08f, kPupil);
    c.Circle({0.07f, 0.1f}, 0.04f, kWhite);
}

void PaintOracle(ArtCanvas& c) {
    c.Ring({0, 0}, 1.0f, 0.03f, kRim.WithAlpha(0.55f));
    Hull(c, {{0.0f, 0.98f}, {0.92f, -0.66f}, {-0.92f, -0.66f}}, 0.075f);
    Pts almond;
    // Upper lid: a parabola that is 0 at x = -0.62 and x = 0.62 and 0.3 high in the middle, so it
    // rises from y = -0.08 to y = 0.22.
    for (int i = 0; i <= 16; ++i) {
        const float x = -0.62f + 1.24f * static_cast<float>(i) / 16.0f;
        almond.push_back({x, -0.08f + 0.3f * (1.0f - (x / 0.62f) * (x / 0.62f))});
    }
    // Lower lid, walked back from right to left. It runs from 15 to 1 because the corners at 0 and
    // 16 are already in the list. It is slightly shallower, reaching y = -0.34.
    for (int i = 15; i >= 1; --i) {
        const float x = -0.62f + 1.24f * static_cast<float>(i) / 16.0f;
        almond.push_back({x, -0.08f - 0.26f * (1.0f - (x / 0.62f) * (x / 0.62f))});
    }
    c.Stroke(almond, 0.06f, kRim);
    c.Circle({0.0f, -0.08f}, 0.22f, kMid);
}

void PaintOracleEye(ArtCanvas& c) {
    // The height of -0.08 is the line through the corners of the eye in PaintOracle and the centre
    // of its iris disc; if that eye moves, this has to move with it.
    c.Circle({0.0f, -0.08f}, 0.1f, kWhite);
    c.Light({0.0f, -0.08f}, 0.35f, kWhite.WithAlpha(0.5f));
}

void PaintTwinEagle(ArtCanvas& c) {
    Hull(c,
         Mirror({{0.0f, 0.82f},
                 {0.14f, 0.56f},
                 {0.38f, 0.42f},
                 {1.0f, 0.64f},
                 {0.86f, 0.2f},
                 {1.0f, 0.02f},
                 {0.7f, -0.06f},
                 {0.8f, -0.32f},
                 {0.42f, -0.24f},
                 {0.22f, -0.56f},
                 {0.12f, -0.96f},
                 {0.0f, -0.8f}}),
         0.07f);
    // These chevrons are lines with two free ends, so they pass false where the body outlines rely
    // on the default.
    c.Stroke({{-0.3f, 0.1f}, {0.0f, -0.16f}, {0.3f, 0.1f}}, 0.06f, kBright, false);
    c.Stroke({{-0.22f, -0.12f}, {0.0f, -0.36f}, {0.22f, -0.12f}}, 0.05f, kMid, false);
}

void PaintEagleEyes(ArtCanvas& c) {
    c.Circle({0.09f, 0.52f}, 0.055f, kWhite);
    c.Circle({-0.09f, 0.52f}, 0.055f, kWhite);
}

void PaintBarrier(ArtCanvas& c) {
    c.Line({-0.95f, 0.0f}, {0.95f, 0.0f}, 0.3f, kRim.WithAlpha(0.35f));
    Pts zig;
    for (int i = 0; i <= 12; ++i) {
        // Thirteen points, 0.15 apart from x = -0.9 to 0.9. Even steps are low, so both ends
        // finish at y = -0.09, and the line stays within the 0.3 thick band behind it.
        zig.push_back({-0.9f + 1.8f * static_cast<float>(i) / 12.0f, (i % 2) ? 0.09f : -0.09f});
    }
    c.Stroke(zig, 0.05f, kRim, false);
}

void PaintKrackoTentacle(ArtCanvas& c) {
    // A tapering arm curling up from the body to its glowing muzzle at the tip.
    Pts outline;
    // One side of the arm, from base to tip. The half width shrinks linearly from 0.42 to 0, while
    // the sine term shifts the centre line sideways to make the curl.
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        outline.push_back({0.42f * (1.0f - t) + 0.12f * std::sin(t * 5.0f), -0.95f + 1.75f * t});
    }
    for (int i = 10; i >= 0; --i) {
        const float t = static_cast<float>(i) / 10.0f;
        // The other side, from tip back to base, with the same sway. The extra -0.06 * t keeps the
        // tip 0.06 wide at t = 1, where both half widths are 0 and the two sides would otherwise
        // meet in a point.
        outline.push_back(
            {-0.42f * (1.0f - t) + 0.12f * std::sin(t * 5.0f) - 0.06f * t, -0.95f + 1.75f * t});
    }
    Hull(c, outline, 0.08f);
    for (int i = 0; i < 4; ++i) {
        // Spots at t = 0.15, 0.33, 0.51 and 0.69, with radii falling from 0.1 to 0.055 as the arm
        // narrows. They repeat the sway formula of the outline, so the two must be changed
        // together to keep the spots on the arm.
        const float t = 0.15f + 0.18f * static_cast<float>(i);
        c.Circle({0.12f * std::sin(t * 5.0f), -0.95f + 1.75f * t}, 0.1f - 0.015f * i, kMid);
    }
}

void PaintTentacleMuzzle(ArtCanvas& c) {
    c.Light({0.0f, 0.82f}, 0.3f, kWhite.WithAlpha(0.6f));
    c.Circle({0.0f, 0.82f}, 0.1f, kWhite);
}

void PaintBigEye(ArtCanvas& c) {
    c.Circle({0, 0}, 0.92f, kWhite);
    c.Circle({0.0f, 0.18f}, 0.5f, Rgba{1.0f, 0.85f, 0.25f, 1.0f});
    c.Circle({0.0f, 0.26f}, 0.26f, kPupil);
    c.Circle({0.16f, 0.42f}, 0.1f, kWhite);
}

void PaintSpikes(ArtCanvas& c) {
    c.Polygon(Star(14, 1.0f, 0.62f), kRim.WithAlpha(0.9f));
    // The smaller dark star leaves the brighter one showing as an edge. The edge is wider at the
    // tips (1.0 against 0.86) than in the notches (0.62 against 0.56).
    c.Polygon(Star(14, 0.86f, 0.56f), kBody);
}

void PaintLaser(ArtCanvas& c) {
    // Fills the square from edge to edge with no rounded ends. PaintLaserCore runs the same full
    // height, so the two layers end together.
    c.Polygon({{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}, kRim.WithAlpha(0.55f));
}

void PaintLaserCore(ArtCanvas& c) {
    c.Polygon({{-0.35f, -1.0f}, {0.35f, -1.0f}, {0.35f, 1.0f}, {-0.35f, 1.0f}}, kWhite);
}

// A gun's sight: a thin beam, brightest along its middle.
void PaintAimLine(ArtCanvas& c) {
    c.Polygon({{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}, kMid);
    c.Polygon({{-0.4f, -1.0f}, {0.4f, -1.0f}, {0.4f, 1.0f}, {-0.4f, 1.0f}}, kWhite);
}

void PaintEagleShield(ArtCanvas& c) {
    c.Circle({0, 0}, 0.98f, kRim.WithAlpha(0.12f));
    c.Ring({0, 0}, 0.95f, 0.07f, kRim);
    c.Stroke(Ngon(6, 0.22f, 30.0f), 0.035f, kMid.WithAlpha(0.7f));
    for (int k = 0; k < 6; ++k) {
        // Six cells around the central one, every 60 degrees from straight up. Starting the
        // hexagons at 30 degrees turns their flat sides towards those directions, so neighbouring
        // cells face each other side to side. The farthest corners stay within 0.62 + 0.22 = 0.84,
        // inside the ring at 0.95.
        const Vector2 at = Polar(60.0f * static_cast<float>(k), 0.62f);
        Pts hex = Ngon(6, 0.22f, 30.0f);
        for (Vector2& p : hex) {
            p = p + at;
        }
        c.Stroke(hex, 0.035f, kMid.WithAlpha(0.7f));
    }
}

void PaintBossMarkLocked(ArtCanvas& c) {
    Hull(c, Ngon(6, 0.95f, 30.0f), 0.1f);
    c.Ring({0.0f, 0.12f}, 0.24f, 0.09f, kMid);
    // The block covers the lower part of the ring, and since both use the same opaque grey they
    // merge into a single padlock shape.
    c.Polygon({{-0.34f, -0.5f}, {0.34f, -0.5f}, {0.34f, 0.05f}, {-0.34f, 0.05f}}, kMid);
}

// --- Projectiles --------------------------------------------------------------------------

void PaintBullet(ArtCanvas& c) {
    c.Ring({0, 0}, 0.62f, 0.28f, kRim);
}
// Shared by several rows, among them the bullet, the spark and the shot particle, so a new size
// here changes them all.
void PaintHotCore(ArtCanvas& c) {
    c.Circle({0, 0}, 0.4f, kWhite);
}

void PaintBannerBullet(ArtCanvas& c) {
    c.Line({0.0f, -0.66f}, {0.0f, 0.66f}, 0.6f, kRim);
}
void PaintBoltCore(ArtCanvas& c) {
    c.Line({0.0f, -0.6f}, {0.0f, 0.6f}, 0.22f, kWhite);
}

void PaintOracleBullet(ArtCanvas& c) {
    c.Circle({0, 0}, 0.58f, kMid);
    c.Ring({0, 0}, 0.62f, 0.1f, kRim);
    c.Polygon(Star(4, 1.0f, 0.2f), kBright);
}

void PaintMissile(ArtCanvas& c) {
    c.Polygon({{-0.17f, -0.62f}, {0.17f, -0.62f}, {0.0f, -1.0f}}, kMid);
    c.Polygon({{0.14f, -0.2f}, {0.44f, -0.64f}, {0.14f, -0.54f}}, kRim);
    c.Polygon({{-0.14f, -0.2f}, {-0.44f, -0.64f}, {-0.14f, -0.54f}}, kRim);
    // The thickness of 0.42 equals the width of the nose's base, which runs from -0.21 to 0.21.
    // Change both together, or a step appears where they join at y = 0.44.
    c.Line({0.0f, -0.56f}, {0.0f, 0.44f}, 0.42f, kRim);
    c.Polygon({{-0.21f, 0.44f}, {0.21f, 0.44f}, {0.0f, 0.98f}}, kRim);
}

void PaintMissileBody(ArtCanvas& c) {
    c.Line({0.0f, -0.5f}, {0.0f, 0.44f}, 0.2f, kWhite);
}

// --- Effects ------------------------------------------------------------------------------

void PaintExplosion(ArtCanvas& c) {
    c.Polygon(Star(12, 1.0f, 0.52f), kMid.WithAlpha(0.8f));
    c.Ring({0, 0}, 0.78f, 0.06f, kBright);
    // The six tips start at 30 degrees, between the sixths of the circle where the twelve-pointed
    // star also has tips. The whole figure still repeats every 60 degrees, which matches the 6
    // passed in the table.
    c.Polygon(Star(6, 0.62f, 0.3f, 30.0f), kRim);
}

void PaintBurstCore(ArtCanvas& c) {
    c.Circle({0, 0}, 0.26f, kWhite);
    c.Light({0, 0}, 0.7f, kWhite.WithAlpha(0.6f));
}

void PaintCyberExplosion(ArtCanvas& c) {
    c.Circle({0, 0}, 0.95f, kRim.WithAlpha(0.14f));
    c.Ring({0, 0}, 0.92f, 0.07f, kRim);
    c.Stroke(Ngon(6, 0.66f), 0.05f, kBright);
    for (int k = 0; k < 6; ++k) {
        // Spokes end at 0.66, exactly on the corners of the hexagon, which also start at 0
        // degrees. They begin at 0.3, just outside the 0.26 disc that PaintBurstCore draws in the
        // layer above.
        c.Line(Polar(60.0f * static_cast<float>(k), 0.3f),
               Polar(60.0f * static_cast<float>(k), 0.66f), 0.04f, kBright);
    }
}

void PaintSpark(ArtCanvas& c) {
    c.Polygon(Star(4, 1.0f, 0.12f), kBright);
    c.Polygon(Star(4, 0.55f, 0.1f, 45.0f), kMid);
}

void PaintSlash(ArtCanvas& c) {
    Pts crescent;
    for (int i = 0; i <= 16; ++i) {
        crescent.push_back(Polar(-78.0f + 156.0f * static_cast<float>(i) / 16.0f, 1.0f));
    }
    for (int i = 16; i >= 0; --i) {
        const Vector2 p = Polar(-78.0f + 156.0f * static_cast<float>(i) / 16.0f, 0.78f);
        // Lowering the inner arc by 0.12 makes the crescent taper: in the middle it is 1.0 - (0.78
        // - 0.12) = 0.34 thick, and it narrows towards both ends.
        crescent.push_back({p.x, p.y - 0.12f});
    }
    c.Polygon(crescent, kRim.WithAlpha(0.95f));
}

void PaintHit(ArtCanvas& c) {
    c.Polygon(Star(4, 1.0f, 0.28f), kRim);
}

void PaintFlame(ArtCanvas& c) {
    // A disc and a triangle of one colour form a single teardrop; the brighter pair below repeats
    // it smaller and lower, so the outer tongue shows around it.
    c.Circles({{0.0f, -0.3f}}, {0.56f}, kMid);
    c.Polygon({{-0.5f, -0.16f}, {0.0f, 1.0f}, {0.5f, -0.16f}}, kMid);
    c.Circles({{0.0f, -0.36f}}, {0.34f}, kRim);
    c.Polygon({{-0.3f, -0.26f}, {0.0f, 0.5f}, {0.3f, -0.26f}}, kRim);
}

void PaintRock(ArtCanvas& c) {
    const float radii[10] = {0.92f, 0.78f, 0.96f, 0.7f, 0.88f, 0.97f, 0.74f, 0.9f, 0.82f, 0.98f};
    // Degrees added to an even 36-degree spacing. The closest neighbours are still 25 degrees
    // apart, so the corners keep their order round the centre and the outline does not cross
    // itself. The fixed numbers also give the same rock each time it is painted.
    const float jitter[10] = {0, 6, -5, 8, -3, 4, -7, 2, 5, -4};
    Pts rock;
    for (int k = 0; k < 10; ++k) {
        rock.push_back(Polar(36.0f * static_cast<float>(k) + jitter[k], radii[k]));
    }
    c.Polygon(rock, Rgba{0.2f, 0.17f, 0.15f, 0.96f});
    c.Stroke(rock, 0.07f, kRim);
    c.Ring({0.26f, 0.2f}, 0.16f, 0.05f, kMid);
    c.Ring({-0.3f, -0.26f}, 0.12f, 0.045f, kMid);
    c.Ring({0.12f, -0.48f}, 0.08f, 0.04f, kMid);
}

void PaintWarning(ArtCanvas& c) {
    const Pts tri = {{0.0f, 0.9f}, {0.96f, -0.76f}, {-0.96f, -0.76f}};
    c.Polygon(tri, Rgba{0.25f, 0.25f, 0.25f, 0.9f});
    c.Stroke(tri, 0.1f, kRim);
}

void PaintWarningMark(ArtCanvas& c) {
    c.Line({0.0f, 0.4f}, {0.0f, -0.16f}, 0.17f, kWhite);
    c.Circle({0.0f, -0.46f}, 0.1f, kWhite);
}

void PaintDot(ArtCanvas& c) {
    c.Light({0, 0}, 1.0f, kWhite.WithAlpha(0.55f));
    c.Light({0, 0}, 0.45f, kWhite);
}

// Painter of row 0, which stands in for names that Find cannot place and for ids that Kind
// rejects.
void PaintGeneric(ArtCanvas& c) {
    Hull(c, Ngon(6, 0.86f, 30.0f), 0.09f);
    c.Circle({0, 0}, 0.22f, kBright);
}

// --- Hints and interface icons -----------------------------------------------------------

// The tutorial's pointer: a ring on the spot, a finger coming down on its centre.
void PaintTapRing(ArtCanvas& c) {
    c.Ring({0.0f, -0.42f}, 0.52f, 0.09f, kRim);
    c.Ring({0.0f, -0.42f}, 0.3f, 0.05f, kMid);
}

void PaintFinger(ArtCanvas& c) {
    // The fingertip at (0, -0.5) lies close to the centre of PaintTapRing at (0, -0.42). The two
    // are layers of one sprite, so moving either alone makes the finger miss the ring.
    const Pts hand = {{-0.15f, -0.36f}, {-0.1f, -0.46f}, {0.0f, -0.5f},   {0.1f, -0.46f},
                      {0.15f, -0.36f},  {0.15f, 0.16f},  {0.6f, 0.22f},   {0.66f, 0.92f},
                      {-0.08f, 0.96f},  {-0.2f, 0.66f},  {-0.44f, 0.46f}, {-0.34f, 0.34f},
                      {-0.15f, 0.42f}};
    Hull(c, hand, 0.07f);
    c.Line({0.15f, 0.42f}, {0.6f, 0.47f}, 0.045f, kMid);
    c.Line({0.15f, 0.66f}, {0.62f, 0.7f}, 0.045f, kMid);
}

void PaintPulseRing(ArtCanvas& c) {
    c.Ring({0.0f, 0.0f}, 0.9f, 0.07f, kRim);
}

// The zealot lesson's target marker: corner brackets round a ring and a centre dot.
void PaintTargetMarker(ArtCanvas& c) {
    for (int k = 0; k < 4; ++k) {
        // The two low bits of k choose the corner: 0 is bottom left, 1 bottom right, 2 top left
        // and 3 top right.
        const float sx = (k & 1) != 0 ? 1.0f : -1.0f;
        const float sy = (k & 2) != 0 ? 1.0f : -1.0f;
        c.Stroke({{sx * 0.45f, sy * 0.9f}, {sx * 0.9f, sy * 0.9f}, {sx * 0.9f, sy * 0.45f}}, 0.1f,
                 kRim, false);
    }
    c.Ring({0.0f, 0.0f}, 0.42f, 0.07f, kMid);
    c.Circle({0.0f, 0.0f}, 0.12f, kRim);
}

// The Data count's icon: a cut crystal.
void PaintDataIcon(ArtCanvas& c) {
    const Pts gem = {{0.0f, 0.95f}, {0.7f, 0.3f}, {0.0f, -0.95f}, {-0.7f, 0.3f}};
    Hull(c, gem, 0.09f);
    c.Line({-0.7f, 0.3f}, {0.7f, 0.3f}, 0.06f, kMid);
    c.Line({0.0f, 0.95f}, {0.0f, -0.95f}, 0.05f, kMid);
}

// Supplies the defaults so that a plain layer in the table needs only its painter. The braces fill
// SpriteArtLayer by position, so this order has to follow the struct's fields.
constexpr SpriteArtLayer L(void (*p)(ArtCanvas&), int symmetry = 1, float spin = 0.0f,
                           bool keepWhite = false) {
    return {p, symmetry, spin, keepWhite};
}

// Rows 0 and 1 must stay the generic shape and the dot, because Generic, Dot, Kind and the search
// in Find count on those positions. Keys have to be lower-case letters and digits only, since they
// are compared with normalised names. The number after the layer list equals the number of layers
// in that row. When adding a row, raise the array size as well: too many rows do not compile,
// while too few leave default-filled entries that the searches would still visit.
const std::array<SpriteArtKind, 54> kKinds = {{
    {"generic", Rgba::Hex(0xFFFFFF), {L(PaintGeneric, 6)}, 1, 1.0f, 1.0f, 0.2f},
    {"particle", Rgba::Hex(0xFFFFFF), {L(PaintDot, 0)}, 1, 1.0f, 0.0f, 0.2f},
    {"player",
     Rgba::Hex(0x2EF9FF),
     {L(PaintPlayer), L(PaintPlayerCore, 0, 0, true)},
     2,
     1.0f,
     1.1f,
     0.22f},
    {"playerblades", Rgba::Hex(0xCFFBFF), {L(PaintBlades, 3, -540.0f)}, 1, 1.02f, 0.9f, 0.16f},
    {"playershield", Rgba::Hex(0x45B4FF), {L(PaintBubble, 0)}, 1, 1.0f, 0.8f, 0.12f},
    {"chargeorb", Rgba::Hex(0x00FFFF), {L(PaintOrb, 0)}, 1, 0.8f, 1.0f, 0.3f},
    {"chargeready", Rgba::Hex(0x00FFFF), {L(PaintChargeReady, 8, 90.0f)}, 1, 1.0f, 0.9f, 0.14f},
    {"reviveblast", Rgba::Hex(0xFFFFFF), {L(PaintBlast, 0)}, 1, 1.0f, 0.8f, 0.1f},
    {"zealot",
     Rgba::Hex(0xFF3864),
     {L(PaintZealot), L(PaintZealotEye, 1, 0, true)},
     2,
     1.05f,
     1.0f,
     0.2f},
    {"hunter", Rgba::Hex(0xFF8C1A), {L(PaintHunter)}, 1, 1.05f, 1.0f, 0.2f},
    {"hyperfire",
     Rgba::Hex(0xFFE03A),
     {L(PaintHyperFire), L(PaintHyperFireCore, 0, 0, true)},
     2,
     1.05f,
     1.0f,
     0.2f},
    {"bombbat",
     Rgba::Hex(0xB44CFF),
     {L(PaintBombBat), L(PaintBatEyes, 1, 0, true)},
     2,
     1.05f,
     1.0f,
     0.2f},
    {"banner",
     Rgba::Hex(0x39FF88),
     {L(PaintBanner), L(PaintBannerKnobs, 1, 0, true)},
     2,
     1.05f,
     1.0f,
     0.2f},
    {"megasonic", Rgba::Hex(0x3C8DFF), {L(PaintMegaSonic)}, 1, 1.05f, 1.0f, 0.2f},
    {"flyingsaucer",
     Rgba::Hex(0x9DFF3A),
     {L(PaintSaucer), L(PaintSaucerLights, 1, 0, true)},
     2,
     1.05f,
     1.0f,
     0.2f},
    {"drone", Rgba::Hex(0xFF4FD8), {L(PaintDrone, 4)}, 1, 1.15f, 1.0f, 0.2f},
    {"kracko",
     Rgba::Hex(0x8FD6FF),
     {L(PaintKracko), L(PaintKrackoEye, 1, 0, true)},
     2,
     1.08f,
     0.9f,
     0.14f},
    {"oracle",
     Rgba::Hex(0xC77DFF),
     {L(PaintOracle), L(PaintOracleEye, 0, 0, true)},
     2,
     1.05f,
     0.9f,
     0.14f},
    {"twineagle",
     Rgba::Hex(0xFFC23A),
     {L(PaintTwinEagle), L(PaintEagleEyes, 1, 0, true)},
     2,
     1.05f,
     0.9f,
     0.14f},
    {"krackobody", Rgba::Hex(0x8FFF6A), {L(PaintKracko)}, 1, 1.08f, 0.9f, 0.14f},
    {"krackoeye", Rgba::Hex(0xFFFFFF), {L(PaintBigEye, 1, 0, true)}, 1, 0.95f, 0.5f, 0.1f},
    {"krackotentacle",
     Rgba::Hex(0x7CF25A),
     {L(PaintKrackoTentacle), L(PaintTentacleMuzzle, 1, 0, true)},
     2,
     1.0f,
     0.9f,
     0.16f},
    {"krackospikes", Rgba::Hex(0xFF7A4A), {L(PaintSpikes, 14)}, 1, 1.0f, 1.2f, 0.18f},
    {"oraclelaser",
     Rgba::Hex(0xFF5AE6),
     {L(PaintLaser, 0), L(PaintLaserCore, 0, 0, true)},
     2,
     1.0f,
     1.6f,
     0.4f},
    // Long and thin: its halo is sized by its length, so it asks for a small one.
    {"aimline", Rgba::Hex(0xFF4060), {L(PaintAimLine, 2)}, 1, 1.0f, 1.0f, 0.012f},
    {"eagleshield", Rgba::Hex(0xFFD36A), {L(PaintEagleShield, 6)}, 1, 1.0f, 1.1f, 0.16f},
    {"bossmarklocked", Rgba::Hex(0x6A7A90), {L(PaintBossMarkLocked)}, 1, 1.0f, 0.4f, 0.1f},
    {"krackomark",
     Rgba::Hex(0x8FFF6A),
     {L(PaintKracko), L(PaintKrackoEye, 1, 0, true)},
     2,
     1.08f,
     1.0f,
     0.2f},
    {"oraclemark",
     Rgba::Hex(0xC77DFF),
     {L(PaintOracle), L(PaintOracleEye, 0, 0, true)},
     2,
     1.05f,
     1.0f,
     0.2f},
    {"twineaglemark",
     Rgba::Hex(0xFFC23A),
     {L(PaintTwinEagle), L(PaintEagleEyes, 1, 0, true)},
     2,
     1.05f,
     1.0f,
     0.2f},
    {"barrier", Rgba::Hex(0xFFD36A), {L(PaintBarrier, 2)}, 1, 1.0f, 1.2f, 0.2f},
    {"bullet",
     Rgba::Hex(0xFF5A3A),
     {L(PaintBullet, 0), L(PaintHotCore, 0, 0, true)},
     2,
     0.8f,
     1.3f,
     0.35f},
    {"bannerbullet",
     Rgba::Hex(0x39FF88),
     {L(PaintBannerBullet, 2), L(PaintBoltCore, 2, 0, true)},
     2,
     1.0f,
     1.3f,
     0.3f},
    {"oraclebullet",
     Rgba::Hex(0xD08CFF),
     {L(PaintOracleBullet, 4), L(PaintHotCore, 0, 0, true)},
     2,
     1.0f,
     1.2f,
     0.3f},
    {"homingmissile",
     Rgba::Hex(0xFF9A2E),
     {L(PaintMissile), L(PaintMissileBody, 2, 0, true)},
     2,
     1.0f,
     1.1f,
     0.25f},
    {"explosion",
     Rgba::Hex(0xFFA033),
     {L(PaintExplosion, 6), L(PaintBurstCore, 0, 0, true)},
     2,
     1.0f,
     1.0f,
     0.18f},
    {"oracleexplosion",
     Rgba::Hex(0xC77DFF),
     {L(PaintExplosion, 6), L(PaintBurstCore, 0, 0, true)},
     2,
     1.0f,
     1.0f,
     0.18f},
    {"bossdeath",
     Rgba::Hex(0xFFD060),
     {L(PaintExplosion, 6), L(PaintBurstCore, 0, 0, true)},
     2,
     1.0f,
     0.9f,
     0.12f},
    {"cyberexplosion",
     Rgba::Hex(0x4DFFD0),
     {L(PaintCyberExplosion, 6), L(PaintBurstCore, 0, 0, true)},
     2,
     1.0f,
     1.0f,
     0.12f},
    {"spark",
     Rgba::Hex(0x99E6FF),
     {L(PaintSpark, 4), L(PaintHotCore, 0, 0, true)},
     2,
     1.0f,
     1.2f,
     0.25f},
    {"slash", Rgba::Hex(0xFFFFFF), {L(PaintSlash)}, 1, 1.0f, 1.0f, 0.18f},
    {"slashblue", Rgba::Hex(0x33E6FF), {L(PaintSlash)}, 1, 1.0f, 1.0f, 0.18f},
    {"hitparticle", Rgba::Hex(0xFFF299), {L(PaintHit, 4)}, 1, 1.0f, 1.2f, 0.25f},
    {"shotparticle",
     Rgba::Hex(0xFF6650),
     {L(PaintHit, 4), L(PaintHotCore, 0, 0, true)},
     2,
     1.0f,
     1.2f,
     0.25f},
    {"flame", Rgba::Hex(0xFF7319), {L(PaintFlame)}, 1, 1.0f, 1.1f, 0.25f},
    {"aerolito", Rgba::Hex(0xFF7A3A), {L(PaintRock)}, 1, 1.0f, 0.8f, 0.14f},
    {"shield", Rgba::Hex(0x45E6FF), {L(PaintBubble, 0)}, 1, 1.0f, 0.8f, 0.12f},
    {"warning",
     Rgba::Hex(0xFF3030),
     {L(PaintWarning), L(PaintWarningMark, 1, 0, true)},
     2,
     1.0f,
     1.1f,
     0.2f},
    {"missile",
     Rgba::Hex(0xFF9A2E),
     {L(PaintMissile), L(PaintMissileBody, 2, 0, true)},
     2,
     1.0f,
     1.1f,
     0.25f},
    {"rock", Rgba::Hex(0xFF7A3A), {L(PaintRock)}, 1, 1.0f, 0.8f, 0.14f},
    {"taphere", Rgba::Hex(0xFFD940), {L(PaintTapRing, 0), L(PaintFinger)}, 2, 1.0f, 1.0f, 0.14f},
    {"tappulse", Rgba::Hex(0xFFD940), {L(PaintPulseRing, 0)}, 1, 1.0f, 0.9f, 0.1f},
    {"destroytext", Rgba::Hex(0xFF4060), {L(PaintTargetMarker, 4, 60.0f)}, 1, 1.0f, 1.0f, 0.16f},
    {"dataicon", Rgba::Hex(0xFFD940), {L(PaintDataIcon)}, 1, 1.0f, 0.9f, 0.14f},
}};

// Drops everything but letters and digits and lowers the case, so "Bullet_Banner" and "bullet
// banner" both become "bulletbanner". The result is empty when the name holds no such characters.
std::string Normalise(std::string_view name) {
    std::string out;
    for (char ch : name) {
        // The cast is required: passing a negative char to isalnum or tolower is undefined
        // behaviour, and bytes above 127 are negative where char is signed.
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
        }
    }
    return out;
}

int Exact(std::string_view key) {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (kKinds[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

// Tries ever looser matches and stops at the first hit: the whole name, the name without one
// leading category word, then any key contained in it. "Enemy_Zealot (Clone)" becomes
// "enemyzealotclone"; it fails as a whole and as "zealotclone", then matches the contained key
// "zealot". The result is always a valid index, with the generic row for empty or unknown names.
int SpriteArt::Find(std::string_view spriteName) {
    const std::string key = Normalise(spriteName);
    if (key.empty()) {
        return Generic();
    }
    // Runs before prefixes are removed so that keys which themselves begin with one, such as
    // "bossdeath", are found whole.
    if (int k = Exact(key); k >= 0) {
        return k;
    }
    for (std::string_view prefix : {"enemy", "boss", "fx", "effect", "projectile", "sprite"}) {
        // The strict size test guarantees that something is left after the prefix. Only one prefix
        // is removed per try; a name with two, like "enemybosskracko", falls through to the search
        // below.
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0) {
            if (int k = Exact(std::string_view(key).substr(prefix.size())); k >= 0) {
                return k;
            }
        }
    }
    // Last resort: the longest known name inside it ("bullet_banner" is a banner bullet).
    int best = -1;
    std::size_t bestLen = 0;
    // Starts at 2 so the generic and dot rows cannot win by containment: "smokeparticle" ends up
    // generic, though "fx_particle" reaches the dot through the prefix step.
    for (std::size_t i = 2; i < kKinds.size(); ++i) {
        const std::string_view k = kKinds[i].key;
        // The comparison is strict, so among keys of equal length the earlier row wins. The bullet
        // step below depends on this.
        if (k.size() > bestLen && key.find(k) != std::string::npos) {
            best = static_cast<int>(i);
            bestLen = k.size();
        }
    }
    // In "bulletbanner" both "banner" and "bullet" match with six letters, and "banner" wins
    // because its row comes first. The shooter would then be drawn in place of its shot, so the
    // match is redirected to "bannerbullet". The same holds for "oracle"; both rows must stay
    // above "bullet" for this to work.
    if (best >= 0 && key.find("bullet") != std::string::npos && kKinds[best].key != "bullet") {
        for (std::string_view owner : {"banner", "oracle"}) {
            if (kKinds[best].key == owner) {
                return Exact(std::string(owner) + "bullet");
            }
        }
    }
    return best >= 0 ? best : Generic();
}

// Accepts any id: negative ones, such as the -1 from Exact, and those past the end give the
// generic row. The reference points into the constant table, so it stays valid while the program
// runs.
const SpriteArtKind& SpriteArt::Kind(int id) {
    if (id < 0 || id >= static_cast<int>(kKinds.size())) {
        return kKinds[0];
    }
    return kKinds[static_cast<std::size_t>(id)];
}

// Valid ids run from 0 to one less than this.
int SpriteArt::Count() {
    return static_cast<int>(kKinds.size());
}
int SpriteArt::Generic() {
    return 0;
}
// The position of the "particle" row, written as a number rather than looked up, so it has to be
// updated if that row moves.
int SpriteArt::Dot() {
    return 1;
}

}  // namespace engine
