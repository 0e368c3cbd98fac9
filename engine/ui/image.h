// Image: a sprite or a flat colour on a UI rectangle, with a fill amount for bars.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Image : public Component {
  public:
    enum class FillMethod { None, Horizontal, Radial };

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1, so bars that keep adding stop at exactly 1.
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    std::string sprite;
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    FillMethod fillMethod = FillMethod::None;

  private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
