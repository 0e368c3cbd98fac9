// ScrollBar: a track with a handle whose position is a value in 0..1 and whose length is a size in
// 0..1 (the visible part of a list). Dragging the handle moves the value.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ScrollBar : public UiControl {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value() const { return value_; }
    void setValue(float v) { value_ = std::clamp(v, 0.f, 1.f); }
    float size() const { return size_; }
    void setSize(float s) { size_ = std::clamp(s, 0.f, 1.f); }

    Direction direction = Direction::BottomToTop;
    Ref<UiRect> handleRect;
    Vec4 trackColor{0.f, 0.f, 0.f, 0.35f};
    Vec4 handleColor{1.f, 1.f, 1.f, 0.8f};
    std::string trackSprite;
    std::string handleSprite;

    // --- UiControl ---
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    void draw(UiDrawList& list, const ScreenRect& rect, float scale) override;
    void placeParts();

  private:
    float value_ = 0.f;
    float size_ = 0.2f;
    float grab_ = 0.f;  // where on the handle the finger took it, 0..1
};

}  // namespace engine
