// CausticLightScript: animates the underwater caustics by cycling the light's cookie through a
// set of frames at a fixed rate.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace engine {
class Light;
}

namespace game {

class CausticLightScript : public engine::Component {
  public:
    int index = 0;
    std::vector<engine::TexturePtr> frames;
    engine::Ref<engine::Light> causticsLight;
    // Frames per second; 0 or less leaves the pattern still.
    int fps = 30;

    void start() override;
    void NextFrame();
};

}  // namespace game
