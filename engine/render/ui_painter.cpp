/*
 * Turns 2D shapes, icons and text into one triangle list and draws it with a single GL call. The
 * constructor rasterises the font and the icons into a CPU-side atlas, so shapes can be queued
 * before a GL context exists. A frame starts with begin(), which empties the queue; the shape
 * methods then append vertices through quad(), tri() or directly, and flush() uploads and draws
 * them. Flat shapes sample a white block of the same atlas, which is why they can share the draw
 * call with glyphs and icons. GPU objects are created in flush() when missing and made again after
 * releaseGpu() or a change of GPU epoch.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/render/gl.h"
#include "engine/render/gpu_epoch.h"
#include "engine/render/shader.h"
#include "engine/render/shader_sources.h"

namespace engine {

namespace {

constexpr int kIconCell = 128;
constexpr int kIconTop = 512;  // icons sit below the font region

// Red lands in the lowest byte, so on a little-endian machine the bytes lie in memory as R, G, B,
// A, the order flush() declares for the colour attribute. Out-of-range channels are clamped first,
// or they would spill into their neighbours. (1, 0.5, 0, 1) becomes 0xFF0080FF.
uint32_t pack(Vec4 c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

// Coverage of a shape in the unit square (y down), supersampled 4 x 4 for smooth edges.
using Shape = std::function<Vec4(float x, float y)>;  // colour with alpha = inside, at a point

float starInside(float x, float y) {
    // Five-pointed star centred at 0.5, 0.53.
    float px = x - 0.5f, py = 0.53f - y;
    // With px as the first argument, angle 0 points straight up, where the first tip is.
    float angle = std::atan2(px, py);
    float r = std::sqrt(px * px + py * py);
    float sector = 2.f * kPi / 5.f;
    // Folds the circle onto one sector: a is the signed angle to the nearest tip, within 36
    // degrees either way. Adding two pi keeps the fmod argument positive, since atan2 can return
    // down to minus pi.
    float a = std::fmod(angle + kPi * 2.f + sector * 0.5f, sector) - sector * 0.5f;
    // Distance along the star's edge between outer radius 0.48 and inner 0.2.
    float outer = 0.48f, inner = 0.2f;
    float t = std::abs(a) / (sector * 0.5f);
    // At a tip t is 0 and the edge is 0.096 / 0.2 = 0.48; at a notch t is 1 and it is 0.096 / 0.48
    // = 0.2.
    float edge = outer * inner / (inner + (outer - inner) * t);
    edge = std::max(edge, inner);
    return r <= edge ? 1.f : 0.f;
}

// Evaluates one point of an icon, x and y in 0..1 with y down. Alpha is either 0 or 1 here; soft
// edges come from buildAtlas() averaging 16 such points. Shapes returned in plain white take the
// vertex colour unchanged when drawn, while the coloured ones are multiplied by it.
Vec4 iconPixel(Icon icon, float x, float y) {
    float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
    switch (icon) {
        case Icon::Coin: {
            if (r > 0.47f) return Vec4(0.f);
            if (r > 0.40f) return {0.80f, 0.55f, 0.05f, 1.f};
            float shine = (dx < -0.05f && dy < -0.05f && r > 0.22f && r < 0.30f) ? 0.15f : 0.f;
            bool mark = (std::abs(dx) < 0.05f && std::abs(dy) < 0.22f) ||
                        (std::abs(dx) < 0.13f && std::abs(dy) < 0.035f);
            if (mark) return {0.85f, 0.6f, 0.05f, 1.f};
            return {1.f, 0.82f + shine, 0.18f + shine, 1.f};
        }
        case Icon::Star: {
            if (!starInside(x, y)) return Vec4(0.f);
            return y < 0.5f ? Vec4(1.f, 0.9f, 0.25f, 1.f) : Vec4(1.f, 0.75f, 0.1f, 1.f);
        }
        case Icon::Lock: {
            // Shackle: a ring in the top half; body: a rounded box.
            bool body = x > 0.2f && x < 0.8f && y > 0.45f && y < 0.92f;
            float sx = x - 0.5f, sy = y - 0.45f;
            float sr = std::sqrt(sx * sx + sy * sy);
            bool shackle = y < 0.47f && sr > 0.17f && sr < 0.27f;
            bool keyhole = (std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.63f) * (y - 0.63f)) < 0.06f) ||
                           (std::abs(x - 0.5f) < 0.025f && y > 0.63f && y < 0.8f);
            // Order matters: the keyhole lies inside the body, and the body covers the lower ends
            // of the shackle, so each must be tested before what it hides.
            if (body && keyhole) return {0.25f, 0.25f, 0.28f, 1.f};
            if (body) return {0.93f, 0.75f, 0.2f, 1.f};
            if (shackle) return {0.75f, 0.75f, 0.78f, 1.f};
            return Vec4(0.f);
        }
        case Icon::Heart: {
            // Implicit heart curve, with hy flipped so that it grows upwards. On the middle column
            // hx is 0 and the test reduces to hy * hy <= 0.5, so the heart spans y from about 0.13
            // to 0.77 there.
            float hx = (x - 0.5f) * 2.2f, hy = (0.45f - y) * 2.2f;
            float f = std::pow(hx * hx + hy * hy - 0.5f, 3.f) - hx * hx * hy * hy * hy;
            return f <= 0.f ? Vec4(0.9f, 0.12f, 0.2f, 1.f) : Vec4(0.f);
        }
        case Icon::Pause:
            return (y > 0.18f && y < 0.82f && ((x > 0.24f && x < 0.42f) || (x > 0.58f && x < 0.76f)))
                       ? Vec4(1.f)
                       : Vec4(0.f);
        case Icon::Play: {
            // t runs from 0 at the left side (x = 0.28) to 1 at the tip (x = 0.78), and the half
            // height shrinks with it: 0.32 at the side, 0.16 halfway.
            float t = (x - 0.28f) / 0.5f;
            return (t >= 0.f && t <= 1.f && std::abs(y - 0.5f) < 0.32f * (1.f - t)) ? Vec4(1.f) : Vec4(0.f);
        }
        case Icon::Circle:
            // The disc reaches the edges of its cell, which roundedRect() relies on when it uses
            // quarters of it as corners.
            return r < 0.5f ? Vec4(1.f) : Vec4(0.f);
        case Icon::Arrow: {
            bool head = y > 0.1f && y < 0.5f && std::abs(x - 0.5f) < (y - 0.1f) * 0.9f;
            bool shaft = y >= 0.5f && y < 0.9f && std::abs(x - 0.5f) < 0.1f;
            return (head || shaft) ? Vec4(1.f) : Vec4(0.f);
        }
        case Icon::None:
            break;
    }
    return Vec4(0.f);
}

}  // namespace

UiPainter::UiPainter() {
    buildAtlas();
}

UiPainter::~UiPainter() = default;

// Fills atlas_ in three areas: the font in the rows above kIconTop, the icon cells below it, and a
// white block in the last corner. Only CPU memory is touched; flush() uploads the result.
void UiPainter::buildAtlas() {
    atlas_.assign(static_cast<size_t>(atlasSize_) * atlasSize_ * 4, 0);
    std::vector<uint8_t> alpha;
    std::string error;
    if (!font_.load(Font::defaultPath(), alpha, atlasSize_, atlasSize_, 0, 0, atlasSize_, kIconTop, &error)) {
        Log::error("UI font: ", error, "; texts will not show");
    } else {
        for (int y = 0; y < kIconTop; ++y)
            for (int x = 0; x < atlasSize_; ++x) {
                // White with the glyph's coverage as alpha lets the vertex colour alone decide the
                // text colour. If the font fails to load these rows stay transparent and the icons
                // are still built.
                uint8_t* p = &atlas_[(static_cast<size_t>(y) * atlasSize_ + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = alpha[static_cast<size_t>(y) * atlasSize_ + x];
            }
    }
    // Icons, one cell each, then a white block for flat shapes.
    const Icon order[] = {Icon::None,  Icon::Coin, Icon::Star,   Icon::Lock, Icon::Heart,
                          Icon::Pause, Icon::Play, Icon::Circle, Icon::Arrow};
    // icons_ is indexed by the Icon value, so the list above must keep the order of the enum and
    // hold each of its entries.
    icons_.assign(std::size(order), IconCell{});
    for (size_t i = 0; i < std::size(order); ++i) {
        // Eight cells of 128 fit across 1024 pixels: Circle, index 7, starts at (896, 512), and
        // Arrow, index 8, wraps to (0, 640).
        int cx = static_cast<int>(i % (atlasSize_ / kIconCell)) * kIconCell;
        int cy = kIconTop + static_cast<int>(i / (atlasSize_ / kIconCell)) * kIconCell;
        // The two-pixel border stays transparent, so linear filtering at an icon's edge does not
        // pick up the neighbouring cell.
        const int pad = 2, size = kIconCell - 2 * pad;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                Vec4 sum(0.f);
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        Vec4 c = iconPixel(order[i], (x + (sx + 0.5f) / 4.f) / size,
                                           (y + (sy + 0.5f) / 4.f) / size);
                        // Colours are summed weighted by alpha, so points outside the shape, which
                        // are black, do not darken the edge.
                        sum += Vec4(Vec3(c) * c.w, c.w);
                    }
                sum /= 16.f;
                // Undoes that weighting, as the blend in flush() expects plain colours. With 4 of
                // 16 white points inside, sum is 0.25 in each channel, rgb returns to 1 and alpha
                // is stored as 64. A pixel with no coverage takes white instead of dividing by
                // zero.
                Vec3 rgb = sum.w > 0.f ? Vec3(sum) / sum.w : Vec3(1.f);
                uint8_t* p = &atlas_[(static_cast<size_t>(cy + pad + y) * atlasSize_ + cx + pad + x) * 4];
                p[0] = static_cast<uint8_t>(std::lround(rgb.x * 255.f));
                p[1] = static_cast<uint8_t>(std::lround(rgb.y * 255.f));
                p[2] = static_cast<uint8_t>(std::lround(rgb.z * 255.f));
                p[3] = static_cast<uint8_t>(std::lround(sum.w * 255.f));
            }
        // The coordinates point at the centres of the outermost icon texels, half a texel in from
        // the border. For Circle, u runs from 898.5 / 1024 to 1021.5 / 1024.
        icons_[i].uv0 = Vec2(cx + pad + 0.5f, cy + pad + 0.5f) / static_cast<float>(atlasSize_);
        icons_[i].uv1 = Vec2(cx + pad + size - 0.5f, cy + pad + size - 0.5f) / static_cast<float>(atlasSize_);
    }
    // The white block: the None cell's area is empty, so use a block at the atlas' last corner.
    const int wx = atlasSize_ - 8, wy = atlasSize_ - 8;
    for (int y = wy; y < atlasSize_; ++y)
        for (int x = wx; x < atlasSize_; ++x) {
            uint8_t* p = &atlas_[(static_cast<size_t>(y) * atlasSize_ + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    // The middle of the block, four texels from its sides, so a filtered read returns pure white.
    whiteUv_ = Vec2(wx + 4.f, wy + 4.f) / static_cast<float>(atlasSize_);
    // Room for 4096 quads before the list has to grow; begin() clears it without giving the memory
    // back.
    vertices_.reserve(6 * 4096);
}

Icon UiPainter::iconForSprite(std::string_view sprite) {
    // Called for every image of every frame: compares in place, without building a lower-case copy.
    auto same = [sprite](std::string_view name) {
        // Only whole names match: "COIN" finds the coin, "coins" does not.
        if (name.size() != sprite.size()) return false;
        // The table's names must be lower case, as only the sprite's characters are converted. The
        // cast is needed because tolower() is undefined for negative char values.
        for (size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(sprite[i])) != name[i]) return false;
        return true;
    };
    static const std::pair<std::string_view, Icon> names[] = {
        {"coin", Icon::Coin},   {"star", Icon::Star}, {"lock", Icon::Lock},     {"heart", Icon::Heart},
        {"pause", Icon::Pause}, {"play", Icon::Play}, {"circle", Icon::Circle}, {"arrow", Icon::Arrow}};
    for (auto& [name, icon] : names)
        if (same(name)) return icon;
    return Icon::None;
}

// Must come before the frame's shapes. The size becomes the shader's screen size in flush(), and
// clips left over from an unbalanced pushClip() are dropped.
void UiPainter::begin(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    vertices_.clear();
    clips_.clear();
}

void UiPainter::quad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv2, Vec2 uv3, uint32_t c) {
    // p0 top-left, p1 top-right, p2 bottom-right, p3 bottom-left (axis aligned where clipping applies).
    if (!clips_.empty()) {
        // The top of the stack is enough, since pushClip() has already intersected it with the
        // clips below.
        const PixelRect& k = clips_.back();
        float x0 = std::max(p0.x, k.x), x1 = std::min(p2.x, k.x + k.width);
        float y0 = std::max(p0.y, k.y), y1 = std::min(p2.y, k.y + k.height);
        // Nothing is left inside the clip; a clip of zero size therefore hides all quads.
        if (x0 >= x1 || y0 >= y1) return;
        float w = p2.x - p0.x, h = p2.y - p0.y;
        if (w > 0.f && h > 0.f) {
            auto uvAt = [&](float x, float y) {
                float tx = (x - p0.x) / w, ty = (y - p0.y) / h;
                return uv0 + (uv1 - uv0) * tx + (uv3 - uv0) * ty;
            };
            uv0 = uvAt(x0, y0), uv1 = uvAt(x1, y0), uv2 = uvAt(x1, y1), uv3 = uvAt(x0, y1);
            p0 = {x0, y0}, p1 = {x1, y0}, p2 = {x1, y1}, p3 = {x0, y1};
        }
    }
    // Two triangles sharing the p0 to p2 diagonal, six vertices in all, as the draw uses no index
    // buffer.
    vertices_.push_back({p0, uv0, c});
    vertices_.push_back({p1, uv1, c});
    vertices_.push_back({p2, uv2, c});
    vertices_.push_back({p0, uv0, c});
    vertices_.push_back({p2, uv2, c});
    vertices_.push_back({p3, uv3, c});
}

// Queues a flat triangle with one uv for its three corners. Against a clip it is kept or dropped
// as a whole, by its bounding box.
void UiPainter::tri(Vec2 a, Vec2 b, Vec2 c, Vec2 uv, uint32_t color) {
    if (!clips_.empty()) {
        const PixelRect& k = clips_.back();
        float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        if (x1 < k.x || x0 > k.x + k.width || y1 < k.y || y0 > k.y + k.height) return;
    }
    vertices_.push_back({a, uv, color});
    vertices_.push_back({b, uv, color});
    vertices_.push_back({c, uv, color});
}

void UiPainter::rect(PixelRect r, Vec4 color) {
    // Other methods lean on this check: they may pass strips whose width or height came out zero
    // or negative.
    if (r.width <= 0.f || r.height <= 0.f || color.w <= 0.f) return;
    uint32_t c = pack(color);
    quad({r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}, whiteUv_,
         whiteUv_, whiteUv_, whiteUv_, c);
}

// Each corner carries its own colour and the GPU interpolates between them. The vertices are
// pushed here because quad() takes a single colour.
void UiPainter::gradientRect(PixelRect r, Vec4 top, Vec4 bottom) {
    if (r.width <= 0.f || r.height <= 0.f || (top.w <= 0.f && bottom.w <= 0.f)) return;
    uint32_t ct = pack(top), cb = pack(bottom);
    Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y}, p2{r.x + r.width, r.y + r.height}, p3{r.x, r.y + r.height};
    vertices_.push_back({p0, whiteUv_, ct});
    vertices_.push_back({p1, whiteUv_, ct});
    vertices_.push_back({p2, whiteUv_, cb});
    vertices_.push_back({p0, whiteUv_, ct});
    vertices_.push_back({p2, whiteUv_, cb});
    vertices_.push_back({p3, whiteUv_, cb});
}

// Splits the shape into three rectangles and four corner quads that do not overlap, since a
// translucent colour would show darker or lighter where it blended twice. A 100 x 40 box with
// radius 10 gives an 80 x 40 middle, two 10 x 20 sides and 10 x 10 corners.
void UiPainter::roundedRect(PixelRect r, float radius, Vec4 color) {
    if (r.width <= 0.f || r.height <= 0.f || color.w <= 0.f) return;
    // A radius above half the shorter side would make the corners overlap. For 100 x 40 a radius
    // of 50 becomes 20, and the side strips, now without height, are dropped by rect().
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
    if (radius < 1.f) return rect(r, color);
    uint32_t c = pack(color);
    rect({r.x + radius, r.y, r.width - 2 * radius, r.height}, color);
    rect({r.x, r.y + radius, radius, r.height - 2 * radius}, color);
    rect({r.x + r.width - radius, r.y + radius, radius, r.height - 2 * radius}, color);
    // Corners: quarters of the anti-aliased disc icon.
    const IconCell& disc = icons_[static_cast<size_t>(Icon::Circle)];
    // Centre of the disc in the atlas; each corner takes the quarter between it and one end of the
    // cell.
    Vec2 m = (disc.uv0 + disc.uv1) * 0.5f;
    auto corner = [&](float x, float y, Vec2 uvA, Vec2 uvB) {
        quad({x, y}, {x + radius, y}, {x + radius, y + radius}, {x, y + radius}, uvA, {uvB.x, uvA.y}, uvB,
             {uvA.x, uvB.y}, c);
    };
    corner(r.x, r.y, disc.uv0, m);
    corner(r.x + r.width - radius, r.y, {m.x, disc.uv0.y}, {disc.uv1.x, m.y});
    corner(r.x + r.width - radius, r.y + r.height - radius, m, disc.uv1);
    corner(r.x, r.y + r.height - radius, {disc.uv0.x, m.y}, {m.x, disc.uv1.y});
}

void UiPainter::roundedRectOutline(PixelRect r, float radius, float thickness, Vec4 color) {
    // Edges only; corners are left to the fill underneath, which reads well at UI sizes.
    rect({r.x + radius, r.y, r.width - 2 * radius, thickness}, color);
    rect({r.x + radius, r.y + r.height - thickness, r.width - 2 * radius, thickness}, color);
    rect({r.x, r.y + radius, thickness, r.height - 2 * radius}, color);
    rect({r.x + r.width - thickness, r.y + radius, thickness, r.height - 2 * radius}, color);
}

void UiPainter::horizontalFill(PixelRect r, float fill, Vec4 color, bool fromRight) {
    fill = std::clamp(fill, 0.f, 1.f);
    // For x = 10, width 200 and fill 0.25, the bar is 50 wide and starts at 10, or at 160 with
    // fromRight.
    float w = r.width * fill;
    rect({fromRight ? r.x + r.width - w : r.x, r.y, w, r.height}, color);
}

void UiPainter::verticalFill(PixelRect r, float fill, Vec4 color, bool fromTop) {
    fill = std::clamp(fill, 0.f, 1.f);
    // Since y grows downwards, filling from the bottom moves the start: y = 20, height 100 and
    // fill 0.3 begin at 90.
    float h = r.height * fill;
    rect({r.x, fromTop ? r.y : r.y + r.height - h, r.width, h}, color);
}

void UiPainter::radialFill(PixelRect r, float fill, Vec4 color) {
    fill = std::clamp(fill, 0.f, 1.f);
    if (fill <= 0.f || color.w <= 0.f) return;
    uint32_t c = pack(color);
    Vec2 center{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Vec2 radius{r.width * 0.5f, r.height * 0.5f};
    const int segments = 48;
    // Rounds up so that a small fill still gets a slice, with 48 slices for the full turn: a fill
    // of 0.25 uses 12, and 0.26 uses 13.
    int n = std::max(1, static_cast<int>(std::ceil(segments * fill)));
    auto at = [&](float t) {
        float a = t * 2.f * kPi;  // clockwise from the top (y grows downwards)
        // t = 0 gives the top and t = 0.25 the right side. Separate radii for x and y make an
        // ellipse in a rectangle that is not square.
        return center + Vec2(std::sin(a) * radius.x, -std::cos(a) * radius.y);
    };
    for (int i = 0; i < n; ++i) {
        // The slices divide the fill itself, so the last one ends exactly at it and the pie grows
        // smoothly, not in steps of 1/48.
        float t0 = fill * i / n, t1 = fill * (i + 1) / n;
        tri(center, at(t0), at(t1), whiteUv_, c);
    }
}

void UiPainter::circle(Vec2 center, float radius, Vec4 color) {
    // Uses the atlas disc, whose edge is already smoothed, and so costs one quad.
    icon(Icon::Circle, {center.x - radius, center.y - radius, radius * 2.f, radius * 2.f}, color);
}

void UiPainter::ring(Vec2 center, float radius, float thickness, Vec4 color) {
    if (color.w <= 0.f) return;
    uint32_t c = pack(color);
    const int segments = 40;
    // The thickness grows inwards from radius; when it exceeds the radius the hole closes and the
    // ring becomes a disc.
    float r0 = std::max(radius - thickness, 0.f);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.f * kPi * i / segments, a1 = 2.f * kPi * (i + 1) / segments;
        Vec2 o0 = center + Vec2(std::sin(a0), std::cos(a0)) * radius,
             o1 = center + Vec2(std::sin(a1), std::cos(a1)) * radius;
        Vec2 i0 = center + Vec2(std::sin(a0), std::cos(a0)) * r0,
             i1 = center + Vec2(std::sin(a1), std::cos(a1)) * r0;
        // The two triangles make up one segment between the outer and the inner circle.
        tri(o0, o1, i1, whiteUv_, c);
        tri(o0, i1, i0, whiteUv_, c);
    }
}

void UiPainter::line(Vec2 a, Vec2 b, float thickness, Vec4 color) {
    Vec2 d = b - a;
    float len = glm::length(d);
    // Also guards the division by len below, for two points that coincide.
    if (len < 1e-4f || color.w <= 0.f) return;
    // Perpendicular to the line, half the thickness long: from (0, 0) to (10, 0) with thickness 4
    // it is (0, 2), so the line covers y from -2 to 2. The ends are cut square at a and b.
    Vec2 n = Vec2(-d.y, d.x) / len * (thickness * 0.5f);
    uint32_t c = pack(color);
    tri(a + n, b + n, b - n, whiteUv_, c);
    tri(a + n, b - n, a - n, whiteUv_, c);
}

void UiPainter::icon(Icon which, PixelRect r, Vec4 color, float fill) {
    // Names iconForSprite() does not know arrive here as None and are drawn as a plain rectangle,
    // with fill ignored.
    if (which == Icon::None) return rect(r, color);
    fill = std::clamp(fill, 0.f, 1.f);
    // Fully transparent shapes (hidden buttons, faded-out images) would cost their whole area of
    // blended pixels for nothing.
    if (fill <= 0.f || r.width <= 0.f || r.height <= 0.f || color.w <= 0.f) return;
    const IconCell& cell = icons_[static_cast<size_t>(which)];
    float w = r.width * fill;
    // The texture is cut by the same fraction as the width, so a partly filled icon is cropped,
    // not squeezed: at 0.5, a 40 pixel star shows its left half over 20 pixels.
    float u1 = cell.uv0.x + (cell.uv1.x - cell.uv0.x) * fill;
    quad({r.x, r.y}, {r.x + w, r.y}, {r.x + w, r.y + r.height}, {r.x, r.y + r.height}, cell.uv0,
         {u1, cell.uv0.y}, {u1, cell.uv1.y}, {cell.uv0.x, cell.uv1.y}, pack(color));
}

float UiPainter::measureText(std::string_view text, float pixelSize) const {
    return font_.measure(text, pixelSize);
}

void UiPainter::text(std::string_view str, PixelRect r, float pixelSize, Vec4 color, TextAlign align) {
    if (!font_.loaded() || str.empty() || pixelSize <= 0.f || color.w <= 0.f) return;
    const Font::Bake& bake = font_.bakeFor(pixelSize);
    // Glyph boxes and advances are in the size of the chosen bake and are scaled to the requested
    // one.
    float scale = pixelSize / bake.pixelSize;
    float width = font_.measure(str, pixelSize);
    // A text wider than the rectangle is not cut: centred, 120 pixels of text in 100 start 10 to
    // the left of r.x.
    float x = align == TextAlign::Left     ? r.x
              : align == TextAlign::Center ? r.x + (r.width - width) * 0.5f
                                           : r.x + r.width - width;
    float lineH = font_.lineHeight(pixelSize);
    // Centres the line's height in the rectangle, then goes down by the ascent, because glyph
    // boxes are relative to the baseline.
    float baseline = r.y + (r.height - lineH) * 0.5f + font_.ascent(pixelSize);
    uint32_t c = pack(color);
    // Starting on whole pixels keeps small text from blurring under linear filtering.
    x = std::round(x);
    baseline = std::round(baseline);
    for (size_t i = 0; i < str.size();) {
        // nextCodepoint() moves i past the character it reads, which is why the loop has no step
        // of its own.
        uint32_t cp = Font::nextCodepoint(str, i);
        const Font::Glyph& g = font_.glyph(bake, cp);
        // A space needs no quad but still moves x on below.
        if (cp != ' ') {
            float x0 = x + g.x0 * scale, y0 = baseline + g.y0 * scale;
            float x1 = x + g.x1 * scale, y1 = baseline + g.y1 * scale;
            quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1},
                 {g.u0, g.v1}, c);
        }
        x += g.advance * scale;
    }
}

// Each line from wrapLines() gets a rectangle of one line height, so the centring in text() has no
// effect on it. r.height is not read: lines go on below the rectangle unless a clip hides them.
void UiPainter::textWrapped(std::string_view str, PixelRect r, float pixelSize, Vec4 color, TextAlign align) {
    float lineH = font_.lineHeight(pixelSize);
    float y = r.y;
    font_.wrapLines(str, pixelSize, r.width, [&](std::string_view line) {
        text(line, {r.x, y, r.width, lineH}, pixelSize, color, align);
        y += lineH;
    });
}

void UiPainter::pushClip(PixelRect r) {
    if (!clips_.empty()) {
        const PixelRect& k = clips_.back();
        float x0 = std::max(r.x, k.x), y0 = std::max(r.y, k.y);
        float x1 = std::min(r.x + r.width, k.x + k.width), y1 = std::min(r.y + r.height, k.y + k.height);
        // Where the two do not meet, the size is held at zero instead of going negative, and the
        // position stays put. A parent covering x 0 to 100 cuts a push at 80 of width 50 down to
        // 20.
        r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    clips_.push_back(r);
}

void UiPainter::popClip() {
    // An extra pop is ignored.
    if (!clips_.empty()) clips_.pop_back();
}

// Draws the queue without clearing it, so vertices() stays readable until the next begin(). Needs
// a current GL context.
void UiPainter::flush() {
    if (vertices_.empty() || width_ <= 0 || height_ <= 0) return;
    // The ids were made under another epoch and mean nothing in this one, so they are forgotten,
    // not deleted. A zero program_ leads to the setup below, and a zero capacity makes the new
    // buffer get its storage.
    if (epoch_ != gpuEpoch()) {
        texture_ = vao_ = vbo_ = program_ = 0;
        bufferCapacity_ = 0;
        epoch_ = gpuEpoch();
    }
    if (!program_) {
        std::string error;
        program_ = buildProgram(shaders::kUiVertex, shaders::kUiFragment, &error);
        // program_ stays 0, so the next flush tries again.
        if (!program_) {
            Log::error("UI shader: ", error);
            return;
        }
        uScreen_ = glGetUniformLocation(program_, "uScreen");
        uAtlas_ = glGetUniformLocation(program_, "uAtlas");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        // Must be bound before the attribute calls, which record the current buffer in the vertex
        // array.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(2);
        // Normalised: the bytes 0 to 255 reach the shader as 0 to 1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // atlas_ stays in memory after the upload, so that a later epoch can upload it again.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasSize_, atlasSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas_.data());
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(uAtlas_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    // The vertex array does not restore this binding, and the uploads below go to whichever buffer
    // is bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > bufferCapacity_) {
        // At least doubles, so a slowly growing UI does not reallocate each frame: needing 50 KB
        // with 40 KB in place allocates 80 KB.
        bufferCapacity_ = std::max(bytes, bufferCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    // Without the depth test, queue order alone decides what is on top. Culling is off because the
    // shapes do not share one winding.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's coverage adds up: 0.5 over 0.5 gives 0.75, where
    // the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // Only blending is put back; depth test and culling stay off for whatever draws next.
    glDisable(GL_BLEND);
}

void UiPainter::releaseGpu() {
    // Ids from another epoch are not deleted, as the same numbers may name other objects now. The
    // queue and the atlas are kept, so a later flush() can build it all again.
    if (epoch_ == gpuEpoch() && program_) {
        glDeleteProgram(program_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteTextures(1, &texture_);
    }
    texture_ = vao_ = vbo_ = program_ = 0;
    bufferCapacity_ = 0;
}

}  // namespace engine
