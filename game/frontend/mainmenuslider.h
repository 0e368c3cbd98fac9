// mainmenuslider: a slider that fills from 0 to 1 at 0.2 a second from the moment it starts.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/slider.h"

namespace game {

class mainmenuslider : public engine::Component {
  public:
    engine::Ref<engine::Slider> mainSlider;

    void start() override;
    void update() override;
};

}  // namespace game
