// Loading: loads its target scene in the background behind a bar that follows the real progress,
// spends a final second filling the bar, then switches.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"

namespace game {

class Loading : public engine::Component {
  public:
    std::string sceneToLoad;  // defaults to the main menu
    engine::Ref<engine::Image> fillImag;
    std::shared_ptr<engine::SceneLoad> async;

    Loading();
    void start() override;
    void _Loading();
};

}  // namespace game
