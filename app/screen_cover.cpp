/*
 * Finds what hides a UI element by walking the UI's draw lists twice. The first walk gathers the
 * rectangles the target shows and the position in the drawing order where it begins; the second
 * tests the items after that position against those rectangles. Both walks count items the same
 * way, so the lists must not be laid out again between them. Ads come from their own service and
 * are tested last. The helpers reduce each item to its visible pixels, with text measured by a
 * font loaded on first use.
 */
#include "app/screen_cover.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/render/font.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

using engine::ScreenRect;

// Overlaps narrower than this (in pixels) are edges that touch, not cover.
constexpr float kSlack = 1.f;

// Loads the font once: `tried` is set before the load, so a failure is not retried and later calls
// return null too. The atlas pixels are dropped on return, since only measuring is needed.
const engine::Font* measuringFont() {
    static engine::Font font;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::vector<uint8_t> atlas;
        font.load(engine::Font::defaultPath(), atlas, 1024, 1024, 0, 0, 1024, 512, nullptr);
    }
    return font.loaded() ? &font : nullptr;
}

// Without a font the width is estimated from the byte count, so a multi-byte UTF-8 character
// counts more than once.
float measure(const engine::Font* font, std::string_view text, float size) {
    return font ? font->measure(text, size) : size * 0.55f * static_cast<float>(text.size());
}

// The ink of a text item: its lines as the painter lays them out.
ScreenRect inkOf(const engine::UiDrawItem& item) {
    const engine::Font* font = measuringFont();
    const float size = item.textSize;
    const float lineH = font ? font->lineHeight(size) : size;
    std::string_view str = item.text;
    float widest = 0.f;
    int lines = 0;
    if (!item.wrap) {
        widest = measure(font, str, size);
        lines = 1;
    } else if (font) {
        font->wrapLines(str, size, item.rect.width, [&](std::string_view line) {
            widest = std::max(widest, font->measure(line, size));
            ++lines;
        });
    } else {
        // Estimated wrapping: 30 bytes at size 20 measure 330, so a box 100 wide gives a widest
        // line of 100 and 1 + 3 = 4 lines.
        widest = std::min(item.rect.width, measure(font, str, size));
        lines = 1 + static_cast<int>(measure(font, str, size) / std::max(1.f, item.rect.width));
    }
    const ScreenRect& r = item.rect;
    // Unwrapped text may be wider than its box and then sticks out: centred in a box at x 100 of
    // width 200, a line of 240 starts at 80.
    float x = item.textAlign == engine::UiTextAlign::Left     ? r.x
              : item.textAlign == engine::UiTextAlign::Center ? r.x + (r.width - widest) * 0.5f
                                                              : r.right() - widest;
    float height = lineH * static_cast<float>(lines);
    float y = item.wrap ? r.y : r.y + (r.height - lineH) * 0.5f;
    return {x, y, widest, height};
}

// Rectangles that don't meet give a zero width or height, never a negative one.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Both sides must exceed the slack, so an empty rectangle overlaps nothing and hidden items need
// no separate test.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    ScreenRect i = intersect(a, b);
    return i.width > kSlack && i.height > kSlack;
}

// The part of an item that shows on screen; empty when it shows nothing.
ScreenRect visibleRect(const engine::UiDrawItem& item, const ScreenRect& screen) {
    if (item.color.w <= 0.01f) return {};
    if (item.kind == engine::UiDrawKind::Text && item.text.empty()) return {};
    // A partly filled quad still counts with its whole rectangle; only an empty fill is dropped.
    if (item.kind == engine::UiDrawKind::Quad && item.fillMethod != engine::UiFillMethod::None &&
        item.fillAmount <= 0.f)
        return {};
    ScreenRect r = item.kind == engine::UiDrawKind::Text ? inkOf(item) : item.rect;
    r = intersect(r, screen);
    if (item.clipped) r = intersect(r, item.clip);
    return r;
}

// The root counts as within itself; a null source is within nothing.
bool within(const engine::Object* o, const engine::Object& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

ScreenCover screenCoverOf(const engine::Object& target) {
    ScreenCover result;
    engine::UiSystem* ui = engine::UiSystem::instance();
    if (!ui || !target.activeInHierarchy()) return result;
    ui->layout();
    const ScreenRect screen{0.f, 0.f, static_cast<float>(engine::Input::screenWidth()),
                            static_cast<float>(engine::Input::screenHeight())};

    // The element's own rectangles, else the box around its children's; and where it starts in the
    // drawing order.
    std::vector<ScreenRect> own;
    ScreenRect box;
    bool anyChild = false;
    size_t first = SIZE_MAX, order = 0;
    for (const engine::UiDrawList& list : ui->drawLists())
        for (const engine::UiDrawItem& item : list.items()) {
            ++order;
            if (!within(item.source, target)) continue;
            // Taken before the visibility test, so a transparent or off-screen item of the target
            // still marks where it begins.
            first = std::min(first, order);
            ScreenRect r = visibleRect(item, screen);
            if (r.width <= 0.f || r.height <= 0.f) continue;
            if (item.source == &target) {
                own.push_back(r);
            } else if (!anyChild) {
                box = r;
                anyChild = true;
            } else {
                // The far edges are read before x and y move, because they depend on them: a box
                // from 10 to 30 joined with one from 0 to 15 must keep 30.
                float x1 = std::max(box.right(), r.right()), y1 = std::max(box.bottom(), r.bottom());
                box.x = std::min(box.x, r.x);
                box.y = std::min(box.y, r.y);
                box.width = x1 - box.x;
                box.height = y1 - box.y;
            }
        }
    // The children's box is only a fallback; one visible rectangle of the target's own is enough
    // to ignore it.
    if (own.empty() && anyChild) own.push_back(box);
    if (own.empty()) return result;
    result.drawn = true;

    auto coversTarget = [&](const ScreenRect& r) {
        return std::any_of(own.begin(), own.end(), [&](const ScreenRect& o) { return overlaps(o, r); });
    };
    // An object that draws several items is listed once, since entries are compared by name.
    auto note = [&](std::string name) {
        if (std::find(result.covers.begin(), result.covers.end(), name) == result.covers.end())
            result.covers.push_back(std::move(name));
    };
    order = 0;
    for (const engine::UiDrawList& list : ui->drawLists())
        for (const engine::UiDrawItem& item : list.items()) {
            ++order;
            if (order <= first || within(item.source, target)) continue;
            if (!coversTarget(visibleRect(item, screen))) continue;
            note(item.source ? item.source->path() : std::string("the developer overlay"));
        }

    // The ads are drawn over every canvas.
    if (engine::ads::AdService* ads = engine::ads::AdService::instance()) {
        std::vector<engine::ads::AdDrawable> shown;
        ads->layout(static_cast<int>(screen.width), static_cast<int>(screen.height), shown);
        for (const engine::ads::AdDrawable& ad : shown) {
            if (!coversTarget({ad.rect.x, ad.rect.y, ad.rect.width, ad.rect.height})) continue;
            if (ad.kind == engine::ads::AdDrawable::Kind::Interstitial)
                note("the full-screen ad");
            else
                note(std::string("the ") + engine::ads::toString(ads->placedPosition(ad.id)) + " banner (" +
                     std::string(ad.label) + ")");
        }
    }
    return result;
}

}  // namespace app
