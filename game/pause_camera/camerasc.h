// camerasc: a camera switcher that cycles three camera objects, and picks the first one on the
// levels whose number is 1, 6, 11 or 16.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class camerasc : public engine::Component {
  public:
    engine::ObjectRef cam1;
    engine::ObjectRef cam2;
    engine::ObjectRef cam3;

    // The next camera of the three; nothing when none is active.
    void cam();
    void cameracall();

    static void registerOperations();
};

}  // namespace game
