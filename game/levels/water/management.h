// management: the boost button. A burst of speed along the body's facing, with a notice for 5 s.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class management : public engine::Component {
  public:
    engine::ObjectRef BoostShow;

    static constexpr float kBoostSpeed = 50.f;

    void Boost();
    void func();
};

}  // namespace game
