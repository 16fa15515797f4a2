/*
 * Gives client tests a private engine, helpers that fill a scene with a camera, sprites and UI,
 * and tools to inspect the drawn pixels. A test passes Load a builder function, which calls the
 * static helpers on the scene it receives, then advances time with Frames. The helpers return
 * references to what they added, so a test can adjust it further. Pixel checks work on a
 * PixelBuffer, either by counting matches with CountNear or by saving an enlarged crop.
 */
#pragma once

#include "platform/camera/Camera.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/SpriteRenderer.h"
#include "platform/effects/TrailRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/scenes/SceneManager.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/PngWriter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace client_test {

using namespace engine;

/// An engine running one scene that the test builds, stepped at 1/60 s.
class ClientFixture : public ::testing::Test {
protected:
    // Replaces the scene list with a single entry, so index 0 is the test's own scene. The list is
    // set through a static call and not on this fixture's engine, so each test should load its own
    // scene and not rely on an earlier one.
    void Load(std::function<void(Scene&)> build) {
        SceneManager::SetSceneList({SceneEntry{"client", std::move(build)}});
        engine.LoadFirstScene(0);
    }
    // Dereferences the active scene, so call it only after Load.
    Scene& scene() { return *engine.ActiveScene(); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine.Tick(1.0 / 60.0);
        }
    }

public:
    // Scene-building helpers, usable from builder functions too.
    static GameObject& AddCamera(Scene& s) {
        GameObject& cam = s.CreateObject("Main Camera");
        cam.SetPosition({0.0f, 0.0f, -10.0f});
        cam.AddComponent<Camera>();
        return cam;
    }
    static SpriteRenderer& AddSprite(Scene& s, const std::string& name, Vector2 at,
                                     float size = 1.0f, Color color = Color::White()) {
        GameObject& o = s.CreateObject(name);
        o.SetPosition(Vector3{at});
        auto& sr = o.AddComponent<SpriteRenderer>();
        // The name does double duty: it names the object and selects the sprite.
        sr.sprite = name;
        sr.size = {size, size};
        sr.color = color;
        return sr;
    }
    static GameObject& AddCanvas(Scene& s, int order = 0) {
        GameObject& c = s.CreateObject("Canvas");
        c.AddComponent<Canvas>().sortingOrder = order;
        return c;
    }
    static Text& AddText(Scene& s, GameObject& canvas, const std::string& str, AnchorPreset preset,
                         Vector2 pos, Vector2 size, int fontSize) {
        // The object is a child of the canvas and its name carries a prefix: the text "Go" is
        // found as "Text Go".
        GameObject& o = s.CreateObject("Text " + str, &canvas);
        o.AddComponent<UIRect>().Place(preset, pos, size);
        auto& t = o.AddComponent<Text>();
        t.text = str;
        t.fontSize = fontSize;
        return t;
    }
    // Here the name only labels the object; unlike AddSprite, no sprite is set from it.
    static Image& AddImage(Scene& s, GameObject& canvas, const std::string& name,
                           AnchorPreset preset, Vector2 pos, Vector2 size, Color color) {
        GameObject& o = s.CreateObject(name, &canvas);
        o.AddComponent<UIRect>().Place(preset, pos, size);
        auto& img = o.AddComponent<Image>();
        img.color = color;
        return img;
    }

protected:
    /// Where a test may leave pictures for a person to look at (DASHFALL_CLIENT_SHOTS).
    static std::string ShotPath(const std::string& file) {
        const char* dir = std::getenv("DASHFALL_CLIENT_SHOTS");
        // An unset or empty variable falls back to the test temp directory. The temporary string
        // behind c_str() lives until the whole expression ends, so the pointer is still valid when
        // it is copied.
        return std::string(dir && *dir ? dir : ::testing::TempDir().c_str()) + "/" + file;
    }

    /// A magnified crop of the buffer, for looking at edges closely.
    static void WriteCrop(const PixelBuffer& buf, int x, int y, int w, int h, int zoom,
                          const std::string& file) {
        PixelBuffer out(w * zoom, h * zoom);
        for (int yy = 0; yy < h * zoom; ++yy) {
            for (int xx = 0; xx < w * zoom; ++xx) {
                // Integer division repeats each source pixel: at zoom 4, columns 0 to 3 show x and
                // 4 to 7 show x + 1. The top byte is forced to 0xFF so the saved crop is opaque.
                // Coordinates are not clamped, so the box must lie inside the buffer.
                out.Row(yy)[xx] = buf.At(x + xx / zoom, y + yy / zoom) | 0xFF000000u;
            }
        }
        PngWriter::Write(ShotPath(file), out);
    }

    Engine engine;
};

/// Pixels in a box of the buffer (origin top left) that are not the given colour's
/// neighbourhood: counts those within `tolerance` of the colour (hue check).
inline int CountNear(const PixelBuffer& buf, int x0, int y0, int x1, int y1,
                     std::function<bool(int r, int g, int b)> pred) {
    // The predicate alone decides what counts; no tolerance is applied here.
    int n = 0;
    // The upper bounds are exclusive and the box is clipped to the buffer: x0 = -5 with x1 = 10
    // scans columns 0 to 9, and an inverted box counts 0.
    for (int y = std::max(0, y0); y < std::min(buf.Height(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(buf.Width(), x1); ++x) {
            const std::uint32_t p = buf.At(x, y);
            if (pred(PixelBuffer::R(p), PixelBuffer::G(p), PixelBuffer::B(p))) {
                ++n;
            }
        }
    }
    return n;
}

}  // namespace client_test
