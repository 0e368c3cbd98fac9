// Slider: a value bar between a minimum and a maximum; every value written is clamped to the range.
//
// It draws itself as a background and a fill (with optional sprites) unless the author gives it a
// fill rectangle (and a handle rectangle), whose anchors it then moves to the value. Health and
// stamina bars are not draggable; `interactable` lets a finger drag the value (volume bars).
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/state_hash.h"
#include "engine/ui/ui_control.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Slider : public UiControl {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() { interactable = false; }

    float value() const { return value_; }
    void checksum(StateHash& hash) const override {
        hash.add(value_);
        hash.add(minValue_);
        hash.add(maxValue_);
    }
    void setValue(float v) {
        value_ = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setRange(float min, float max) {
        minValue_ = min;
        maxValue_ = max;
        setValue(value_);
    }
    // 0..1 position of the value in the range, for drawing.
    float normalizedValue() const {
        return maxValue_ == minValue_ ? 0.f : (value_ - minValue_) / (maxValue_ - minValue_);
    }
    void setNormalizedValue(float t) {
        setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.f, 1.f));
    }

    Direction direction = Direction::LeftToRight;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    Vec4 backgroundColor{0.f, 0.f, 0.f, 0.5f};
    Vec4 fillColor{0.3f, 0.85f, 0.3f, 1.f};
    std::string backgroundSprite;
    std::string fillSprite;

    // --- UiControl ---
    void pointerDown(const PointerEvent& e) override { pointerDrag(e); }
    void pointerDrag(const PointerEvent& e) override;
    void draw(UiDrawList& list, const ScreenRect& rect, float scale) override;
    // Moves the author's fill and handle rectangles to the value (called by the layout).
    void placeParts();

  private:
    float value_ = 0.f;
    float minValue_ = 0.f;
    float maxValue_ = 1.f;
};

}  // namespace engine
