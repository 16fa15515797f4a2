#pragma once

#include "platform/math/Vector2.h"
#include "platform/sdl/PremulImage.h"
#include "platform/sdl/Rgba.h"
#include "platform/sdl/ScanConverter.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A floating-point scratch picture for painting sprite art once, at high quality, before it
/// is cached. Art is drawn in its own units: centred, y up, radius 1 = half the sprite's
/// size; the frame maps those units to pixels, turned by the sprite's angle.
class ArtCanvas {
public:
    ArtCanvas(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    /// Where unit (0, 0) lands, pixels per unit across and up (negative mirrors), and the
    /// turn (counter-clockwise, radians).
    void SetFrame(Vector2 centrePx, float pxPerUnitX, float pxPerUnitY, float radians);
    Vector2 ToPixels(Vector2 unit) const;
    /// Pixels per unit, on average over both axes.
    float PxPerUnit() const { return m_Scale; }

    void Circle(Vector2 centre, float radius, Rgba c);
    void Ring(Vector2 centre, float radius, float width, Rgba c);
    void Polygon(const std::vector<Vector2>& points, Rgba c);
    /// An outline along the points with round joins.
    void Stroke(const std::vector<Vector2>& points, float width, Rgba c, bool closed = true);
    void Line(Vector2 a, Vector2 b, float width, Rgba c);
    /// An arc of radius r from one angle to another (degrees, 0 = up, clockwise).
    void Arc(Vector2 centre, float radius, float fromDeg, float toDeg, float width, Rgba c);
    /// Several circles filled as one shape (clouds, blobs), without seams between them.
    void Circles(const std::vector<Vector2>& centres, const std::vector<float>& radii, Rgba c);
    /// Adds light (no cover) in a soft disc: a hot spot.
    void Light(Vector2 centre, float radius, Rgba c);

    /// Covers pixels in white by an 8-bit mask placed with its top-left corner at x, y
    /// (canvas pixels, no frame): glyphs.
    void StampMask(int x, int y, int w, int h, const std::uint8_t* mask, int pitch);

    /// The picture with its light blurred into a halo of about glowPx around it; grey
    /// keeps only light and cover (for art painted in greys).
    PremulImage Bake(float glowPx, float glowGain, bool grey = false) const;

    /// Premultiplied RGBA floats, row after row (for tests).
    const std::vector<float>& Pixels() const { return m_Pixels; }

private:
    void Composite(Rgba c, bool additive = false);
    void AddUnitCircle(Vector2 centre, float radius, bool reversed);

    int m_Width;
    int m_Height;
    Vector2 m_Centre;
    float m_Scale = 1.0f;
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_Cos = 1.0f;
    float m_Sin = 0.0f;
    std::vector<float> m_Pixels;
    ScanConverter m_Scan;
};

}  // namespace engine
