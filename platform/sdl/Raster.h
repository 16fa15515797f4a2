#pragma once

#include "platform/math/Vector2.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/PremulImage.h"
#include "platform/sdl/Rgba.h"
#include "platform/sdl/ScanConverter.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class BlendMode {
    Alpha,  ///< paints over what is beneath
    Add,    ///< adds light (halos, sparks, trails)
};

/// Per-channel multipliers for a blit, 256 = unchanged.
struct ImageTint {
    std::uint16_t r = 256, g = 256, b = 256, a = 256;

    static ImageTint From(Rgba c);
    bool IsIdentity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
    bool IsInvisible() const { return a == 0 || (r == 0 && g == 0 && b == 0 && a == 0); }
};

/// Drawing primitives on a PixelBuffer, all anti-aliased and clipped. Coordinates are
/// buffer pixels: origin top left, y down, pixel centres at +0.5.
class Raster {
public:
    explicit Raster(PixelBuffer& target);

    PixelBuffer& Target() {
        Flush();
        return m_Target;
    }

    struct Clip {
        int x0, y0, x1, y1;
        bool operator==(const Clip&) const = default;
    };
    /// Limits drawing to [x0, x1) x [y0, y1) (inside the buffer).
    void SetClip(int x0, int y0, int x1, int y1);
    void ResetClip();
    Clip GetClip() const { return m_Clip; }

    void Clear(Rgba c);
    void FillRect(float x0, float y0, float x1, float y1, Rgba c,
                  BlendMode mode = BlendMode::Alpha);
    /// A rectangle shading from `from` to `to`, top to bottom or left to right.
    void FillRectGradient(float x0, float y0, float x1, float y1, Rgba from, Rgba to, bool vertical,
                          BlendMode mode = BlendMode::Alpha);
    void FillCircle(Vector2 centre, float radius, Rgba c, BlendMode mode = BlendMode::Alpha);
    /// An outlined circle: a band of `width` centred on `radius`.
    void Ring(Vector2 centre, float radius, float width, Rgba c, BlendMode mode = BlendMode::Alpha);
    /// Any simple polygon, convex or not.
    void FillPolygon(const Vector2* points, std::size_t count, Rgba c,
                     BlendMode mode = BlendMode::Alpha, FillRule rule = FillRule::NonZero);
    /// Fills whatever contours the converter holds (several shapes as one, no double blending).
    void Fill(ScanConverter& shape, Rgba c, BlendMode mode = BlendMode::Alpha,
              FillRule rule = FillRule::NonZero);
    void Line(Vector2 a, Vector2 b, float width, Rgba c, BlendMode mode = BlendMode::Alpha,
              bool roundCaps = true);
    void Polyline(const Vector2* points, std::size_t count, float width, Rgba c,
                  BlendMode mode = BlendMode::Alpha, bool closed = false);

    /// What filling a shape under one clip covers, worked out once and blended again in any
    /// colour and mode: to the bit the pixels a fresh fill of the shape would give.
    class CoverageRecord {
    public:
        bool Empty() const { return m_Ops.empty(); }
        /// The clip it was recorded under, the only one it can be blended under.
        Clip RecordedUnder() const { return m_Clip; }
        std::size_t Bytes() const {
            return m_Ops.capacity() * sizeof(Op) + m_Values.capacity() * sizeof(float);
        }

    private:
        friend class Raster;
        enum class Kind : std::uint8_t { Edge, Row, Solid };
        struct Op {
            Kind kind;
            int y, x0, x1;
            std::size_t at;  // where its coverage starts in m_Values
        };
        std::vector<Op> m_Ops;
        std::vector<float> m_Values;
        Clip m_Clip{};
    };
    /// Records, under the current clip and drawing nothing, what FillPolygon or Polyline with
    /// the same arguments would cover.
    void RecordPolygon(const Vector2* points, std::size_t count, CoverageRecord& out,
                       FillRule rule = FillRule::NonZero);
    void RecordPolyline(const Vector2* points, std::size_t count, float width, bool closed,
                        CoverageRecord& out);
    /// Blends a record in colour c; false (nothing drawn) when the clip is not the one it was
    /// recorded under.
    bool Fill(const CoverageRecord& recorded, Rgba c, BlendMode mode = BlendMode::Alpha);

    /// Draws a premultiplied image with its top-left corner at x, y.
    void Blit(const PremulImage& image, int x, int y, ImageTint tint = {});
    /// Like Blit, drawn at the next Flush: queued pictures are drawn a band of rows at a
    /// time, so the rows being blended stay in the processor's cache. The picture must live
    /// until then (a cached one). Every other drawing call flushes first, so the order of
    /// drawing holds.
    void Queue(const PremulImage& image, int x, int y, ImageTint tint = {});
    void QueueAt(const PremulImage& image, Vector2 at, ImageTint tint = {});
    /// Draws whatever is queued.
    void Flush() {
        if (!m_Queue.empty()) {
            DrawQueue();
        }
    }
    /// Draws an image with its pivot at `at`.
    void BlitAt(const PremulImage& image, Vector2 at, ImageTint tint = {});
    /// Draws an image turned by `radians` (counter-clockwise on screen) and scaled about its
    /// pivot, sampling bilinearly; for pictures too big to keep turned copies of.
    void BlitTransformed(const PremulImage& image, Vector2 at, float radians, float scale,
                         ImageTint tint = {});
    /// Blits only the pixels whose direction from `centre` lies within the clockwise sweep of
    /// `fraction` of a turn starting at 12 o'clock (a radial fill).
    void BlitRadial(const PremulImage& image, Vector2 at, Vector2 centre, float fraction,
                    bool clockwise, ImageTint tint = {});

    /// Image pixels blitted since the counter was last reset (frame statistics).
    std::uint64_t BlitPixels() const { return m_BlitPixels; }
    void ResetCounters() { m_BlitPixels = 0; }

    /// Blends one row of coverage (from a ScanConverter) in colour c.
    void BlendCoverage(int y, int x0, int x1, const float* coverage, Rgba c, BlendMode mode);

private:
    struct Queued {
        const PremulImage* image;
        int x, y;
        ImageTint tint;
        Clip clip;
    };
    struct FillSink;
    struct RecordSink;
    void PolylineShape(const Vector2* points, std::size_t count, float width, bool closed);
    void Record(FillRule rule, CoverageRecord& out);
    void BlitNow(const PremulImage& image, int x, int y, ImageTint tint);
    void DrawQueue();
    void Span(int y, int x0, int x1, std::uint32_t rgb, int alpha256, BlendMode mode);
    /// BlendCoverage with the colour packed and its alpha scaled to 256 already.
    void BlendRow(int y, int x0, int x1, const float* coverage, std::uint32_t rgb, float scale,
                  BlendMode mode);

    static constexpr int kChunk = 256;

    PixelBuffer& m_Target;
    Clip m_Clip;
    alignas(32) std::uint32_t m_Chunk[kChunk];
    std::uint64_t m_BlitPixels = 0;
    ScanConverter m_Scan;
    std::vector<Queued> m_Queue;
};

}  // namespace engine
