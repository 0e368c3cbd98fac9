// EndingScreen: an end panel that opens in its retry state (retry button and failed image).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class EndingScreen : public engine::Component {
  public:
    engine::ObjectRef tryBtn;
    engine::ObjectRef nextBtn;
    engine::ObjectRef imageFailed;
    engine::ObjectRef imageComplete;
    engine::ObjectRef loadImage;

    void start() override;
};

}  // namespace game
