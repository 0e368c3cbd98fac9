/*
 * Converts between a finger's place on the bar and the scroll value. The handle covers size_ of
 * the track, so the value spans only the remaining 1 - size_. Pressing records where the handle
 * was taken, and dragging keeps that point under the finger. The handle is shown either through
 * handleRect's anchors or by draw.
 */
#include "engine/ui/scroll_bar.h"

namespace engine {

namespace {
bool horizontalOf(ScrollBar::Direction d) {
    return d == ScrollBar::Direction::LeftToRight || d == ScrollBar::Direction::RightToLeft;
}
bool reversedOf(ScrollBar::Direction d) {
    return d == ScrollBar::Direction::RightToLeft || d == ScrollBar::Direction::TopToBottom;
}
// 0..1 position of a point along the bar, in its own direction.
float along(ScrollBar::Direction d, const ScreenRect& r, Vec2 p) {
    // Not clamped: a finger past the end gives a result outside 0..1, and setValue limits the
    // value later.
    float t = horizontalOf(d) ? (r.width > 0.f ? (p.x - r.x) / r.width : 0.f)
                              : (r.height > 0.f ? (r.bottom() - p.y) / r.height : 0.f);
    return reversedOf(d) ? 1.f - t : t;
}
}  // namespace

void ScrollBar::pointerDown(const PointerEvent& e) {
    float t = along(direction, e.rect, e.position);
    // Value 0.5 and size 0.2 put the handle at 0.4..0.6. A finger at 0.45 takes it at 0.25 of its
    // length; dragged to 0.65, the start becomes 0.6 and the value 0.6 / 0.8 = 0.75.
    float start = value_ * (1.f - size_);
    // Taking the handle keeps the finger's place on it; elsewhere the handle jumps to the finger.
    grab_ = (t >= start && t <= start + size_ && size_ > 0.f) ? (t - start) / size_ : 0.5f;
    pointerDrag(e);
}

void ScrollBar::pointerDrag(const PointerEvent& e) {
    // A handle as long as the track has nowhere to go, and the division below would be by zero.
    if (size_ >= 1.f) return;
    float start = along(direction, e.rect, e.position) - grab_ * size_;
    setValue(start / (1.f - size_));
}

void ScrollBar::placeParts() {
    UiRect* handle = handleRect.get();
    if (!handle) return;
    float a = value_ * (1.f - size_), b = a + size_;
    // Mirrors the span for reversed directions: 0..0.2 becomes 0.8..1, with the ends swapped so
    // that a stays the smaller.
    if (reversedOf(direction)) {
        float a2 = 1.f - b;
        b = 1.f - a;
        a = a2;
    }
    if (horizontalOf(direction)) {
        handle->anchorMin = {a, 0.f};
        handle->anchorMax = {b, 1.f};
    } else {
        handle->anchorMin = {0.f, a};
        handle->anchorMax = {1.f, b};
    }
}

void ScrollBar::draw(UiDrawList& list, const ScreenRect& rect, float scale) {
    if (handleRect) return;
    UiDrawItem& track = list.add();
    track.rect = rect;
    track.color = trackColor;
    track.sprite.assign(trackSprite);

    float a = value_ * (1.f - size_), b = a + size_;
    if (reversedOf(direction)) {
        float a2 = 1.f - b;
        b = 1.f - a;
        a = a2;
    }
    ScreenRect h = rect;
    if (horizontalOf(direction)) {
        h.x = rect.x + a * rect.width;
        h.width = (b - a) * rect.width;
    } else {  // value grows upwards; draw space grows downwards
        h.y = rect.bottom() - b * rect.height;
        h.height = (b - a) * rect.height;
    }
    UiDrawItem& handle = list.add();
    handle.rect = h;
    handle.color = handleColor;
    handle.sprite.assign(handleSprite);
}

}  // namespace engine
