// LevelDirector: what the rest of a level asks of its director without including it: the health
// bar (0 to 1) and the level-live flag, while the bar drains. `manage` implements it and publishes
// itself when it starts; `running()` is null outside a level scene.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Slider;
}

namespace game::contracts {

class LevelDirector : public engine::Component {
  public:
    // The director of the running level scene, or null.
    static LevelDirector* running();

    virtual engine::Slider* healthBar() const = 0;
    virtual bool levelLive() const = 0;
    virtual void setLevelLive(bool live) = 0;

    // The running level's health bar moved by `delta` (the slider clamps it to 0..1); no effect
    // when no level runs.
    static void changeHealth(float delta);
    // The running level's health, or 0 when no level runs.
    static float health();

  protected:
    void publishAsRunning();
};

}  // namespace game::contracts
