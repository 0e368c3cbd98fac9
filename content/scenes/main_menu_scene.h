// The main menu "PlayScreen1": the start screen with its settings and quit dialog, the crocodile
// store over its turning display stand, the environment choice and the level selection.
#pragma once

#include <memory>

#include "content/scenes/menu_data.h"

namespace engine {
class AnimatorController;
}

namespace content {

void buildMainMenu(const menu::MenuData& menuData, const menu::StoreData& storeData);

// The store camera's controller: idle "New State", a short lean-in "maincameraani" while "left"
// is set, and back.
std::shared_ptr<const engine::AnimatorController> storeCameraController(const menu::StoreStage& stage);

}  // namespace content
