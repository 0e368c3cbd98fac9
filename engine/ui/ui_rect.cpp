/*
 * Turns anchors, pivot, offset and size into a rectangle.
 */
#include "engine/ui/ui_rect.h"

namespace engine {

LayoutRect UiRect::place(const LayoutRect& parent) const {
    float ax0 = parent.x + anchorMin.x * parent.width;
    float ax1 = parent.x + anchorMax.x * parent.width;
    float ay0 = parent.y + anchorMin.y * parent.height;
    float ay1 = parent.y + anchorMax.y * parent.height;
    float w = (ax1 - ax0) + size.x;
    float h = (ay1 - ay0) + size.y;
    // stretch(20, 0, 10, 0) in a 1000-wide parent at x 0: w = 970, px = 505, so x = 20.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

}  // namespace engine
