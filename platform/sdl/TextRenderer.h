#pragma once

#include "platform/sdl/PremulImage.h"

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#ifndef DASHFALL_FONT
#define DASHFALL_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace engine {

struct TtfCalls;

enum class TextAlign { Left, Center, Right };

/// Text pictures through SDL_ttf (no display needed): white, optionally with a soft glow,
/// tinted when blitted. Lines break at '\n' and, given a width, between words. Pictures
/// are cached by content and dropped after a while unused.
class TextRenderer {
public:
    /// The bold face; the regular one is looked for beside it ("-Bold" dropped).
    explicit TextRenderer(std::string boldFontPath = DASHFALL_FONT);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The font opened (otherwise every text draws nothing, after one log line).
    bool Available();

    /// The text as a white picture whose pivot is the top-left corner of the text block
    /// (any glow spills beyond it). Null for empty text or without a font.
    const PremulImage* Render(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                              TextAlign align, bool glow);
    /// Width and height of the text block (before glow).
    void Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth, int& width,
                 int& height);
    int LineHeight(int pixelSize, bool bold);

    /// Ends a frame: forgets pictures unused for a while.
    void EndFrame();
    /// Forgets every cached picture (the fonts stay open).
    void Clear() { m_Cache.clear(); }
    std::size_t CachedCount() const { return m_Cache.size(); }

private:
    struct Entry {
        PremulImage image;
        std::uint64_t lastFrame = 0;
    };

    TTF_Font* Font(int pixelSize, bool bold);
    std::vector<std::string> Lines(std::string_view text, TTF_Font* font, int wrapWidth);

    std::string m_BoldPath;
    std::string m_RegularPath;
    const TtfCalls* m_Ttf = nullptr;
    bool m_Tried = false;
    bool m_Initialised = false;
    bool m_Warned = false;
    std::map<std::pair<int, bool>, TTF_Font*> m_Fonts;
    std::unordered_map<std::string, Entry> m_Cache;
    std::uint64_t m_Frame = 1;
};

}  // namespace engine
