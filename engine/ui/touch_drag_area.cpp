/*
 * Turns a finger's movement into two input axes, dividing by the screen scale and flipping y to
 * point up.
 */
#include "engine/ui/touch_drag_area.h"

#include <algorithm>

#include "engine/input/input.h"

namespace engine {

void TouchDragArea::pointerDrag(const PointerEvent& e) {
    float perPixel = sensitivity / std::max(e.scale, 1e-6f);
    set({std::clamp(e.delta.x * perPixel, -1.f, 1.f), std::clamp(-e.delta.y * perPixel, -1.f, 1.f)});
}

void TouchDragArea::set(Vec2 v) {
    bool same = v == value_;
    value_ = v;
    // Repeated zeros are not sent, so an idle area does not keep overwriting its axes.
    if (same && v == Vec2(0.f)) return;
    if (Input* input = Input::instance()) {
        input->setControlAxis(horizontalAxis, v.x);
        input->setControlAxis(verticalAxis, v.y);
    }
}

}  // namespace engine
