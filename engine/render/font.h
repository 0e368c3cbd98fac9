// Font: DejaVu Sans rasterised with stb_truetype into a glyph atlas, and text layout on it.
//
// Glyphs are baked at two pixel sizes (small UI text and large titles); a text is drawn from the
// size nearest above its own and scaled, so small and large labels both stay sharp.
#pragma once

#include <algorithm>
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
    // The lines a text wrapped within `width` takes: words while they fit, a word longer than the
    // line alone, a new line at '\n'. Calls line(std::string_view) for each.
    template <class Line>
    void wrapLines(std::string_view str, float pixelSize, float width, Line&& line) const {
        size_t start = 0;
        while (start < str.size()) {
            size_t end = start, lastFit = start;
            while (end <= str.size()) {
                size_t next = str.find_first_of(" \n", end);
                if (next == std::string_view::npos) next = str.size();
                if (measure(str.substr(start, next - start), pixelSize) > width && lastFit > start) break;
                lastFit = next;
                if (next >= str.size() || str[next] == '\n') break;
                end = next + 1;
            }
            if (lastFit == start) lastFit = std::min(str.size(), str.find_first_of(" \n", start + 1));
            if (lastFit == std::string_view::npos) lastFit = str.size();
            line(str.substr(start, lastFit - start));
            start = lastFit + 1;
        }
    }
    float ascent(float pixelSize) const;

    // Decodes the next UTF-8 code point of `text` at `i` and advances `i` (bad bytes read as '?').
    static uint32_t nextCodepoint(std::string_view text, size_t& i);

  private:
    std::array<Bake, 2> bakes_;
    bool loaded_ = false;
};

}  // namespace engine
