// Image: a sprite or a flat colour on a UI rectangle, with a fill amount for bars.
//
// The component's enabled flag shows or hides it. A button changes the look of its image through
// the state sprite and tint, never through `sprite` and `color`, so the author's values survive.
#pragma once

#include <string>

#include "engine/core/state_hash.h"
#include "engine/math/math.h"
#include "engine/ui/ui_component.h"

namespace engine {

class Image : public UiComponent {
  public:
    Image() : UiComponent(UiKind::Image) {}
    enum class FillMethod { None, Horizontal, Radial, Vertical };

    float fillAmount() const { return fillAmount_; }
    void checksum(StateHash& hash) const override {
        hash.add(fillAmount_);
        hash.add(color);
    }
    // Clamped to 0..1, so bars that keep adding stop at exactly 1.
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    std::string sprite;
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    FillMethod fillMethod = FillMethod::None;
    // Horizontal fills grow from the right, vertical ones from the top.
    bool fillFromEnd = false;
    float cornerRadius = 0.f;  // reference pixels
    // The image takes pointer hits (and so covers what lies under it).
    bool raycastTarget = true;

    // --- Set by the button that owns this image. ---
    void setStateLook(const std::string& stateSprite, Vec4 tint) {
        if (stateSprite_ != stateSprite) stateSprite_ = stateSprite;
        tint_ = tint;
    }
    const std::string& drawnSprite() const { return stateSprite_.empty() ? sprite : stateSprite_; }
    Vec4 drawnColor() const { return color * tint_; }

  private:
    float fillAmount_ = 1.f;
    std::string stateSprite_;
    Vec4 tint_{1.f, 1.f, 1.f, 1.f};
};

}  // namespace engine
