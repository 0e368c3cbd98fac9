/*
 * Bakes one TrueType font at two sizes into a region of a glyph atlas, then answers text metrics
 * from the baked tables. Loading fills the alpha pixels and, for both sizes, the glyph boxes,
 * texture coordinates and vertical metrics. Later queries pick one of the two bakes and scale its
 * numbers to the wanted pixel size. Text is read as UTF-8, one code point at a time, and
 * characters outside printable ASCII share a single box glyph. Until a load succeeds, the metric
 * queries return simple fallbacks.
 */
#include "engine/render/font.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/share_folder.h"

namespace engine {

namespace {
// Smaller size first: bakeFor tests entry 0 and falls back to entry 1.
constexpr float kBakeSizes[2] = {22.f, 60.f};
constexpr int kFirst = 32, kCount = 95;  // ' ' .. '~'
}  // namespace

std::string Font::defaultPath() {
#ifdef __EMSCRIPTEN__
    return (shareFolder() / "fonts" / "DejaVuSans.ttf").string();
#else
    return kDefaultPath;
#endif
}

bool Font::load(const std::string& path, std::vector<uint8_t>& atlasAlpha, int atlasWidth, int atlasHeight,
                int regionX, int regionY, int regionWidth, int regionHeight, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file and an empty one both end up here, since a stream that failed to open yields
    // no bytes.
    if (ttf.empty()) {
        if (error) *error = "cannot read the font '" + path + "' (the fonts-dejavu-core package)";
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        if (error) *error = "'" + path + "' is not a TrueType font";
        return false;
    }
    // The buffer covers the region alone, not the whole atlas; the region's offset enters only
    // through the texture coordinates below.
    atlasAlpha.assign(static_cast<size_t>(regionWidth) * regionHeight, 0);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows. The 2 pixels of padding keep filtered sampling from
    // picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, atlasAlpha.data(), regionWidth, regionHeight, 0, 2, nullptr)) {
        if (error) *error = "font atlas too small";
        return false;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (int b = 0; b < 2; ++b) {
        stbtt_packedchar chars[kCount + 1];
        // The last glyph (a box for anything the font range lacks) is the replacement character.
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = kBakeSizes[b];
        ranges[0].first_unicode_codepoint_in_range = kFirst;
        ranges[0].num_chars = kCount;
        ranges[0].chardata_for_range = chars;
        ranges[1].font_size = kBakeSizes[b];
        ranges[1].first_unicode_codepoint_in_range = 0x25A1;  // white square
        ranges[1].num_chars = 1;
        ranges[1].chardata_for_range = chars + kCount;
        // Both sizes share one packing context, so the second gets only the room the first left.
        // PackBegin allocates, hence PackEnd on this path too.
        if (!stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2)) {
            stbtt_PackEnd(&pack);
            if (error) *error = "font atlas too small for the glyphs";
            return false;
        }
        Bake& bake = bakes_[b];
        bake.pixelSize = kBakeSizes[b];
        float scale = stbtt_ScaleForPixelHeight(&info, kBakeSizes[b]);
        int ascent, descent, gap;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        bake.ascent = ascent * scale;
        // Negative for usual fonts, as it lies below the baseline; lineHeight therefore subtracts
        // it.
        bake.descent = descent * scale;
        bake.lineGap = gap * scale;
        for (int i = 0; i <= kCount; ++i) {
            const stbtt_packedchar& c = chars[i];
            Glyph& g = bake.glyphs[i];
            // Region pixels become fractions of the full atlas: with regionX 512, x0 10 and an
            // atlas 2048 wide, u0 is 522 / 2048, about 0.255.
            g.u0 = static_cast<float>(regionX + c.x0) / atlasWidth;
            g.v0 = static_cast<float>(regionY + c.y0) / atlasHeight;
            g.u1 = static_cast<float>(regionX + c.x1) / atlasWidth;
            g.v1 = static_cast<float>(regionY + c.y1) / atlasHeight;
            // Offsets in baked pixels from the pen position on the baseline, with y growing
            // downwards.
            g.x0 = c.xoff;
            g.y0 = c.yoff;
            g.x1 = c.xoff2;
            g.y1 = c.yoff2;
            g.advance = c.xadvance;
        }
    }
    stbtt_PackEnd(&pack);
    loaded_ = true;
    return true;
}

const Font::Bake& Font::bakeFor(float pixelSize) const {
    // The small bake serves up to 22 * 1.15 = 25.3 pixels, a slight enlargement; at 26 the 60
    // pixel bake is shrunk instead.
    return pixelSize <= bakes_[0].pixelSize * 1.15f ? bakes_[0] : bakes_[1];
}

const Font::Glyph& Font::glyph(const Bake& bake, uint32_t codepoint) const {
    if (codepoint >= static_cast<uint32_t>(kFirst) && codepoint < static_cast<uint32_t>(kFirst + kCount))
        return bake.glyphs[codepoint - kFirst];
    return bake.glyphs[kCount];
}

// Needs i < text.size(). It consumes at least one byte, so loops over a text end even on malformed
// input.
uint32_t Font::nextCodepoint(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) return c;
    // The lead byte gives the number of continuation bytes; a stray continuation byte (0x80 to
    // 0xBF) gives -1 and reads as '?'.
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0) return '?';
    // Keeps the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 makes
    // 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so C3 followed by 'a' yields '?' and then 'a'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// Sums advances without kerning. A newline has no glyph of its own and counts as wide as the box.
float Font::measure(std::string_view text, float pixelSize) const {
    if (!loaded_) return 0.f;
    const Bake& bake = bakeFor(pixelSize);
    float scale = pixelSize / bake.pixelSize, w = 0.f;
    for (size_t i = 0; i < text.size();)
        w += glyph(bake, nextCodepoint(text, i)).advance * scale;
    return w;
}

float Font::lineHeight(float pixelSize) const {
    if (!loaded_) return pixelSize;
    const Bake& bake = bakeFor(pixelSize);
    return (bake.ascent - bake.descent + bake.lineGap) * pixelSize / bake.pixelSize;
}

float Font::ascent(float pixelSize) const {
    if (!loaded_) return pixelSize * 0.8f;
    const Bake& bake = bakeFor(pixelSize);
    return bake.ascent * pixelSize / bake.pixelSize;
}

}  // namespace engine
