// Draws the app icon from the game's own sprite art: the player's machine on the stage's
// dark glow, full bleed so that launchers may cut it to any shape.
//   dashfall_icon SIZE PATH

#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/Raster.h"
#include "platform/sdl/SpriteArt.h"
#include "platform/sdl/SpriteCache.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Every check that fails returns 2 before a pixel is drawn; only a failed write at the end returns
// 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dashfall_icon SIZE PATH\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    // atoi gives 0 for text that is not a number, so a word in place of SIZE is refused here too.
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "dashfall_icon: SIZE must be 16 to 4096, not '%s'\n", argv[1]);
        return 2;
    }
    using namespace engine;
    // The measures below are fractions of s, so the picture keeps its proportions at every size.
    const auto s = static_cast<float>(size);
    PixelBuffer buffer(size, size);
    Raster raster(buffer);
    raster.FillRectGradient(0, 0, s, s, Rgba::Hex(0x0B0F2A), Rgba::Hex(0x05060F), true);
    const Vector2 centre{s * 0.5f, s * 0.5f};
    raster.FillCircle(centre, s * 0.40f, Rgba::Hex(0x2EF9FF, 0.10f), BlendMode::Add);
    raster.Ring(centre, s * 0.36f, s * 0.018f, Rgba::Hex(0x2EF9FF, 0.55f), BlendMode::Add);

    SpriteCache cache;
    // The array order is the drawing order: playerblades goes down first and player lands on top.
    // At SIZE 100 their sides are 56 and 44 pixels.
    for (const char* name : {"playerblades", "player"}) {
        const int kind = SpriteArt::Find(name);
        const SpriteArtKind& k = SpriteArt::Kind(kind);
        const float side = s * (kind == SpriteArt::Find("player") ? 0.44f : 0.56f);
        for (int l = 0; l < k.layerCount; ++l) {
            const SpriteImageRef ref = cache.Get(kind, l, side, side, 0.0f);
            // A layer without an image is skipped, and a keepWhite layer gets a plain white tint
            // in place of the kind's colour.
            if (ref.image) {
                const Rgba tint = k.layers[l].keepWhite ? Rgba{1, 1, 1, 1} : k.colour;
                raster.BlitAt(*ref.image, centre, ImageTint::From(tint));
            }
        }
    }
    std::string error;
    if (!PngWriter::Write(argv[2], buffer, &error)) {
        std::fprintf(stderr, "dashfall_icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
