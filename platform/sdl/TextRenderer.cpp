/*
 * Turns strings into white pictures through SDL_ttf and caches them by content and settings.
 * Render and Measure both get a font from Font, split the text with Lines and take the widest line
 * as the block width, so a measured box matches the drawn one. The library starts with the first
 * font request, and both a failed start and a failed open are remembered. EndFrame advances the
 * frame counter that dates the cached pictures and should run once per frame.
 */
#include "platform/sdl/TextRenderer.h"

#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/SdlLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace engine {
namespace {

/// Covers a grey picture in white by an 8-bit mask with its top-left corner at x, y (the same
/// "over" as on a canvas, in bytes).
void StampGrey(PremulImage& img, int x, int y, int w, int h, const std::uint8_t* mask) {
    // Pixels outside the picture are skipped one by one, so the mask may hang over any edge.
    for (int r = 0; r < h; ++r) {
        const int py = y + r;
        if (py < 0 || py >= img.height) {
            continue;
        }
        for (int c = 0; c < w; ++c) {
            const int px = x + c;
            const std::uint32_t a = mask[static_cast<std::size_t>(r) * w + c];
            if (px < 0 || px >= img.width || a == 0) {
                continue;
            }
            std::uint8_t* q =
                img.greyPixels.data() + (static_cast<std::size_t>(py) * img.width + px) * 2;
            for (int k = 0; k < 2; ++k) {
                // Light and cover get the same value because the ink is white. Adding 127 rounds
                // to nearest: cover 128 over 100 gives 128 + 50 = 178. The sum cannot pass 255, as
                // the second term is at most 255 - a.
                q[k] = static_cast<std::uint8_t>(a + (q[k] * (255 - a) + 127) / 255);
            }
        }
    }
}

constexpr int kMinSize = 4;
constexpr int kMaxSize = 400;
// A picture goes when unused for more than 240 frames, and only while more than 192 are cached.
constexpr std::uint64_t kKeepFrames = 240;
constexpr std::size_t kKeepCount = 192;

bool FileExists(const std::string& path) {
    return std::ifstream(path).good();
}

// Gives 0 for an empty line and also when measuring fails, so such a line counts as fitting any
// width.
int LineWidth(const TtfCalls& ttf, TTF_Font* font, const std::string& line) {
    int w = 0;
    int h = 0;
    if (line.empty() || ttf.SizeUTF8(font, line.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

}  // namespace

// DejaVuSans-Bold.ttf leads to DejaVuSans.ttf. If that cannot be opened, regular text uses the
// bold file.
TextRenderer::TextRenderer(std::string boldFontPath) : m_BoldPath(std::move(boldFontPath)) {
    m_RegularPath = m_BoldPath;
    if (const auto at = m_RegularPath.find("-Bold"); at != std::string::npos) {
        m_RegularPath.erase(at, 5);
    }
    if (!FileExists(m_RegularPath)) {
        m_RegularPath = m_BoldPath;
    }
}

// Fonts must be closed before SDL_ttf quits. The map can hold null for fonts that failed to open,
// and without a successful start there is nothing to undo.
TextRenderer::~TextRenderer() {
    if (!m_Initialised) {
        return;
    }
    for (auto& [key, font] : m_Fonts) {
        if (font) {
            m_Ttf->CloseFont(font);
        }
    }
    m_Ttf->Quit();
}

// Opens the bold face at 32 px, starting the library if needed; the regular face is not tested.
bool TextRenderer::Available() {
    return Font(32, true) != nullptr;
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    // Started with the first text, so a frame without any needs no font library.
    if (!m_Tried) {
        // Set before the attempt, so a failed start is not tried again on every text.
        m_Tried = true;
        m_Ttf = SdlLibrary::Ttf();
        m_Initialised = m_Ttf != nullptr && m_Ttf->Init() == 0;
    }
    if (!m_Initialised) {
        if (!m_Warned) {
            const std::string why =
                m_Ttf == nullptr ? SdlLibrary::TtfError() : SdlLibrary::Sdl()->GetError();
            std::fprintf(stderr, "text: SDL_ttf did not start (%s); texts are not drawn\n",
                         why.c_str());
            m_Warned = true;
        }
        return nullptr;
    }
    // Clamped before the lookup, so sizes 2 and 4 share one font.
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_Fonts.find(key); it != m_Fonts.end()) {
        // May be a remembered null: a font that failed to open is not tried again.
        return it->second;
    }
    const std::string& path = bold ? m_BoldPath : m_RegularPath;
    TTF_Font* font = m_Ttf->OpenFont(path.c_str(), pixelSize);
    if (!font && !m_Warned) {
        std::fprintf(stderr, "text: cannot open font %s (%s); texts are not drawn\n", path.c_str(),
                     SdlLibrary::Sdl()->GetError());
        m_Warned = true;
    }
    if (font) {
        m_Ttf->SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // Failures are stored too, which spares a file access per text.
    m_Fonts[key] = font;
    return font;
}

// Falls back to the pixel size, so layouts keep a usable height without a font.
int TextRenderer::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    return font ? m_Ttf->FontLineSkip(font) : pixelSize;
}

std::vector<std::string> TextRenderer::Lines(std::string_view text, TTF_Font* font, int wrapWidth) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The <= lets text ending in a newline yield a last empty line: "a\n" gives "a" and "". Empty
    // text gives one empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string para(text.substr(start, end - start));
        if (!para.empty() && para.back() == '\r') {
            para.pop_back();
        }
        // A width of 0 or less turns wrapping off, and the paragraph is then not measured.
        if (wrapWidth <= 0 || LineWidth(*m_Ttf, font, para) <= wrapWidth) {
            out.push_back(std::move(para));
        } else {
            // Greedy word wrap; a single word wider than the box stays whole.
            std::string line;
            std::size_t i = 0;
            // With letters 10 px wide and a box of 80, "one two" (70) fits and adding "three"
            // (130) does not, so the lines are "one two" and "three". Testing that line is not
            // empty keeps an overlong first word from pushing out a blank line.
            while (i < para.size()) {
                std::size_t j = para.find(' ', i);
                if (j == std::string::npos) {
                    j = para.size();
                }
                const std::string word = para.substr(i, j - i);
                std::string candidate = line;
                if (!candidate.empty()) {
                    candidate += ' ';
                }
                candidate += word;
                if (!line.empty() && LineWidth(*m_Ttf, font, candidate) > wrapWidth) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = j + 1;
            }
            out.push_back(line);
        }
        start = end + 1;
    }
    return out;
}

void TextRenderer::Measure(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                           int& width, int& height) {
    // Zeroed first, so empty text or a missing font reports an empty block.
    width = 0;
    height = 0;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font || text.empty()) {
        return;
    }
    const auto lines = Lines(text, font, wrapWidth);
    for (const auto& l : lines) {
        width = std::max(width, LineWidth(*m_Ttf, font, l));
    }
    height = static_cast<int>(lines.size()) * m_Ttf->FontLineSkip(font);
}

const PremulImage* TextRenderer::Render(std::string_view text, int pixelSize, bool bold,
                                        int wrapWidth, TextAlign align, bool glow) {
    if (text.empty()) {
        return nullptr;
    }
    // The separator splits text from settings: "Hi" at 24 bold, unwrapped, left-aligned and
    // without glow ends in "24b00-". Anything that changes the picture must be part of this key.
    std::string key(text);
    key += '\x1f';
    key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
           static_cast<char>('0' + static_cast<int>(align)) + (glow ? "g" : "-");
    if (auto it = m_Cache.find(key); it != m_Cache.end()) {
        it->second.lastFrame = m_Frame;
        return &it->second.image;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) {
        return nullptr;
    }
    const auto lines = Lines(text, font, wrapWidth);
    const int skip = m_Ttf->FontLineSkip(font);
    int blockW = 0;
    for (const auto& l : lines) {
        blockW = std::max(blockW, LineWidth(*m_Ttf, font, l));
    }
    const int blockH = static_cast<int>(lines.size()) * skip;
    // Text made only of line breaks has no width and gives no picture; nothing is cached for it.
    if (blockW <= 0 || blockH <= 0) {
        return nullptr;
    }
    const float glowPx = glow ? std::max(2.0f, static_cast<float>(pixelSize) * 0.16f) : 0.0f;
    // Room for the glow on each side: size 24 gives a glow of 3.84 px and a margin of 9 + 1 = 10.
    const int margin = glow ? static_cast<int>(std::ceil(glowPx * 2.2f)) + 1 : 1;
    ArtCanvas canvas(glow ? blockW + 2 * margin : 1, glow ? blockH + 2 * margin : 1);
    // Without a glow the glyph cover is the whole picture: it goes straight into grey bytes
    // (light and cover alike) with no float canvas to bake.
    PremulImage plain;
    if (!glow) {
        plain.width = blockW + 2 * margin;
        plain.height = blockH + 2 * margin;
        plain.grey = true;
        plain.greyPixels.assign(static_cast<std::size_t>(plain.width) * plain.height * 2, 0);
    }
    const SdlCalls& sdl = *SdlLibrary::Sdl();
    const SDL_Color white{255, 255, 255, 255};
    std::vector<std::uint8_t> mask;
    // A line that is empty or fails to render is skipped, but later lines keep their places
    // because y comes from the index.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            continue;
        }
        SDL_Surface* s = m_Ttf->RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!s) {
            continue;
        }
        SDL_Surface* argb = sdl.ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        sdl.FreeSurface(s);
        if (!argb) {
            continue;
        }
        sdl.LockSurface(argb);
        mask.assign(static_cast<std::size_t>(argb->w) * argb->h, 0);
        for (int y = 0; y < argb->h; ++y) {
            // Rows are found by pitch, as a surface may pad them beyond its width.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) +
                static_cast<std::size_t>(y) * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                // The top byte of ARGB8888 is alpha, which is the glyph cover; the colour is white
                // throughout.
                mask[static_cast<std::size_t>(y) * argb->w + x] =
                    static_cast<std::uint8_t>(row[x] >> 24);
            }
        }
        // In a block 100 wide, a line of 61 moves right by 19 when centred and by 39 when
        // right-aligned.
        int x = margin;
        if (align == TextAlign::Center) {
            x += (blockW - argb->w) / 2;
        } else if (align == TextAlign::Right) {
            x += blockW - argb->w;
        }
        if (glow) {
            canvas.StampMask(x, margin + static_cast<int>(i) * skip, argb->w, argb->h, mask.data(),
                             argb->w);
        } else {
            StampGrey(plain, x, margin + static_cast<int>(i) * skip, argb->w, argb->h, mask.data());
        }
        sdl.UnlockSurface(argb);
        sdl.FreeSurface(argb);
    }
    Entry entry;
    if (glow) {
        entry.image = canvas.Bake(glowPx, 0.9f, true);
    } else {
        // Has to follow the last stamp, since StampGrey writes the bytes directly.
        plain.ComputeSpans();
        entry.image = std::move(plain);
    }
    // Puts the pivot on the text block's corner, so glow and margin do not shift the text.
    entry.image.pivotX = static_cast<float>(margin);
    entry.image.pivotY = static_cast<float>(margin);
    entry.lastFrame = m_Frame;
    auto it = m_Cache.emplace(std::move(key), std::move(entry)).first;
    // Stays valid while other texts are added; EndFrame may erase it once it has gone unused long
    // enough, and Clear does so at once.
    return &it->second.image;
}

void TextRenderer::EndFrame() {
    if (m_Cache.size() > kKeepCount) {
        std::erase_if(m_Cache,
                      [&](const auto& kv) { return kv.second.lastFrame + kKeepFrames < m_Frame; });
    }
    ++m_Frame;
}

}  // namespace engine
