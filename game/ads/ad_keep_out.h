// AdKeepOut: keeps banners off a canvas's controls. Put on the object of a canvas (the on-screen
// controls of a level): while that canvas is live, the rectangles of its child elements are zones
// no banner may cover, and a banner asked for there is shown at the nearest free position.
#pragma once

#include "engine/core/component.h"

namespace game {

class AdKeepOut : public engine::Component {
  public:
    void onEnable() override;
    void onDisable() override;

  private:
    int id_ = 0;
};

}  // namespace game
