// FullScreenOption: F5 on a desktop build switches between full screen at the screen's own
// resolution and the window at the size the player had (Screen::toggleFullScreen). While one is
// live the window loop leaves F5 to it.
#pragma once

#include "engine/core/component.h"

namespace game {

class FullScreenOption : public engine::Component {
  public:
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // How many are live now (the window loop's own F5 switch stands aside while any is).
    static int liveCount();
};

}  // namespace game
