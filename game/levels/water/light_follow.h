// LIGHT: keeps its object turned towards the player's crocodile (a spot of light on it).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class LIGHT : public engine::Component {
  public:
    // The object tagged "Player", found when the component starts.
    engine::ObjectRef player;

    void start() override;
    void update() override;
};

}  // namespace game
