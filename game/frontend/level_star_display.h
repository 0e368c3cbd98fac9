// LevelStarDisplay: the stars a level button shows, read from the level's star key when the menu
// starts (the count of the last win, 1 to 3). A level without a star key (Jungle), or a stored
// count outside 1 to 3, shows none.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace game {

class LevelStarDisplay : public engine::Component {
  public:
    int env = 0;    // the "env" value of the button's environment
    int level = 0;  // counted from 1
    // The first, second and third star; the first `count` are shown.
    std::array<engine::Ref<engine::Image>, 3> stars;

    void start() override;
    // The stars the stored key gives this level (0 to 3).
    int earned() const;
};

}  // namespace game
