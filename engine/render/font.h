// Font: DejaVu Sans rasterised with stb_truetype into a glyph atlas, and text layout on it.
//
// Glyphs are baked at two pixel sizes (small UI text and large titles); a text is drawn from the
// size nearest above its own and scaled, so small and large labels both stay sharp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Font {
  public:
    // The system's DejaVu Sans (Debian's fonts-dejavu-core), which the desktop game uses.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // kDefaultPath on the desktop; in the browser the copy packed into the share folder.
    static std::string defaultPath();

    struct Glyph {
        float u0, v0, u1, v1;  // atlas rectangle, normalised
        float x0, y0, x1, y1;  // quad relative to the pen at the baseline, in baked pixels
        float advance;
    };
    struct Bake {
        float pixelSize = 0.f;
        float ascent = 0.f, descent = 0.f, lineGap = 0.f;
        std::array<Glyph, 96> glyphs{};  // ' ' .. '~', then a box for anything else
    };

    // Loads and bakes into an atlas region of `atlasWidth` x `atlasHeight` alpha pixels that the
    // caller places at (`atlasX`, `atlasY`) of a larger atlas. False with `error` on failure.
    bool load(const std::string& path, std::vector<uint8_t>& atlasAlpha, int atlasWidth, int atlasHeight,
              int regionX, int regionY, int regionWidth, int regionHeight, std::string* error);
    bool loaded() const { return loaded_; }

    const Bake& bakeFor(float pixelSize) const;
    const Glyph& glyph(const Bake& bake, uint32_t codepoint) const;
    // Width of one line of text at `pixelSize`, in pixels.
    float measure(std::string_view text, float pixelSize) const;
    float lineHeight(float pixelSize) const;
    float ascent(float pixelSize) const;

    // Decodes the next UTF-8 code point of `text` at `i` and advances `i` (bad bytes read as '?').
    static uint32_t nextCodepoint(std::string_view text, size_t& i);

  private:
    std::array<Bake, 2> bakes_;
    bool loaded_ = false;
};

}  // namespace engine
