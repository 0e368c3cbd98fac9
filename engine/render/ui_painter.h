// UiPainter: batched 2D drawing over the 3D view (canvases, ads, minimap markers, debug text).
//
// Coordinates are pixels with the origin at the top left. Every shape, icon and glyph comes from
// one atlas, so a whole screen of UI is a single draw call. Shapes are queued during a frame and
// drawn in queue order (later on top) when the renderer flushes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/font.h"

namespace engine {

// A pixel rectangle, origin at the top left.
struct PixelRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

enum class Icon { None, Coin, Star, Lock, Heart, Pause, Play, Circle, Arrow };

enum class TextAlign { Left, Center, Right };

class UiPainter {
  public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        uint32_t color;  // RGBA8
    };

    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void begin(int screenWidth, int screenHeight);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    void rect(PixelRect r, Vec4 color);
    // A rectangle with rounded corners (radius in pixels) and an optional outline.
    void roundedRect(PixelRect r, float radius, Vec4 color);
    void roundedRectOutline(PixelRect r, float radius, float thickness, Vec4 color);
    // A rectangle with a vertical gradient, top colour to bottom colour.
    void gradientRect(PixelRect r, Vec4 top, Vec4 bottom);
    // Part of a rectangle: the left `fill` fraction (horizontal fill).
    void horizontalFill(PixelRect r, float fill, Vec4 color, bool fromRight = false);
    // The bottom `fill` fraction (or the top one, fromTop).
    void verticalFill(PixelRect r, float fill, Vec4 color, bool fromTop = false);
    // A pie of `fill` (0..1) of the rectangle's inscribed ellipse, clockwise from the top.
    void radialFill(PixelRect r, float fill, Vec4 color);
    void circle(Vec2 center, float radius, Vec4 color);
    void ring(Vec2 center, float radius, float thickness, Vec4 color);
    void line(Vec2 a, Vec2 b, float thickness, Vec4 color);
    // An icon drawn into the rectangle; `fill` < 1 cuts it horizontally (stars of a star bar).
    void icon(Icon icon, PixelRect r, Vec4 color, float fill = 1.f);
    // One line of text; `r` bounds the line; vertical centring in the rectangle.
    void text(std::string_view text, PixelRect r, float pixelSize, Vec4 color,
              TextAlign align = TextAlign::Left);
    // Text wrapped onto lines within r.width, from the top of r.
    void textWrapped(std::string_view text, PixelRect r, float pixelSize, Vec4 color,
                     TextAlign align = TextAlign::Left);
    float measureText(std::string_view text, float pixelSize) const;

    // Clipping to a rectangle (scroll views); nested pushes intersect.
    void pushClip(PixelRect r);
    void popClip();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    size_t quadCount() const { return vertices_.size() / 4; }
    const Font& font() const { return font_; }

    // Maps a sprite name used by UI images to a drawn icon ("coin", "star", "lock", "heart",
    // "pause", "play", "circle", "arrow"; case-insensitive); Icon::None for anything else.
    static Icon iconForSprite(std::string_view sprite);

    // --- Used by the renderer (needs a current GPU context). ---
    void flush();
    void releaseGpu();

  private:
    void quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3, uint32_t c);
    void tri(Vec2 a, Vec2 b, Vec2 c, Vec2 uv, uint32_t color);
    void buildAtlas();

    int width_ = 0, height_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<PixelRect> clips_;
    Font font_;
    std::vector<uint8_t> atlas_;  // RGBA
    int atlasSize_ = 1024;
    struct IconCell {
        Vec2 uv0, uv1;
    };
    std::vector<IconCell> icons_;
    Vec2 whiteUv_{0.f};
    unsigned texture_ = 0, vao_ = 0, vbo_ = 0, program_ = 0;
    int uScreen_ = -1, uAtlas_ = -1;
    size_t bufferCapacity_ = 0;
    unsigned epoch_ = 0;
};

}  // namespace engine
