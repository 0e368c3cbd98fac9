// Joystick: the on-screen stick of the touch controls; drives the "Horizontal" and "Vertical" axes.
//
// A finger going down anywhere on the joystick's rectangle takes the stick; its offset from the
// centre, divided by the movement range, is the axis value (y up). At or beyond the range the knob
// stops at the edge and the value along a pure direction is exactly 1 or -1. Lifting the finger,
// or the joystick going away, returns both axes to 0.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Joystick : public UiControl {
  public:
    enum class Axes { Both, HorizontalOnly, VerticalOnly };

    Axes axes = Axes::Both;
    // Knob travel in reference pixels; 0 means half the rectangle's smaller side.
    float movementRange = 0.f;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // The knob the joystick moves; without one it draws a base circle and a knob itself.
    Ref<UiRect> knob;
    Vec4 baseColor{1.f, 1.f, 1.f, 0.25f};
    Vec4 knobColor{1.f, 1.f, 1.f, 0.6f};
    std::string baseSprite;
    std::string knobSprite;

    Vec2 value() const { return value_; }

    // --- UiControl ---
    void pointerDown(const PointerEvent& e) override { pointerDrag(e); }
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override { release(); }
    void pointerLost() override { release(); }
    void draw(UiDrawList& list, const ScreenRect& rect, float scale) override;
    void onDisable() override { release(); }

  private:
    void release();
    void publish();
    Vec2 value_{0.f};
};

}  // namespace engine
