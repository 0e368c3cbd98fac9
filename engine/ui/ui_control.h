// UiControl: the base of every element that takes the pointer (buttons, sliders, scroll bars, the
// joystick, the drag area).
//
// The UiSystem finds the topmost element under a finger that goes down and hands the finger to the
// nearest live control on it or its parents; that control keeps the finger until it lifts. A
// control that is not interactable still covers what lies under it but does nothing.
#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/ui/ui_component.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class UiDrawList;

// One pointer as a control sees it; positions in screen pixels, origin top left (draw space).
struct PointerEvent {
    int finger = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};
    // The control's rectangle and its canvas's scale at the last layout.
    ScreenRect rect;
    float scale = 1.f;
};

class UiControl : public UiComponent {
  public:
    UiControl() : UiComponent(UiKind::Control) {}
    bool interactable = true;

    // The rectangle the control had at the last layout (draw space).
    const ScreenRect& screenRect() const { return rect_; }
    float canvasScale() const { return scale_; }
    // A finger (or key) holds this control now.
    bool held() const { return holder_ != kNone; }

    // --- Called by the UiSystem. ---
    virtual void pointerDown(const PointerEvent& e) {}
    virtual void pointerDrag(const PointerEvent& e) {}
    // `over`: the finger lifted over this control, so a button counts a click.
    virtual void pointerUp(const PointerEvent& e, bool over) {}
    // The hold ended without the finger lifting (the control went away); like pointerUp, not over.
    virtual void pointerLost() {}
    // Adds what the control draws itself (a slider's bar, the joystick's knob) after the images
    // of its object.
    virtual void draw(UiDrawList& list, const ScreenRect& rect, float scale) {}

    void setLayout(const ScreenRect& rect, float scale, uint64_t stamp) {
        rect_ = rect;
        scale_ = scale;
        stamp_ = stamp;
    }
    // Which layout pass last placed the control (a control not placed by the latest is off screen).
    uint64_t layoutStamp() const { return stamp_; }
    void setHolder(int finger) { holder_ = finger; }
    int holder() const { return holder_; }
    static constexpr int kNone = -1000000;
    static constexpr int kKeyHolder = -1000001;

  private:
    ScreenRect rect_;
    float scale_ = 1.f;
    uint64_t stamp_ = 0;
    int holder_ = kNone;
};

}  // namespace engine
