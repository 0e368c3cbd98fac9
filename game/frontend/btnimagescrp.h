// btnimagescrp: gives a button a pressed picture for half a second: ondown (bound to the press)
// shows the second sprite, onup puts the first one back.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
}

namespace game {

class btnimagescrp : public engine::Component {
  public:
    engine::Ref<engine::Button> a;
    std::string image1;
    std::string imag2;

    static constexpr float kPressedSeconds = 0.5f;

    void ondown();
    void onup();

  private:
    void show(const std::string& sprite);
};

}  // namespace game
