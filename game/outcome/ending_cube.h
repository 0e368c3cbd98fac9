// EndingCube: holds the two canvases of an end-of-level trigger for the scene author; no behaviour.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
}

namespace game {

class EndingCube : public engine::Component {
  public:
    engine::Ref<engine::Canvas> RccCanvas;
    engine::Ref<engine::Canvas> EndCanvas;
};

}  // namespace game
