// levelwins: hides the controls canvases on the first frame of the run in which its level object is
// showing. It acts once per run of the app.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
}

namespace game {

class levelwins : public engine::Component {
  public:
    engine::ObjectRef level;
    engine::Ref<engine::Canvas> rcc;
    engine::Ref<engine::Canvas> mobile;

    // Set after the first check of the run; never cleared.
    static bool a;

    void update() override;
};

}  // namespace game
