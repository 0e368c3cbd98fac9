// Canvas: the root of a screen-space UI. Only enabled canvases draw and take pointer input.
//
// The component's enabled flag is the canvas's "enabled". Its elements are laid out in reference
// pixels (1280 x 720 by default) and scaled to the screen: the scale blends the width ratio and
// the height ratio (matchWidthOrHeight 0 = width only, 1 = height only), so a wider screen gains
// room at the sides instead of stretching the elements. A canvas always covers the whole screen
// (a UiRect on the canvas's own object is ignored).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Canvas : public UiComponent {
  public:
    Canvas() : UiComponent(UiKind::Canvas) {}
    int sortOrder = 0;  // higher draws on top and is hit first; equal orders: the later-made on top
    float referenceWidth = 1280.f;
    float referenceHeight = 720.f;
    float matchWidthOrHeight = 0.5f;
    // A screen a player works with the keys or a gamepad: while it is the topmost canvas with a
    // button to press, the arrows, Tab, the D-pad and the left stick move a focus between its
    // buttons (UiSystem). Off for canvases of live controls, whose keys steer and bite.
    bool navigable = false;

    // Screen pixels per reference pixel on a screen of the given size.
    float scaleFor(int screenWidth, int screenHeight) const;

    // Canvases that are live (enabled, on an active object), in the order they were made.
    static const std::vector<Ref<Canvas>>& live();
    uint64_t serial() const { return serial_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    uint64_t serial_ = 0;
};

}  // namespace engine
