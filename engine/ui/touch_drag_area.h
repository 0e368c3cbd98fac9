// TouchDragArea: a part of the screen where dragging a finger turns the camera; drives the
// "Mouse X" and "Mouse Y" axes.
//
// While a finger that went down on the area moves, the axes read its movement this frame in
// reference pixels times the sensitivity (y up), clamped to -1..1; a still or lifted finger reads 0.
#pragma once

#include <string>

#include "engine/ui/ui_control.h"

namespace engine {

class TouchDragArea : public UiControl {
  public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    // Axis units per reference pixel of movement in one frame.
    float sensitivity = 0.1f;

    Vec2 value() const { return value_; }

    // --- UiControl ---
    void pointerDown(const PointerEvent& e) override { set(Vec2(0.f)); }
    void pointerDrag(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override { set(Vec2(0.f)); }
    void pointerLost() override { set(Vec2(0.f)); }
    void onDisable() override { set(Vec2(0.f)); }

  private:
    void set(Vec2 v);
    Vec2 value_{0.f};
};

}  // namespace engine
