// EventsCompleteLevel: shows the object that belongs to the current level of the chosen environment
// (Beach, Forest or Water; Jungle has none).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class EventsCompleteLevel : public engine::Component {
  public:
    // Position i belongs to level i + 1.
    std::vector<engine::ObjectRef> Beach;
    std::vector<engine::ObjectRef> Forest;
    std::vector<engine::ObjectRef> Water;

    void start() override;
};

}  // namespace game
