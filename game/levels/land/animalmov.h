// animalmov: a walking animal. It walks straight ahead at 0.5 m/s and turns round (180 degrees about
// its vertical axis) when it bumps into anything but the ground ("terrian1").
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class animalmov : public engine::Component {
  public:
    // The animal moved.
    engine::ObjectRef Y;
    // Not used.
    engine::ObjectRef z;

    static constexpr float kSpeed = 0.5f;

    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
