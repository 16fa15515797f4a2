/*
 * Draws shapes and pictures into small in-memory buffers and checks the pixels. Shape tests
 * compare the summed red with an exact area, while the tests of blits, queues, recordings and runs
 * draw one scene in two ways or recompute it with a plain scalar formula and mostly demand equal
 * bytes. Buffer, raster and clip persist between the draws of one test, so a test clears or resets
 * them where a later step needs a fresh start. The loop width chosen through WidestLoops() lives
 * outside the fixture, and the tests that change it finish with it at Avx512.
 */
#include "platform/sdl/Raster.h"

#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/CpuFeatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace client_test {
namespace {

using namespace engine;

/// A small black buffer; red is painted at full strength so coverage = red / 255.
class RasterTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every one starts on opaque black and no clip or
    // pixel leaks from one test into the next.
    RasterTest() : buf(200, 160), raster(buf) { raster.Clear(Rgba{0, 0, 0, 1}); }

    // Gives the painted area in square pixels: a full pixel counts 1, a half-covered one about
    // 0.5. This holds for red on black without overlaps. Coverage is stored in 8 bits, so edge
    // pixels carry small rounding errors and most callers allow a tolerance.
    double RedArea() const {
        double sum = 0.0;
        for (int y = 0; y < buf.Height(); ++y) {
            for (int x = 0; x < buf.Width(); ++x) {
                sum += PixelBuffer::R(buf.At(x, y)) / 255.0;
            }
        }
        return sum;
    }
    int Red(int x, int y) const { return PixelBuffer::R(buf.At(x, y)); }

    // Has to stay declared above the raster: members are built in declaration order, and the
    // raster's constructor is handed this buffer.
    PixelBuffer buf;
    Raster raster;
    const Rgba red{1, 0, 0, 1};
};

TEST_F(RasterTest, CircleCoversItsArea) {
    for (float r : {3.0f, 10.5f, 40.0f, 70.0f}) {
        raster.Clear(Rgba{0, 0, 0, 1});
        raster.FillCircle({100.0f, 80.0f}, r, red);
        const double exact = std::numbers::pi * r * r;
        // The tolerance grows with the area and has a floor of one pixel for small discs. Radius 3
        // has an area of 28.3 and may be off by 1.28; radius 70 has 15394 and may be off by about
        // 155.
        EXPECT_NEAR(RedArea(), exact, exact * 0.01 + 1.0) << r;
        EXPECT_EQ(Red(100, 80), 255) << r;
    }
}

TEST_F(RasterTest, CirclesOfManySizesDrawTheSameThroughOneRasterAsEachThroughAFreshOne) {
    // More sizes than a converter keeps the vertices of, growing and then shrinking back
    // through sizes it dropped, filled and as rings (whose holes run the other way).
    PixelBuffer fresh(200, 160);
    Raster(fresh).Clear(Rgba{0, 0, 0, 1});
    const Rgba light{0.3f, 0.8f, 0.5f, 0.6f};
    for (int pass = 0; pass < 2; ++pass) {
        for (int step = 0; step < 24; ++step) {
            // The first pass runs through the sizes upwards and the second downwards, with radii
            // from 0.7 to 67.4, so the shared raster meets each size again after many others.
            const int i = pass == 0 ? step : 23 - step;
            const float r = 0.7f + 2.9f * static_cast<float>(i);
            const Vector2 centre{20.0f + 7.3f * static_cast<float>(i), 30.0f + 53.0f * pass};
            // A raster built for this one draw has nothing left over from earlier sizes, which
            // makes its result the reference. Its buffer is shared by all draws, so both pictures
            // build up in the same order.
            Raster once(fresh);
            if (i % 3 == 2) {
                raster.Ring(centre, r, 2.5f, light, BlendMode::Add);
                once.Ring(centre, r, 2.5f, light, BlendMode::Add);
            } else {
                raster.FillCircle(centre, r, light, BlendMode::Add);
                once.FillCircle(centre, r, light, BlendMode::Add);
            }
        }
    }
    for (int y = 0; y < buf.Height(); ++y) {
        for (int x = 0; x < buf.Width(); ++x) {
            ASSERT_EQ(buf.At(x, y), fresh.At(x, y)) << "x " << x << " y " << y;
        }
    }
}

TEST_F(RasterTest, RingCoversOnlyItsBand) {
    raster.Ring({100.0f, 80.0f}, 50.0f, 6.0f, red);
    // For a band centred on the radius the area is exactly 2 * pi * R * width, since 53 * 53 - 47
    // * 47 = 600 = 2 * 50 * 6. That is about 1885 square pixels.
    EXPECT_NEAR(RedArea(), 2.0 * std::numbers::pi * 50.0 * 6.0, 20.0);
    EXPECT_EQ(Red(100, 80), 0);    // the hole
    EXPECT_EQ(Red(150, 80), 255);  // on the band (centre 150.0 lies inside [147, 153])
}

TEST_F(RasterTest, ConcavePolygonLeavesItsNotchEmpty) {
    // An arrowhead with a notch at the bottom: area by the shoelace formula.
    const Vector2 arrow[] = {{100, 10}, {160, 150}, {100, 100}, {40, 150}};
    raster.FillPolygon(arrow, 4, red);
    double shoelace = 0.0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = arrow[i];
        const Vector2 b = arrow[(i + 1) % 4];
        shoelace += a.x * b.y - b.x * a.y;
    }
    // The sum comes to 10800 here, so the area is 5400: the outer triangle's 8400 less the notch's
    // 3000. Its sign depends on the direction the points run in, hence the absolute value.
    EXPECT_NEAR(RedArea(), std::abs(shoelace) * 0.5, 30.0);
    EXPECT_EQ(Red(100, 130), 0);   // inside the notch
    EXPECT_EQ(Red(100, 60), 255);  // in the body
}

TEST_F(RasterTest, EvenOddLeavesOverlapsOpenAndNonZeroFillsThem) {
    ScanConverter shape;
    const Vector2 a[] = {{20, 20}, {120, 20}, {120, 120}, {20, 120}};
    const Vector2 b[] = {{70, 70}, {170, 70}, {170, 150}, {70, 150}};
    // Both squares run the same way round and overlap from 70 to 120 on each axis. A point there,
    // such as (95, 95), has winding 2, which is even but not zero, so the two rules disagree about
    // it.
    shape.AddContour(a, 4);
    shape.AddContour(b, 4);
    raster.Fill(shape, red, BlendMode::Alpha, FillRule::EvenOdd);
    EXPECT_EQ(Red(95, 95), 0);
    EXPECT_EQ(Red(40, 40), 255);
    // There is no clear in between. The first fill left (95, 95) black, so the 255 there has to
    // come from this one, which also shows that a shape can be filled more than once.
    raster.Fill(shape, red, BlendMode::Alpha, FillRule::NonZero);
    EXPECT_EQ(Red(95, 95), 255);
}

TEST_F(RasterTest, ThickLineAndPolylineJoinsAreSolid) {
    raster.Line({20.0f, 80.0f}, {180.0f, 80.0f}, 10.0f, red);
    // The line has round ends: two half discs of radius 5 add one whole disc, so the area is 1600
    // + 78.5 = 1678.5.
    EXPECT_NEAR(RedArea(), 160.0 * 10.0 + std::numbers::pi * 25.0, 12.0);
    raster.Clear(Rgba{0, 0, 0, 1});
    const Vector2 zig[] = {{20, 20}, {100, 140}, {180, 20}};
    raster.Polyline(zig, 3, 12.0f, red);
    // The pixel lies 4 above the vertex at (100, 140), within the half width of 6, where the two
    // segments meet.
    EXPECT_EQ(Red(100, 136), 255);  // the joint itself: no hole where pieces meet
}

TEST_F(RasterTest, DrawingOutsideOrWithBadNumbersTouchesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    raster.FillCircle({-500.0f, -500.0f}, 30.0f, red);
    raster.FillCircle({nan, 10.0f}, 30.0f, red);
    raster.FillRect(300.0f, 300.0f, 400.0f, 400.0f, red);
    raster.FillRect(nan, 0.0f, 50.0f, 50.0f, red);
    // One ordinary point is mixed with infinite, NaN and huge ones, so the polygon has to be
    // dropped although part of it is usable.
    const Vector2 bad[] = {{0, 0}, {inf, 10}, {nan, nan}, {10, 1e30f}};
    raster.FillPolygon(bad, 4, red);
    // Floats near 1e9 are 64 apart, so adding 1 changes nothing and both ends are the same point:
    // a line of zero length, far outside the buffer.
    raster.Line({-1e9f, -1e9f}, {-1e9f + 1, -1e9f}, 3.0f, red);
    // An exact comparison is right here, because the sum is zero only if the red of every single
    // pixel is zero.
    EXPECT_EQ(RedArea(), 0.0);
}

TEST_F(RasterTest, ClipKeepsDrawingInsideAndCircleHalfOffTheEdgeHalfCovers) {
    raster.FillCircle({0.0f, 80.0f}, 40.0f, red);
    EXPECT_NEAR(RedArea(), std::numbers::pi * 1600.0 / 2.0, 20.0);
    raster.Clear(Rgba{0, 0, 0, 1});
    // The arguments are two corners, not a corner and a size, and the far edges are exclusive.
    // Columns 50 to 99 and the same rows remain, which makes 50 * 50 = 2500 pixels; column 49 is
    // already outside.
    raster.SetClip(50, 50, 100, 100);
    raster.FillRect(0.0f, 0.0f, 200.0f, 160.0f, red);
    EXPECT_NEAR(RedArea(), 2500.0, 0.5);
    EXPECT_EQ(Red(49, 60), 0);
    EXPECT_EQ(Red(50, 60), 255);
}

TEST_F(RasterTest, AddedLightSaturatesInsteadOfWrapping) {
    // Red starts at 204 and each pass adds 153. The first sum is 357, which must stop at 255; in a
    // wrapping byte it would become 101.
    raster.Clear(Rgba{0.8f, 0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 3; ++i) {
        raster.FillRect(0.0f, 0.0f, 200.0f, 160.0f, Rgba{1.0f, 0.5f, 0.0f, 0.6f}, BlendMode::Add);
    }
    const std::uint32_t p = buf.At(10, 10);
    EXPECT_EQ(PixelBuffer::R(p), 255);
    EXPECT_NEAR(PixelBuffer::G(p), 229, 2);  // 3 x 0.5 x 0.6 x 255
    EXPECT_EQ(PixelBuffer::A(p), 255);
}

TEST_F(RasterTest, GradientRunsFromOneColourToTheOther) {
    // The last argument makes the colours run down the rows instead of across the columns. Row 80
    // of 160 is just past the middle, so about 0.497 of the red is left there, or 127.
    raster.FillRectGradient(0.0f, 0.0f, 200.0f, 160.0f, Rgba{1, 0, 0, 1}, Rgba{0, 0, 1, 1}, true);
    EXPECT_GT(PixelBuffer::R(buf.At(5, 0)), 250);
    EXPECT_GT(PixelBuffer::B(buf.At(5, 159)), 250);
    EXPECT_NEAR(PixelBuffer::R(buf.At(5, 80)), 127, 3);
}

/// One pixel of each kind the blit must treat right.
PremulImage Swatch() {
    PremulImage img;
    img.Resize(3, 1);
    img.pixels[0] = PixelBuffer::Pack(0, 0, 255, 255);  // opaque blue: covers
    // In premultiplied pixels colour may exceed alpha. The blend is s + d * (1 - sa), so with an
    // alpha of 0 the background stays whole and the colour is added as light.
    img.pixels[1] = PixelBuffer::Pack(0, 100, 0, 0);    // light only: adds
    img.pixels[2] = PixelBuffer::Pack(0, 0, 0, 128);    // half-black: darkens
    // Spans record where each row's non-empty pixels begin and end, so they are computed after the
    // last pixel is written.
    img.ComputeSpans();
    return img;
}

TEST_F(RasterTest, PremultipliedBlitCoversAddsAndDarkens) {
    // Eight copies side by side so both the wide and the one-pixel paths run.
    raster.Clear(Rgba{0.4f, 0.4f, 0.4f, 1.0f});
    const PremulImage img = Swatch();
    for (int i = 0; i < 8; ++i) {
        // Each copy is 3 pixels wide and starts where the last one ended, so the eight fill
        // columns 10 to 33 without a gap or an overlap.
        raster.Blit(img, 10 + 3 * i, 10);
    }
    for (int i = 0; i < 8; ++i) {
        const int x = 10 + 3 * i;
        EXPECT_EQ(buf.At(x, 10) & 0xFFFFFF, PixelBuffer::Pack(0, 0, 255) & 0xFFFFFF);
        // The background is 0.4 * 255 = 102. The light pixel adds its 100 to green and leaves red
        // alone; the half-black one keeps 102 * 127 / 255, which is about 51.
        EXPECT_EQ(PixelBuffer::G(buf.At(x + 1, 10)), 102 + 100);
        EXPECT_EQ(PixelBuffer::R(buf.At(x + 1, 10)), 102);
        EXPECT_NEAR(PixelBuffer::R(buf.At(x + 2, 10)), 51, 1);
    }
}

TEST_F(RasterTest, TintMultipliesAndFadesABlit) {
    PremulImage img;
    img.Resize(8, 1);
    for (auto& p : img.pixels) {
        p = PixelBuffer::Pack(200, 200, 200, 255);
    }
    img.ComputeSpans();
    raster.Blit(img, 0, 0, ImageTint::From(Rgba{1.0f, 0.5f, 0.0f, 1.0f}));
    // A tint alpha of 0 fades the whole picture away, so row 1 still shows the black from the
    // fixture's clear.
    raster.Blit(img, 0, 1, ImageTint::From(Rgba{1.0f, 1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(PixelBuffer::R(buf.At(3, 0)), 200);
    EXPECT_NEAR(PixelBuffer::G(buf.At(3, 0)), 100, 1);
    EXPECT_EQ(PixelBuffer::B(buf.At(3, 0)), 0);
    EXPECT_EQ(buf.At(3, 1) & 0xFFFFFF, 0u);
}

TEST_F(RasterTest, TransformedBlitTurnsCounterClockwiseOnScreen) {
    // A bar three pixels wide pointing up from the pivot; a quarter turn counter-clockwise points
    // it left.
    PremulImage img;
    img.Resize(41, 41);
    // The pivot is the centre of pixel 20, the middle of the 41, so the bar reaches from there up
    // to row 0 and a quarter turn swings it around (100, 80).
    img.pivotX = img.pivotY = 20.5f;
    for (int y = 0; y <= 20; ++y) {
        for (int x = 19; x <= 21; ++x) {
            img.pixels[static_cast<std::size_t>(y) * 41 + x] = PixelBuffer::Pack(255, 0, 0, 255);
        }
    }
    img.ComputeSpans();
    raster.BlitTransformed(img, {100.0f, 80.0f}, std::numbers::pi_v<float> / 2.0f, 1.0f);
    // The turned bar covers columns from about 80 to 100, so 85 is well inside it. The other two
    // pixels lie where a clockwise turn and no turn at all would have put the bar.
    EXPECT_GT(Red(85, 80), 200);
    EXPECT_EQ(Red(115, 80), 0);
    EXPECT_EQ(Red(100, 65), 0);
}

/// A picture of mixed pixels (empty, light only, covering), RGBA or grey, from a seed.
PremulImage Speckle(int w, int h, std::uint32_t seed, bool grey) {
    PremulImage img;
    img.Resize(w, h);
    img.pivotX = static_cast<float>(w) * 0.5f;
    img.pivotY = static_cast<float>(h) * 0.5f;
    for (auto& p : img.pixels) {
        // A fixed recurrence on unsigned numbers, whose overflow is well defined, so a given seed
        // yields the same picture on each run and machine.
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t k = seed >> 24;
        // The top byte k chooses the kind of pixel. A multiple of 5 is empty, any other multiple
        // of 3 has colour but no alpha, and the rest take their alpha from other bits. So k = 10
        // is empty, k = 9 is light only, and k = 15 is empty because that test is applied last.
        const auto a = static_cast<std::uint8_t>(k % 3 == 0 ? 0 : (seed >> 8) & 0xFF);
        const auto r = static_cast<std::uint8_t>(std::max<std::uint32_t>(a, (seed >> 16) & 0xFF));
        // A grey picture needs the same value in red, green and blue, because MakeGrey() below
        // turns it into the one-value form. Otherwise the three channels differ, so mixing them up
        // would be noticed.
        p = k % 5 == 0 ? 0u : PixelBuffer::Pack(r, grey ? r : a, grey ? r : 255 - r, a);
    }
    if (grey) {
        img.MakeGrey();
    }
    img.ComputeSpans();
    return img;
}

/// A grey picture that also keeps its bordered copy, as the cache keeps large ones.
PremulImage Bordered(PremulImage img) {
    // The picture came in by value, so the caller's own copy stays without a border and both forms
    // can be tested side by side.
    img.MakeBordered();
    return img;
}

TEST_F(RasterTest, BlitsOfEveryKindTintAndCutEqualThePremultipliedBlendPixelByPixel) {
    // Wide loops take whole groups of eight and the rest one by one; pictures cut by the
    // clip on any side leave odd groups. Each pixel must be d = s * tint + d * (1 - sa).
    const PremulImage pics[] = {Speckle(37, 21, 3u, false), Speckle(29, 17, 5u, true)};
    const ImageTint tints[] = {{},
                               ImageTint::From(Rgba{1.0f, 0.4f, 0.9f, 1.0f}),
                               ImageTint::From(Rgba{0.3f, 0.8f, 0.5f, 0.6f})};
    // The first four places are cut by the left, top, right and bottom edge, and the last is not
    // cut. The 37-pixel picture at -11 keeps 26 columns, three groups of eight and 2 over; at 185
    // it keeps 15, one group and 7 over.
    const int places[][2] = {{-11, 5}, {100, -7}, {185, 40}, {60, 150}, {17, 33}};
    auto expected = [](std::uint32_t d, std::uint32_t s, const ImageTint& t) {
        // Factors are fixed-point with 256 as one: (200 * 256) >> 8 is still 200, while 255 would
        // give 199. The colour factors include the tint's alpha because the picture is
        // premultiplied, so fading has to dim its colour along with its cover.
        const std::uint32_t m[4] = {(static_cast<std::uint32_t>(t.r) * t.a) >> 8,
                                    (static_cast<std::uint32_t>(t.g) * t.a) >> 8,
                                    (static_cast<std::uint32_t>(t.b) * t.a) >> 8, t.a};
        const std::uint32_t sa = std::min<std::uint32_t>(((s >> 24) * m[3]) >> 8, 255);
        std::uint32_t out = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t sc = (((s >> (8 * c)) & 0xFF) * m[c]) >> 8;
            // Source and background are each cut down to whole numbers before they are added.
            // Rounding the sum instead would differ by a step on some pixels, and the comparison
            // allows no difference.
            const std::uint32_t dc = ((d >> (8 * c)) & 0xFF) * (255 - sa) / 255;
            // Light can push a channel past the top: 200 over a background of 150 with no cover
            // makes 350, which is held at 255 so that it cannot spill into the next channel's
            // bits.
            out |= std::min<std::uint32_t>(255, sc + dc) << (8 * c);
        }
        return out;
    };
    for (const PremulImage& img : pics) {
        for (const ImageTint& tint : tints) {
            for (const auto& at : places) {
                raster.Clear(Rgba{0, 0, 0, 1});
                raster.FillRectGradient(0, 0, 200, 160, Rgba{0.9f, 0.1f, 0.4f, 1},
                                        Rgba{0.1f, 0.7f, 0.95f, 1}, false);
                // The blend depends on what was underneath, so the background is copied before the
                // blit overwrites it.
                PixelBuffer before = buf;
                raster.Blit(img, at[0], at[1], tint);
                for (int y = 0; y < buf.Height(); ++y) {
                    for (int x = 0; x < buf.Width(); ++x) {
                        const int u = x - at[0], v = y - at[1];
                        const bool inside = u >= 0 && v >= 0 && u < img.width && v < img.height;
                        // Texel() reads colour and grey pictures alike, so one reference serves
                        // both. Outside the picture the source counts as 0, which means the
                        // background has to come through untouched.
                        const std::uint32_t s =
                            inside ? img.Texel(static_cast<std::size_t>(v) * img.width + u) : 0;
                        const std::uint32_t want =
                            s == 0 ? before.At(x, y) : expected(before.At(x, y), s, tint);
                        ASSERT_EQ(buf.At(x, y), want)
                            << "grey " << img.grey << " tint " << tint.r << "/" << tint.a << " at "
                            << at[0] << "," << at[1] << " pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(RasterTest, TurnedBlitsEqualTheBilinearBlendPixelByPixel) {
    // Turned pictures are sampled between four texels (zero outside the picture), each channel
    // rounded half up, then blended as a plain blit; wide loops must give exactly these bytes,
    // also at the picture's last texel, cut by the clip and in the last short group of a row.
    const PremulImage pics[] = {
        Speckle(37, 21, 3u, false),         Speckle(29, 17, 5u, true),
        Speckle(3, 52, 7u, true),           Speckle(2, 1, 9u, true),
        Speckle(1, 9, 13u, false),          Bordered(Speckle(29, 17, 5u, true)),
        Bordered(Speckle(3, 52, 7u, true)), Bordered(Speckle(2, 1, 9u, true))};
    const ImageTint tints[] = {{}, ImageTint::From(Rgba{0.3f, 0.8f, 0.5f, 0.6f})};
    struct Case {
        float x, y, radians, scale;
    };
    // Several angles are a hair off 0, a quarter turn either way and a half turn, so the sampling
    // position drifts very slowly across texels along a row or column. The others mix in a steep
    // general turn, shrinking and enlarging.
    const Case cases[] = {{100.3f, 80.6f, 0.002f, 1.0f},  {7.0f, 150.2f, 1.5688f, 1.0f},
                          {190.5f, 5.5f, -1.5732f, 1.0f}, {60.2f, 70.9f, 1.6607f, 1.3f},
                          {120.0f, 40.0f, 3.1392f, 0.7f}, {30.7f, 100.1f, 0.7f, 2.5f}};
    auto sample = [](const PremulImage& img, Vector2 at, float c, float s, float inv, float px,
                     float py) -> std::uint32_t {
        // Maps the centre of a screen pixel back into the picture: undo the turn, undo the scale,
        // add the pivot, then take off 0.5 because texel centres lie at halves. With at.x = 100.5,
        // pivot 20.5, no turn and scale 1, pixel 100 gives dx = 0 and u = 20, exactly texel 20.
        const float dx = px + 0.5f - at.x;
        const float dy = py + 0.5f - at.y;
        const float u = (dx * c - dy * s) * inv + img.pivotX - 0.5f;
        const float v = (dx * s + dy * c) * inv + img.pivotY - 0.5f;
        // The range starts at -1, not 0, because a position just left of or above the picture
        // still blends in its first texel.
        if (u < -1.0f || v < -1.0f || u >= static_cast<float>(img.width) ||
            v >= static_cast<float>(img.height)) {
            return 0;
        }
        // Floor is needed rather than a plain cast, which would round -0.3 to 0. Floor gives -1
        // and leaves fu = 0.7, so texel 0 gets the weight 0.7 and the empty one beside it 0.3.
        const int iu = static_cast<int>(std::floor(u));
        const int iv = static_cast<int>(std::floor(v));
        const float fu = u - static_cast<float>(iu);
        const float fv = v - static_cast<float>(iv);
        // In order these are top left, top right, bottom left and bottom right, matching k % 2 and
        // k / 2 below, and they add up to 1. For fu = 0.25 and fv = 0.5 they are 0.375, 0.125,
        // 0.375 and 0.125.
        const float wts[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
        float acc[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const int tu = iu + k % 2;
            const int tv = iv + k / 2;
            // A missing neighbour adds nothing and the other weights are not scaled up to make up
            // for it, so the picture fades out over its border.
            if (tu < 0 || tv < 0 || tu >= img.width || tv >= img.height) {
                continue;
            }
            const std::uint32_t p = img.Texel(static_cast<std::size_t>(tv) * img.width + tu);
            for (int ch = 0; ch < 4; ++ch) {
                // Adding in the order of k is part of the reference: float sums depend on their
                // order, and a last-bit change near a half could round to another byte.
                acc[ch] += wts[k] * static_cast<float>((p >> (8 * ch)) & 0xFF);
            }
        }
        std::uint32_t out = 0;
        for (int ch = 0; ch < 4; ++ch) {
            out |= static_cast<std::uint32_t>(RoundHalfUp(acc[ch])) << (8 * ch);
        }
        return out;
    };
    for (const PremulImage& img : pics) {
        for (const ImageTint& tint : tints) {
            for (const Case& k : cases) {
                // The case before left its clip set. Without this the gradient would refill just
                // the inside of that clip.
                raster.ResetClip();
                raster.FillRectGradient(0, 0, 200, 160, Rgba{0.9f, 0.1f, 0.4f, 1},
                                        Rgba{0.1f, 0.7f, 0.95f, 1}, false);
                const PixelBuffer before = buf;
                raster.SetClip(3, 2, 197, 151);
                raster.BlitTransformed(img, {k.x, k.y}, k.radians, k.scale, tint);
                const float c = std::cos(k.radians);
                const float s = std::sin(k.radians);
                const std::uint32_t m[4] = {(static_cast<std::uint32_t>(tint.r) * tint.a) >> 8,
                                            (static_cast<std::uint32_t>(tint.g) * tint.a) >> 8,
                                            (static_cast<std::uint32_t>(tint.b) * tint.a) >> 8,
                                            tint.a};
                // Only pixels inside the box around the turned picture's corners are drawn.
                float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
                for (int corner = 0; corner < 4; ++corner) {
                    const float dx =
                        (static_cast<float>(corner % 2 * img.width) - img.pivotX) * k.scale;
                    const float dy =
                        (static_cast<float>(corner / 2 * img.height) - img.pivotY) * k.scale;
                    const float px = k.x + dx * c + dy * s;
                    const float py = k.y - dx * s + dy * c;
                    box[0] = std::min(box[0], px);
                    box[1] = std::min(box[1], py);
                    box[2] = std::max(box[2], px);
                    box[3] = std::max(box[3], py);
                }
                for (int y = 0; y < buf.Height(); ++y) {
                    for (int x = 0; x < buf.Width(); ++x) {
                        // The box is cut with the clip, its edges widened to whole pixels and the
                        // far ones exclusive. It matters because sample still returns faint values
                        // up to half a texel beyond the picture's edge: u = -0.5 is the edge, yet
                        // values down to -1 are accepted. At scale 2.5 that is more than a screen
                        // pixel, which the raster does not draw.
                        const bool clipped =
                            x < std::max(3, static_cast<int>(std::floor(box[0]))) ||
                            y < std::max(2, static_cast<int>(std::floor(box[1]))) ||
                            x >= std::min(197, static_cast<int>(std::ceil(box[2]))) ||
                            y >= std::min(151, static_cast<int>(std::ceil(box[3])));
                        const std::uint32_t sp =
                            clipped ? 0
                                    : sample(img, {k.x, k.y}, c, s, 1.0f / k.scale,
                                             static_cast<float>(x), static_cast<float>(y));
                        std::uint32_t want = before.At(x, y);
                        // An empty sample leaves the background as it is; the others go through
                        // the same truncating blend as an unturned blit.
                        if (sp != 0) {
                            const std::uint32_t d = want;
                            const std::uint32_t sa =
                                std::min<std::uint32_t>(((sp >> 24) * m[3]) >> 8, 255);
                            want = 0xFF000000u;
                            for (int ch = 0; ch < 3; ++ch) {
                                const std::uint32_t sc = (((sp >> (8 * ch)) & 0xFF) * m[ch]) >> 8;
                                const std::uint32_t dc =
                                    ((d >> (8 * ch)) & 0xFF) * (255 - sa) / 255;
                                want |= std::min<std::uint32_t>(255, sc + dc) << (8 * ch);
                            }
                        }
                        ASSERT_EQ(buf.At(x, y), want)
                            << img.width << "x" << img.height << " grey " << img.grey
                            << " bordered " << !img.greyBordered.empty() << " tint " << tint.a
                            << " turn " << k.radians << " scale " << k.scale << " pixel " << x
                            << "," << y;
                    }
                }
            }
        }
    }
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
/// A speckled picture with a halo's parts: every third row light only (no cover), and a
/// block of empty columns, so wide loops meet runs of light, of cover and of nothing.
PremulImage Halo(int w, int h, std::uint32_t seed, bool grey) {
    // The picture is requested in colour even when grey is wanted, because the loop below edits
    // its RGBA pixels; the conversion follows once they are final.
    PremulImage img = Speckle(w, h, seed, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t& p = img.pixels[static_cast<std::size_t>(y) * w + x];
            // Nine empty columns are more than a group of eight, so a wide loop can meet a stretch
            // with nothing to draw. In a picture 33 wide they are columns 11 to 19.
            if (x >= w / 3 && x < w / 3 + 9) {
                p = 0;
            } else if (y % 3 == 0) {
                // Clears the alpha byte and keeps the colour, which turns a covering pixel into
                // pure light.
                p &= 0x00FFFFFFu;
            }
        }
    }
    if (grey) {
        img.MakeGrey();
    }
    img.ComputeSpans();
    return img;
}

TEST_F(RasterTest, WideAndNarrowLoopsDrawTheSameBytes) {
    // The one-pixel loops, the AVX2 ones and the AVX-512 ones must agree byte for byte:
    // rows of 1-47 pixels leave every mix of sixteen, eight and single pixels, cut by the clip
    // on each side and by the buffer's right edge (no room for a padded group there).
    std::vector<PremulImage> pics;
    // Each width gives a colour picture, a grey one and a grey one with a border, 27 in all. The
    // parity of the width decides which of the first two is the grey one.
    for (const int w : {1, 7, 8, 15, 16, 17, 24, 33, 47}) {
        pics.push_back(Halo(w, 13, 3u + static_cast<std::uint32_t>(w), w % 2 == 0));
        pics.push_back(Halo(w, 9, 5u + static_cast<std::uint32_t>(w), w % 2 != 0));
        pics.push_back(Bordered(Halo(w, 11, 7u + static_cast<std::uint32_t>(w), true)));
    }
    const ImageTint tints[] = {{},
                               ImageTint::From(Rgba{1.0f, 0.4f, 0.9f, 1.0f}),
                               ImageTint::From(Rgba{0.3f, 0.8f, 0.5f, 0.6f})};
    const int places[][2] = {{-5, 3}, {60, -4}, {190, 40}, {170, 150}, {17, 33}, {101, 77}};
    struct Turn {
        float radians, scale;
    };
    const Turn turns[] = {{0.002f, 1.0f}, {1.5688f, 1.0f}, {0.7f, 1.7f}, {3.1392f, 0.8f}};

    // Draws the whole scene with the given loops and returns a copy of the buffer after each step.
    // The scene is not cleared between steps, so a wrong byte tends to stay visible later, and the
    // first differing step points to the draw that caused it.
    auto drawAll = [&](LoopWidth path) {
        WidestLoops() = path;
        raster.Clear(Rgba{0, 0, 0, 1});
        raster.FillRectGradient(0, 0, 200, 160, Rgba{0.9f, 0.1f, 0.4f, 1},
                                Rgba{0.1f, 0.7f, 0.95f, 1}, false);
        std::vector<PixelBuffer> steps;
        for (std::size_t i = 0; i < pics.size(); ++i) {
            const ImageTint& tint = tints[i % std::size(tints)];
            for (const auto& at : places) {
                raster.Blit(pics[i], at[0], at[1], tint);
                // Mixes queued pictures with immediate ones, so the loops are exercised through
                // both ways of drawing while the order of overlapping pictures still counts.
                raster.Queue(pics[i], at[0] + 3, at[1] + 5, tint);
            }
            raster.SetClip(9, 4, 187, 151);
            const Turn& turn = turns[i % std::size(turns)];
            raster.BlitTransformed(pics[i], {static_cast<float>(i * 11 % 200) + 0.3f, 80.6f},
                                   turn.radians, turn.scale, tint);
            raster.ResetClip();
            steps.push_back(raster.Target());
        }
        // A large picture at many turns and places: a float step rounded differently (a fused
        // multiply-add, say) shows in only a few pixels of a million.
        const PremulImage large = Bordered(Halo(120, 90, 17u, true));
        // Steps of 0.1745 radians are about ten degrees, so 36 of them make a full turn, while
        // centre and scale drift by fractions to give fresh sampling positions each time.
        for (int turn = 0; turn < 36; ++turn) {
            const float t = static_cast<float>(turn);
            raster.BlitTransformed(large, {100.0f + 0.37f * t, 80.0f + 0.61f * t}, 0.1745f * t,
                                   0.9f + 0.01f * t, tints[turn % std::size(tints)]);
            steps.push_back(raster.Target());
        }
        // Set back before any comparison is made: a failed ASSERT leaves the test at once, and the
        // narrow setting would otherwise stay on for the tests that follow.
        WidestLoops() = LoopWidth::Avx512;
        return steps;
    };
    const std::vector<PixelBuffer> narrow = drawAll(LoopWidth::Narrow);
    std::vector<LoopWidth> wide;
    // A path is tried just where the processor has it. With neither, the list stays empty and the
    // narrow drawing is compared with nothing.
    if (HasAvx2()) {
        wide.push_back(LoopWidth::Avx2);
    }
    if (HasAvx512()) {
        wide.push_back(LoopWidth::Avx512);
    }
    for (const LoopWidth path : wide) {
        const std::vector<PixelBuffer> got = drawAll(path);
        // Both runs record the same number of steps, 27 pictures and 36 turns, so the index fits
        // either list.
        for (std::size_t i = 0; i < narrow.size(); ++i) {
            for (int y = 0; y < buf.Height(); ++y) {
                for (int x = 0; x < buf.Width(); ++x) {
                    ASSERT_EQ(got[i].At(x, y), narrow[i].At(x, y))
                        << "path " << static_cast<int>(path) << " step " << i << " pixel " << x
                        << "," << y;
                }
            }
        }
    }
}
#endif

TEST_F(RasterTest, QueuedBlitsDrawExactlyWhatImmediateBlitsDrawInOrder) {
    // Pictures taller than a band, overlapping, of both kinds and tints, a clip change between
    // them, and a fill in the middle that must land over the first ones and under the rest.
    const PremulImage pics[] = {Speckle(90, 100, 7u, false), Speckle(61, 150, 9u, true),
                                Speckle(13, 3, 11u, true)};
    const ImageTint tints[] = {{}, ImageTint::From(Rgba{1.0f, 0.5f, 0.2f, 0.7f})};
    PixelBuffer other(200, 160);
    Raster direct(other);
    // Plays one fixed scene into either raster; the single difference is whether pictures are
    // queued or drawn at once. Positions run from (-20, -30) to (189, 113), so some are cut by the
    // buffer's edges.
    auto draw = [&](Raster& r, bool queue) {
        r.Clear(Rgba{0.2f, 0.3f, 0.4f, 1});
        for (int i = 0; i < 12; ++i) {
            if (i == 5) {
                // The fill is translucent, so its place in the order shows: pictures 0 to 4 have
                // to shine through it, and the later ones have to lie on top.
                r.FillRect(20.0f, 30.0f, 150.0f, 120.0f, Rgba{0, 1, 0, 0.5f});
            }
            if (i == 8) {
                // Applies to pictures 8 to 11. Those queued earlier must not be cut by it, even if
                // they are still waiting when it is set.
                r.SetClip(15, 25, 170, 140);
            }
            const PremulImage& img = pics[i % 3];
            const int x = -20 + 19 * i;
            const int y = -30 + 13 * i;
            const ImageTint tint = tints[i % 2];
            if (queue) {
                r.Queue(img, x, y, tint);
            } else {
                r.Blit(img, x, y, tint);
            }
        }
        // Whatever is still queued has to reach the buffer before the comparison, and before the
        // clip it was queued under is lifted.
        r.Flush();
        r.ResetClip();
    };
    draw(raster, true);
    draw(direct, false);
    int differing = 0;
    for (int y = 0; y < buf.Height(); ++y) {
        for (int x = 0; x < buf.Width(); ++x) {
            differing += buf.At(x, y) != other.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Guards against an empty success: two buffers in which nothing was drawn would be equal too.
    // The pixel lies inside the green fill.
    EXPECT_NE(buf.At(100, 60), PixelBuffer::Pack(Rgba{0.2f, 0.3f, 0.4f, 1}));
}

TEST_F(RasterTest, RecordedShapesBlendExactlyAsFreshFillsAndOnlyUnderTheirClip) {
    // A rounded outline and a star (solid rows, edge runs, general rows), thick and thin
    // polylines, open and closed, both modes, faint and opaque, whole and clipped, over a
    // background that is not flat.
    std::vector<Vector2> outline;
    for (int i = 0; i < 28; ++i) {
        const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 28.0f;
        outline.push_back({100.0f + 70.0f * std::cos(a), 80.0f + 50.0f * std::sin(a)});
    }
    std::vector<Vector2> star;
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        // Tips at radius 60 alternate with inner corners at 22, giving five points and a concave
        // outline, so one row can cross the shape in several separate stretches.
        const float r = i % 2 == 0 ? 60.0f : 22.0f;
        star.push_back({90.0f + r * std::cos(a), 70.0f + r * std::sin(a)});
    }
    struct Case {
        const char* name;
        const std::vector<Vector2>* points;
        float width;  // 0: the polygon filled
        // Matters for strokes alone; the branch that fills a polygon does not pass it on.
        bool closed;
        Rgba colour;
        BlendMode mode;
        bool clipped;
    };
    const Case cases[] = {
        {"outline glow", &outline, 14.0f, true, Rgba{0.2f, 0.9f, 1.0f, 0.16f}, BlendMode::Add,
         false},
        {"outline body", &outline, 0.0f, true, Rgba{0.1f, 0.3f, 0.4f, 0.92f}, BlendMode::Alpha,
         false},
        {"outline rim", &outline, 4.0f, true, Rgba{0.5f, 1.0f, 1.0f, 1.0f}, BlendMode::Alpha,
         false},
        {"open stroke, clipped", &outline, 9.0f, false, Rgba{1.0f, 0.4f, 0.2f, 0.6f},
         BlendMode::Alpha, true},
        {"star, added", &star, 0.0f, true, Rgba{1.0f, 1.0f, 1.0f, 0.35f}, BlendMode::Add, false},
        {"star, clipped", &star, 0.0f, true, Rgba{0.9f, 0.2f, 0.6f, 0.8f}, BlendMode::Alpha, true},
        {"thin star outline", &star, 1.5f, true, Rgba{1.0f, 0.9f, 0.3f, 0.7f}, BlendMode::Alpha,
         false},
    };
    PixelBuffer fresh(200, 160);
    Raster direct(fresh);
    auto background = [](Raster& r) {
        // The gradient on top is translucent, so without this clear the shapes of the previous
        // case would shine through and build up.
        r.Clear(Rgba{0.05f, 0.05f, 0.1f, 1});
        r.FillRectGradient(0.0f, 0.0f, 200.0f, 160.0f, Rgba{0.3f, 0.0f, 0.2f, 0.8f},
                           Rgba{0.0f, 0.4f, 0.1f, 0.8f}, false);
    };
    for (const Case& c : cases) {
        background(raster);
        background(direct);
        if (c.clipped) {
            // The clip is set before recording because a record belongs to the clip it was made
            // under. Filling it later works while that same clip is in force.
            raster.SetClip(40, 35, 150, 101);
            direct.SetClip(40, 35, 150, 101);
        }
        Raster::CoverageRecord recorded;
        if (c.width > 0.0f) {
            raster.RecordPolyline(c.points->data(), c.points->size(), c.width, c.closed, recorded);
            direct.Polyline(c.points->data(), c.points->size(), c.width, c.colour, c.mode,
                            c.closed);
        } else {
            raster.RecordPolygon(c.points->data(), c.points->size(), recorded);
            direct.FillPolygon(c.points->data(), c.points->size(), c.colour, c.mode);
        }
        ASSERT_FALSE(recorded.Empty()) << c.name;
        // Recording draws nothing; blending it twice is two fills.
        EXPECT_TRUE(raster.Fill(recorded, c.colour, c.mode)) << c.name;
        int differing = 0;
        for (int y = 0; y < buf.Height(); ++y) {
            for (int x = 0; x < buf.Width(); ++x) {
                differing += buf.At(x, y) != fresh.At(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        // Under another clip it would cover other pixels: it is refused, nothing drawn.
        const std::uint32_t before = buf.At(100, 80);
        // This clip differs from both the whole buffer and the one used by the clipped cases, so
        // no record may be accepted. Pixel (100, 80) lies inside it and under the filled shapes,
        // where a white fill that slipped through would show.
        raster.SetClip(0, 0, 120, 160);
        EXPECT_FALSE(raster.Fill(recorded, Rgba{1, 1, 1, 1}, BlendMode::Alpha)) << c.name;
        EXPECT_EQ(buf.At(100, 80), before) << c.name;
        raster.ResetClip();
        direct.ResetClip();
    }
}

TEST_F(RasterTest, CoverageRowsBlendTheSameWideAsOnePixelAtATime) {
    PixelBuffer other(200, 160);
    Raster single(other);
    single.Clear(Rgba{0, 0, 0, 1});
    std::vector<float> cov(40);
    std::uint32_t seed = 5u;
    for (float& c : cov) {
        seed = seed * 1664525u + 1013904223u;
        const std::uint32_t k = seed >> 28;
        // Of the 16 values of k, three give no coverage, three give full coverage and ten a
        // fraction, so empty, solid and partial pixels sit side by side within one group.
        c = k < 3 ? 0.0f : k < 6 ? 1.0f : static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    }
    const Rgba colours[] = {Rgba{1.0f, 0.5f, 0.25f, 1.0f}, Rgba{0.3f, 0.9f, 0.6f, 0.55f}};
    int row = 0;
    for (BlendMode mode : {BlendMode::Alpha, BlendMode::Add}) {
        for (const Rgba& c : colours) {
            for (int len = 1; len <= 23; ++len, ++row) {
                // Start and offset vary on their own, so runs begin at different places in the
                // buffer and in the list. The furthest read is entry 6 + 23 - 1 = 28 of 40.
                const int x0 = 3 + row % 5;
                raster.BlendCoverage(row, x0, x0 + len, cov.data() + row % 7, c, mode);
                for (int x = x0; x < x0 + len; ++x) {
                    // The pointer moves along with x, because the first value passed belongs to
                    // the first pixel of the range. Each pixel therefore gets the same coverage as
                    // in the long run.
                    single.BlendCoverage(row, x, x + 1, cov.data() + row % 7 + (x - x0), c, mode);
                }
            }
        }
    }
    // Two modes, two colours and 23 lengths use 92 rows, one for each run. If more cases are
    // added, this stops the test before it compares rows the buffer does not have.
    ASSERT_LT(row, buf.Height());
    for (int y = 0; y < row; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(buf.At(x, y), other.At(x, y)) << "row " << y << " x " << x;
        }
    }
}

TEST_F(RasterTest, RunsOfAnyLengthEqualOnePixelAtATimeInEitherMode) {
    PixelBuffer other(200, 160);
    Raster single(other);
    for (Raster* r : {&raster, &single}) {
        r->FillRectGradient(0, 0, 200, 160, Rgba{0.1f, 0.9f, 0.3f, 1}, Rgba{0.8f, 0.2f, 1, 1},
                            false);
    }
    // Added light, a translucent cover and an opaque one, each on its own rows.
    const struct {
        Rgba colour;
        BlendMode mode;
        int x;
    } runs[] = {{Rgba{0.6f, 0.35f, 0.9f, 0.7f}, BlendMode::Add, 5},
                {Rgba{0.9f, 0.15f, 0.5f, 0.43f}, BlendMode::Alpha, 60},
                {Rgba{0.2f, 0.7f, 0.4f, 1.0f}, BlendMode::Alpha, 120}};
    for (const auto& run : runs) {
        for (int len = 1; len <= 40; ++len) {
            // The run's index, 0 to 2, is added to three times the length, so no two runs share a
            // row. The last one is 40 * 3 + 2 = 122, still inside the buffer.
            const int y = len * 3 + (&run - runs);
            const int x0 = run.x + len % 9;
            // All edges fall on whole pixels, so each pixel is fully covered and cutting the run
            // into single pixels should change nothing.
            raster.FillRect(static_cast<float>(x0), static_cast<float>(y),
                            static_cast<float>(x0 + len), static_cast<float>(y + 1), run.colour,
                            run.mode);
            for (int x = x0; x < x0 + len; ++x) {
                single.FillRect(static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(x + 1), static_cast<float>(y + 1), run.colour,
                                run.mode);
            }
        }
    }
    // Looks at the whole buffer, not just the runs, so a wide loop that writes past the end of its
    // run is caught too.
    for (int y = 0; y < buf.Height(); ++y) {
        for (int x = 0; x < buf.Width(); ++x) {
            ASSERT_EQ(buf.At(x, y), other.At(x, y)) << "x " << x << " y " << y;
        }
    }
}

TEST(ScanConverterTest, SolidStretchesCoverWhatTheCoverageRowsWouldHave) {
    // A bent ribbon (a trail), a concave arrow and a ring: rows of one stretch and rows of two.
    const Vector2 ribbon[] = {{10.3f, 5.2f},   {60.7f, 40.1f}, {95.2f, 120.6f},
                              {70.4f, 130.9f}, {40.1f, 52.3f}, {3.9f, 20.8f}};
    const Vector2 arrow[] = {{100, 10}, {160, 150}, {100, 100}, {40, 150}};
    for (int shapeIndex = 0; shapeIndex < 3; ++shapeIndex) {
        ScanConverter shape;
        if (shapeIndex == 0) {
            shape.AddContour(ribbon, std::size(ribbon));
        } else if (shapeIndex == 1) {
            shape.AddContour(arrow, std::size(arrow));
        } else {
            shape.AddCircle({100.5f, 80.25f}, 60.0f);
            // The flag makes the inner circle run the other way, so its winding cancels the outer
            // one's. Under the nonzero rule this leaves a hole; in the same direction it would be
            // filled.
            shape.AddCircle({100.5f, 80.25f}, 45.0f, true);
        }
        std::vector<float> dense(200 * 160, 0.0f);
        std::vector<float> split(200 * 160, 0.0f);
        auto into = [](std::vector<float>& out) {
            // Builds a row callback in which c[0] belongs to x0 and x1 is exclusive. It adds
            // rather than stores, so a pixel reported twice would exceed its true coverage and
            // fail.
            return [&out](int y, int x0, int x1, const float* c) {
                for (int x = x0; x < x1; ++x) {
                    out[static_cast<std::size_t>(y) * 200 + x] += c[x - x0];
                }
            };
        };
        int solidPixels = 0;
        shape.Rasterize(0, 0, 200, 160, FillRule::NonZero, into(dense), 3);
        // The same shape again, now with a second callback for stretches that are fully covered.
        // These come without coverage values and count as 1 for each pixel.
        shape.Rasterize(
            0, 0, 200, 160, FillRule::NonZero, into(split),
            [&](int y, int x0, int x1) {
                solidPixels += x1 - x0;
                for (int x = x0; x < x1; ++x) {
                    split[static_cast<std::size_t>(y) * 200 + x] += 1.0f;
                }
            },
            3);
        // Makes sure the solid callback really took part; if it were never called, both lists
        // would match without testing anything.
        EXPECT_GT(solidPixels, 500) << shapeIndex;
        for (std::size_t i = 0; i < dense.size(); ++i) {
            ASSERT_NEAR(dense[i], split[i], 1e-4f)
                << "shape " << shapeIndex << " x " << i % 200 << " y " << i / 200;
        }
    }
}

/// Coverage straight from the definition: three sub-scanlines a row, on each the exact
/// length of the inside (nonzero winding) over every pixel, clipped to [0, width).
std::vector<float> DefinedCoverage(const std::vector<Vector2>& pts, int width, int height) {
    std::vector<float> out(static_cast<std::size_t>(width) * height, 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int s = 0; s < 3; ++s) {
            // The three sample heights are the middles of the thirds of a row: y + 1/6, y + 1/2
            // and y + 5/6.
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / 3.0f;
            std::vector<std::pair<float, int>> cross;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                Vector2 a = pts[i];
                Vector2 b = pts[(i + 1) % pts.size()];
                int w = 1;
                // Edges are turned to run downwards, and w remembers which way they went, since
                // the winding rule needs that direction.
                if (a.y > b.y) {
                    std::swap(a, b);
                    w = -1;
                }
                // The lower end is excluded, so a height that hits a corner shared by two edges
                // running on downwards counts once. Level edges are skipped, which also avoids
                // dividing by zero.
                if (a.y != b.y && sy >= a.y && sy < b.y) {
                    cross.emplace_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y), w);
                }
            }
            std::sort(cross.begin(), cross.end());
            int winding = 0;
            for (std::size_t c = 0; c + 1 < cross.size(); ++c) {
                winding += cross[c].second;
                // A winding of 0 means the stretch up to the next crossing is outside. Any other
                // value, negative ones included, is inside.
                if (winding == 0) {
                    continue;
                }
                // Both ends are clamped, so a stretch lying wholly beside the picture shrinks to
                // zero length and adds nothing.
                const float xa = std::clamp(cross[c].first, 0.0f, static_cast<float>(width));
                const float xb = std::clamp(cross[c + 1].first, 0.0f, static_cast<float>(width));
                for (int x = 0; x < width; ++x) {
                    // The overlap of the stretch with this pixel. From 2.25 to 4.5, pixel 2 gets
                    // 0.75, pixel 3 gets 1 and pixel 4 gets 0.5, each counted as a third because
                    // there are three heights.
                    const float part = std::min(static_cast<float>(x + 1), xb) -
                                       std::max(static_cast<float>(x), xa);
                    if (part > 0.0f) {
                        out[static_cast<std::size_t>(y) * width + x] += part / 3.0f;
                    }
                }
            }
        }
    }
    for (float& c : out) {
        // Three thirds added as floats can end up slightly above 1.
        c = std::clamp(c, 0.0f, 1.0f);
    }
    return out;
}

/// A trail's ribbon: the points of a path pushed out both ways by half the width.
std::vector<Vector2> Ribbon(const std::vector<Vector2>& path, float halfWidth) {
    std::vector<Vector2> left, right;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The direction at a point runs from its neighbour before to its neighbour after; the
        // first and last point stand in for the neighbour they lack. The path needs at least two
        // points and these two must differ, or the length is 0 and the division below gives no
        // usable normal.
        const Vector2 d = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
        const float len = d.Magnitude();
        const Vector2 n{-d.y / len * halfWidth, d.x / len * halfWidth};
        left.push_back(path[i] + n);
        right.push_back(path[i] - n);
    }
    // Going out along the left side and back along the right makes one closed outline: for three
    // points l0, l1, l2, r2, r1, r0.
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

TEST(ScanConverterTest, RibbonRowsMatchTheDefinitionOfCoverage) {
    const std::vector<std::vector<Vector2>> shapes = {
        Ribbon({{50.2f, 3.7f}, {53.1f, 60.4f}, {57.9f, 150.3f}}, 20.0f),      // steep
        Ribbon({{5.5f, 40.2f}, {90.3f, 70.8f}, {190.1f, 95.4f}}, 9.5f),       // shallow
        Ribbon({{20.4f, 20.1f}, {120.6f, 30.3f}, {30.2f, 55.7f}}, 12.0f),     // folds back
        Ribbon({{-30.0f, 10.3f}, {100.2f, 140.6f}, {230.7f, 20.2f}}, 25.0f),  // clipped
        Ribbon({{60.1f, 10.2f}, {61.3f, 120.9f}}, 0.3f),                      // a sliver
        Ribbon({{100.3f, 150.0f},
                {140.2f, 120.1f},
                {150.8f, 80.4f},
                {130.5f, 40.6f},
                {90.1f, 30.3f},
                {60.4f, 50.2f}},
               19.0f),  // a loop, as trails make
        {{10.25f, 10.5f}, {180.75f, 10.5f}, {180.75f, 12.0f}, {10.25f, 12.0f}},  // flat
    };
    constexpr int kW = 200, kH = 160;
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        const std::vector<float> defined = DefinedCoverage(shapes[k], kW, kH);
        ScanConverter shape;
        shape.AddContour(shapes[k].data(), shapes[k].size());
        std::vector<float> got(defined.size(), 0.0f);
        shape.Rasterize(
            0, 0, kW, kH, FillRule::NonZero,
            [&](int y, int x0, int x1, const float* c) {
                for (int x = x0; x < x1; ++x) {
                    got[static_cast<std::size_t>(y) * kW + x] += c[x - x0];
                }
            },
            [&](int y, int x0, int x1) {
                for (int x = x0; x < x1; ++x) {
                    // Solid stretches and coverage rows add into the same list, so a pixel left
                    // out by both or reported by both shows as a difference from the definition.
                    got[static_cast<std::size_t>(y) * kW + x] += 1.0f;
                }
            },
            3);
        for (std::size_t i = 0; i < defined.size(); ++i) {
            ASSERT_NEAR(defined[i], got[i], 1e-4f)
                << "shape " << k << " x " << i % kW << " y " << i / kW;
        }

        // On screen: within a step of blending the defined coverage row by row.
        for (BlendMode mode : {BlendMode::Add, BlendMode::Alpha}) {
            const Rgba c{0.35f, 0.9f, 1.0f, 0.81f};
            PixelBuffer drawn(kW, kH), expected(kW, kH);
            Raster r1(drawn), r2(expected);
            r1.Clear(Rgba{0.1f, 0.05f, 0.2f, 1});
            r2.Clear(Rgba{0.1f, 0.05f, 0.2f, 1});
            r1.FillPolygon(shapes[k].data(), shapes[k].size(), c, mode);
            for (int y = 0; y < kH; ++y) {
                // The reference coverage is blended over full rows, zeros included, on the same
                // background as the filled polygon.
                r2.BlendCoverage(y, 0, kW, defined.data() + static_cast<std::size_t>(y) * kW, c,
                                 mode);
            }
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const std::uint32_t a = drawn.At(x, y), b = expected.At(x, y);
                    for (int shift : {0, 8, 16}) {
                        // One step of 255 is allowed, because tiny differences in coverage can tip
                        // the rounding of a blended channel. The shifts visit the three colour
                        // channels and leave alpha out.
                        ASSERT_LE(std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                           static_cast<int>((b >> shift) & 0xFF)),
                                  1)
                            << "shape " << k << " x " << x << " y " << y;
                    }
                }
            }
        }
    }
}

TEST(PremulImageTest, CropKeepsWherePixelsLandAndDropsTheEmptyMargin) {
    for (bool grey : {false, true}) {
        PremulImage img = Speckle(30, 20, 3u, grey);
        PremulImage framed;
        framed.Resize(70, 50);
        framed.pivotX = 31.5f;
        framed.pivotY = 22.0f;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x) {
                const std::uint32_t t = img.Texel(static_cast<std::size_t>(y) * 30 + x);
                // Puts the speckles at column 17 and row 11 of a larger empty frame, which leaves
                // a margin on all four sides for Crop() to remove.
                framed.pixels[static_cast<std::size_t>(y + 11) * 70 + x + 17] = t;
            }
        }
        if (grey) {
            framed.MakeGrey();
        }
        framed.ComputeSpans();
        PremulImage cropped = framed;
        cropped.Crop();
        // May come out smaller than 30 by 20, since the speckles can have empty rows or columns at
        // their own edges.
        EXPECT_LE(cropped.width, 30);
        EXPECT_LE(cropped.height, 20);
        // The speckles take 600 of the frame's 3500 pixels, about 17 percent, so a quarter leaves
        // some room for whatever is stored beside the pixels.
        EXPECT_LT(cropped.Bytes(), framed.Bytes() / 4);
        PixelBuffer a(120, 100);
        PixelBuffer b(120, 100);
        Raster ra(a);
        Raster rb(b);
        ra.Clear(Rgba{0.1f, 0.2f, 0.3f, 1});
        rb.Clear(Rgba{0.1f, 0.2f, 0.3f, 1});
        ra.BlitAt(framed, {60.3f, 47.6f});
        // Cropping must move the pivot by as much as it cuts off. If 17 columns go, 31.5 becomes
        // 14.5, and column 17 of the frame and column 0 of the crop both land at 45.8. The
        // fraction is unchanged, so the rounding is too.
        rb.BlitAt(cropped, {60.3f, 47.6f});
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 120; ++x) {
                ASSERT_EQ(a.At(x, y), b.At(x, y)) << grey << " " << x << "," << y;
            }
        }
        // Turned, the sampling positions move by whole pixels: a sample may round one step
        // off, and its cover one more.
        ra.BlitTransformed(framed, {40.0f, 50.0f}, 0.7f, 1.3f);
        rb.BlitTransformed(cropped, {40.0f, 50.0f}, 0.7f, 1.3f);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 120; ++x) {
                const std::uint32_t p = a.At(x, y);
                const std::uint32_t q = b.At(x, y);
                ASSERT_NEAR(PixelBuffer::R(p), PixelBuffer::R(q), 2) << x << "," << y;
                ASSERT_NEAR(PixelBuffer::G(p), PixelBuffer::G(q), 2) << x << "," << y;
                ASSERT_NEAR(PixelBuffer::B(p), PixelBuffer::B(q), 2) << x << "," << y;
            }
        }
    }
    PremulImage empty;
    empty.Resize(8, 8);
    // A picture with no visible pixel has nothing to crop to and must end up empty instead of
    // keeping its 8 by 8 size.
    empty.Crop();
    EXPECT_TRUE(empty.Empty());
}

TEST(ArtCanvasTest, GlowSpillsPastTheShapeButNotItsColourIntoTheDark) {
    ArtCanvas canvas(100, 100);
    canvas.SetFrame({50.0f, 50.0f}, 20.0f, 20.0f, 0.0f);
    // Shapes are given in units of the frame, so radius 1 is 20 pixels here and the disc ends near
    // column 70. Column 73, tested below, is reached by the halo alone.
    canvas.Circle({0, 0}, 1.0f, Rgba{0, 1, 0, 1});
    const PremulImage img = canvas.Bake(8.0f, 1.0f);
    const auto at = [&](int x, int y) { return img.pixels[static_cast<std::size_t>(y) * 100 + x]; };
    EXPECT_EQ(PixelBuffer::A(at(50, 50)), 255);
    // Just outside the disc: green light with no cover.
    EXPECT_GT(PixelBuffer::G(at(73, 50)), 20);
    // Alpha 0 beside visible green is what lets the halo brighten a background without darkening
    // it.
    EXPECT_EQ(PixelBuffer::A(at(73, 50)), 0);
    EXPECT_EQ(PixelBuffer::R(at(73, 50)), 0);
    // Far corners stay empty, and rows keep their empty margins out of the spans.
    EXPECT_EQ(at(1, 1), 0u);
    EXPECT_GT(img.spanBegin[50], 0);
    EXPECT_LT(img.spanEnd[50], 100);
}

#if defined(DASHFALL_HAVE_AVX2_PATH)
TEST(ArtCanvasTest, HalosBakeTheSameOnEveryPathTheMachineHas) {
    // The wide blur runs two lines at once; odd sizes leave a last line on its own, and a
    // radius past the picture's size leaves windows that start and end outside it. The wide
    // finish takes two pixels at once, with and without a halo, faint light dropped.
    struct Case {
        int w, h;
        float glowPx, glowGain;
        bool grey;
    };
    const Case cases[] = {{41, 27, 6.0f, 1.3f, false}, {30, 31, 2.0f, 0.7f, true},
                          {9, 60, 40.0f, 1.3f, true},  {1, 5, 3.0f, 1.0f, false},
                          {64, 2, 11.0f, 2.0f, true},  {33, 20, 5.0f, 0.0f, false}};
    for (const Case& c : cases) {
        ArtCanvas canvas(c.w, c.h);
        canvas.SetFrame({c.w * 0.5f, c.h * 0.5f}, c.w * 0.3f, c.h * 0.3f, 0.4f);
        canvas.Circle({0.2f, 0.1f}, 0.8f, Rgba{0.2f, 1, 0.6f, 1});
        canvas.Ring({-0.3f, 0}, 0.9f, 0.2f, Rgba{1, 0.3f, 0.1f, 0.8f});
        canvas.Light({0.5f, -0.4f}, 0.6f, Rgba{0.4f, 0.4f, 1, 1});
        // The same canvas is baked twice, so this also relies on Bake() leaving the painted shapes
        // as they were.
        WidestLoops() = LoopWidth::Narrow;
        const PremulImage narrow = canvas.Bake(c.glowPx, c.glowGain, c.grey);
        WidestLoops() = LoopWidth::Avx512;
        const PremulImage wide = canvas.Bake(c.glowPx, c.glowGain, c.grey);
        // Pixels and grey values are both compared for each case, so the check does not need to
        // know which form the bake produced.
        EXPECT_EQ(wide.pixels, narrow.pixels) << c.w << "x" << c.h;
        EXPECT_EQ(wide.greyPixels, narrow.greyPixels) << c.w << "x" << c.h;
        EXPECT_EQ(wide.spanBegin, narrow.spanBegin) << c.w << "x" << c.h;
    }
}
#endif

}  // namespace
}  // namespace client_test
