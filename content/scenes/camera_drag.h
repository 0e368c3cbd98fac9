// CameraDrag: turns the land play camera from the look axes ("Mouse X", "Mouse Y": a drag on the
// screen or the mouse), through the camera's rotate operation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/kits/character/third_person_camera.h"

namespace content {

class CameraDrag : public engine::Component {
  public:
    engine::Ref<engine::ThirdPersonCamera> camera;

    void update() override {
        engine::ThirdPersonCamera* cam = camera.get();
        if (!cam || !cam->isActiveAndEnabled()) return;
        const float x = engine::Input::getAxis("Mouse X");
        const float y = engine::Input::getAxis("Mouse Y");
        if (x != 0.f || y != 0.f) cam->rotate(x, y);
    }
};

}  // namespace content
