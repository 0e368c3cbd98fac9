// imgcolorch: gives an image a new random bright colour every half second.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace game {

class imgcolorch : public engine::Component {
  public:
    engine::Ref<engine::Image> imga;

    static constexpr float kPeriod = 0.5f;

    void start() override;
    // Hue 0 to 1, full saturation, brightness 0.5 to 1, on the image of imga's object.
    void color();
};

}  // namespace game
