// Slider: a value bar between a minimum and a maximum; every value written is clamped to the range.
#pragma once

#include <algorithm>

#include "engine/core/component.h"

namespace engine {

class Slider : public Component {
  public:
    float value() const { return value_; }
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

  private:
    float value_ = 0.f;
    float minValue_ = 0.f;
    float maxValue_ = 1.f;
};

}  // namespace engine
