// UiRect: where a UI element sits inside its parent's rectangle.
//
// Units are reference pixels of the canvas (1280 x 720 by default), y up, origin at the parent's
// bottom left. The anchors are fractions of the parent rectangle: equal anchors pin the element to
// one point of the parent (a corner, the centre) and `size` is its size; anchors apart stretch it
// with the parent and `size` is added to the anchored span (negative values inset it). The pivot
// (fractions of the element's own size) is the point placed at the anchor plus `anchoredPosition`,
// and the point the object's local scale grows from. An element without a UiRect fills its parent.
#pragma once

#include "engine/math/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

// A rectangle in reference pixels, y up.
struct LayoutRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

class UiRect : public UiComponent {
  public:
    UiRect() : UiComponent(UiKind::Rect) {}
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 size{100.f, 100.f};
    // Children are drawn and hit only inside this rectangle (scroll views, masks).
    bool clipChildren = false;

    // Pins to one point of the parent (0,0 bottom left .. 1,1 top right) with a fixed size.
    void pin(Vec2 anchor, Vec2 position, Vec2 sizeIn, Vec2 pivotIn = {0.5f, 0.5f}) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        size = sizeIn;
        pivot = pivotIn;
    }
    // Stretches over the whole parent, inset by the given margins.
    void stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f) {
        anchorMin = {0.f, 0.f};
        anchorMax = {1.f, 1.f};
        pivot = {0.5f, 0.5f};
        anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
        size = {-(left + right), -(bottom + top)};
    }

    // This element's rectangle inside a parent rectangle, ignoring scale.
    LayoutRect place(const LayoutRect& parent) const;
};

}  // namespace engine
