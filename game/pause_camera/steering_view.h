// SteeringView: a view a switcher can show instead of the play camera. While its object is active
// the crocodile's steering is relative to this view, so "forward" is up the screen whichever view
// shows; when it goes, steering returns to `fallback` (the play camera). The steering is the nearest
// ThirdPersonController above `fallback` (the play camera rides on the crocodile); without one (the
// swimming crocodile steers by itself) it does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ThirdPersonController;
}

namespace game {

class SteeringView : public engine::Component {
  public:
    engine::ObjectRef fallback;

    void onEnable() override;
    void onDisable() override;

  private:
    engine::ThirdPersonController* steering() const;
};

}  // namespace game
