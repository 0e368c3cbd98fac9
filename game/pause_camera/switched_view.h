// SwitchedView: a view a switcher shows in place of the play camera. When its object comes on it
// starts where its follow camera (an SU_CameraFollow on the same object) would settle, instead of
// gliding in from wherever it was last; while it shows, the crocodile's steering is relative to it,
// so "forward" is up the screen whichever view shows; when it goes, steering returns to `fallback`
// (the play camera). The steering is the nearest ThirdPersonController above `fallback` (the play
// camera rides on the crocodile); without one (the swimming crocodile steers by itself) only the
// start applies.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ThirdPersonController;
}

namespace game {

class SwitchedView : public engine::Component {
  public:
    engine::ObjectRef fallback;

    void onEnable() override;
    void onDisable() override;

  private:
    engine::ThirdPersonController* steering() const;
};

}  // namespace game
