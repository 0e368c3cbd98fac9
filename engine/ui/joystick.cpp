/*
 * Turns the finger's offset into a value in -1..1 on each axis and publishes it to the input axes
 * and the knob. Dragging and releasing both end in publish, so the two stay in step. Without a
 * knob object, draw paints the stick from the same value.
 */
#include "engine/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine {

void Joystick::pointerDrag(const PointerEvent& e) {
    float range =
        movementRange > 0.f ? movementRange * e.scale : 0.5f * std::min(e.rect.width, e.rect.height);
    if (range <= 0.f) return;
    Vec2 centre = e.rect.center();
    Vec2 d{e.position.x - centre.x, centre.y - e.position.y};  // y up
    // The unused axis is dropped before the length is taken, so drifting sideways cannot weaken
    // the other one. With both axes and a range of 100, a finger 30 right and 40 up gives (0.3,
    // 0.4).
    if (axes == Axes::HorizontalOnly) d.y = 0.f;
    if (axes == Axes::VerticalOnly) d.x = 0.f;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Beyond the range the knob rests on the edge: the unit direction, exactly +-1 along an axis.
    value_ = len > range ? d / len : d / range;
    value_.x = std::clamp(value_.x, -1.f, 1.f);
    value_.y = std::clamp(value_.y, -1.f, 1.f);
    publish();
}

void Joystick::release() {
    // A stick already at rest publishes nothing, so repeated releases do not write the axes again.
    if (value_ == Vec2(0.f)) return;
    value_ = Vec2(0.f);
    publish();
}

void Joystick::publish() {
    if (UiRect* k = knob.get()) {
        // The knob is placed in reference pixels, so the screen size is divided by the scale: a
        // 300 pixel square at scale 1.5 gives 100.
        float range = movementRange > 0.f ? movementRange
                                          : 0.5f * std::min(screenRect().width, screenRect().height) /
                                                std::max(canvasScale(), 1e-6f);
        k->anchoredPosition = value_ * range;
    }
    Input* input = Input::instance();
    if (!input) return;
    if (axes != Axes::VerticalOnly) input->setControlAxis(horizontalAxis, value_.x);
    if (axes != Axes::HorizontalOnly) input->setControlAxis(verticalAxis, value_.y);
}

void Joystick::draw(UiDrawList& list, const ScreenRect& rect, float scale) {
    if (knob) return;
    UiDrawItem& base = list.add();
    base.kind = baseSprite.empty() ? UiDrawKind::Circle : UiDrawKind::Quad;
    base.rect = rect;
    base.color = baseColor;
    base.sprite.assign(baseSprite);

    float range = movementRange > 0.f ? movementRange * scale : 0.5f * std::min(rect.width, rect.height);
    float knobSize = 0.5f * std::min(rect.width, rect.height);
    Vec2 c = rect.center() + Vec2(value_.x, -value_.y) * range;
    UiDrawItem& k = list.add();
    k.kind = knobSprite.empty() ? UiDrawKind::Circle : UiDrawKind::Quad;
    k.rect = {c.x - knobSize * 0.5f, c.y - knobSize * 0.5f, knobSize, knobSize};
    k.color = knobColor;
    k.sprite.assign(knobSprite);
}

}  // namespace engine
