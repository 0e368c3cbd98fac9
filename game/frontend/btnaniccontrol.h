// btnaniccontrol: fills an image at 0.8 a second, but only once both bars of the result panel are
// full (the flag `ff` of `imagfilling`); when it is full it clears that flag.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace game {

class btnaniccontrol : public engine::Component {
  public:
    engine::Ref<engine::Image> img1;

    static constexpr float kFillPerSecond = 0.8f;

    void start() override;
    void update() override;
};

}  // namespace game
