/*
 * Maps a finger's place to the slider's normalized value and shows that value. Dragging only
 * stores it; placeParts turns it into anchors for the fill and handle objects, while draw paints a
 * plain bar when there is no fill object. Both read the value back through normalizedValue, so
 * they agree.
 */
#include "engine/ui/slider.h"

namespace engine {

namespace {
// 0..1 position of a point along a rectangle in the slider's direction.
template <class Dir>
float along(Dir d, const ScreenRect& r, Vec2 p) {
    // On a bar from x = 100 to 300, a finger at 150 gives 0.25 left to right and 0.75 right to
    // left. A bar without length gives 0.
    float t = 0.f;
    switch (d) {
        case Dir::LeftToRight:
            t = r.width > 0.f ? (p.x - r.x) / r.width : 0.f;
            break;
        case Dir::RightToLeft:
            t = r.width > 0.f ? (r.right() - p.x) / r.width : 0.f;
            break;
        case Dir::BottomToTop:
            t = r.height > 0.f ? (r.bottom() - p.y) / r.height : 0.f;
            break;
        case Dir::TopToBottom:
            t = r.height > 0.f ? (p.y - r.y) / r.height : 0.f;
            break;
    }
    // A finger beyond either end holds the slider at that end.
    return clamp01(t);
}
}  // namespace

void Slider::pointerDrag(const PointerEvent& e) {
    setNormalizedValue(along(direction, e.rect, e.position));
}

void Slider::placeParts() {
    float t = clamp01(normalizedValue());
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (UiRect* fill = fillRect.get()) {
        // A reversed fill is tied to the far end: at 0.25 it spans 0.75..1 instead of 0..0.25.
        if (horizontal) {
            fill->anchorMin = {reversed ? 1.f - t : 0.f, 0.f};
            fill->anchorMax = {reversed ? 1.f : t, 1.f};
        } else {
            fill->anchorMin = {0.f, reversed ? 1.f - t : 0.f};
            fill->anchorMax = {1.f, reversed ? 1.f : t};
        }
    }
    if (UiRect* handle = handleRect.get()) {
        // The handle marks a point, so both of its anchors share one coordinate along the slider.
        float at = reversed ? 1.f - t : t;
        if (horizontal) {
            handle->anchorMin = {at, 0.f};
            handle->anchorMax = {at, 1.f};
        } else {
            handle->anchorMin = {0.f, at};
            handle->anchorMax = {1.f, at};
        }
    }
}

void Slider::draw(UiDrawList& list, const ScreenRect& rect, float scale) {
    if (fillRect) return;  // the author's images draw it
    UiDrawItem& bg = list.add();
    bg.rect = rect;
    bg.color = backgroundColor;
    bg.sprite.assign(backgroundSprite);
    bg.cornerRadius = rect.height * 0.25f;

    UiDrawItem& fill = list.add();
    // The fill keeps the whole rectangle; fillAmount and fillFromEnd say how much of it shows and
    // from which side.
    fill.rect = rect;
    fill.color = fillColor;
    fill.sprite.assign(fillSprite);
    fill.cornerRadius = rect.height * 0.25f;
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    fill.fillMethod = horizontal ? UiFillMethod::Horizontal : UiFillMethod::Vertical;
    fill.fillAmount = clamp01(normalizedValue());
    fill.fillFromEnd = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

}  // namespace engine
