// ParkingAnim: on the intro camera. When the fly-in clip has reached its "New State", it hands over
// to the play camera and the controls and takes the intro camera away.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
}

namespace game {

class ParkingAnim : public engine::Component {
  public:
    // The canvas shown once the intro is over (hidden until then).
    engine::Ref<engine::Canvas> rcc;
    // The play camera object, shown at hand-over.
    engine::ObjectRef rcccam;

    // The state the fly-in clip enters when it ends.
    static constexpr char kEndState[] = "New State";

    void start() override;
    void update() override;
};

}  // namespace game
