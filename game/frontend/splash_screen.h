// SplashScreen: shows the splash for 5 s of game time, then opens the main menu.
#pragma once

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace game {

class SplashScreen : public engine::Component {
  public:
    void start() override;
    // Starts the timed sequence LateLoad (the operation play scripts and bindings call).
    void startLateLoad();
    engine::Sequence LateLoad();
};

}  // namespace game
