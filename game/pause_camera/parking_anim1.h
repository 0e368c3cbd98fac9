// ParkingAnim1: the map button. It switches the map view (a second camera drawn in a corner of the
// screen) on when it starts, and on and off with each press.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class ParkingAnim1 : public engine::Component {
  public:
    engine::Ref<engine::Canvas> rcc;
    // The map view.
    engine::Ref<engine::Camera> rccamera;

    void start() override;
    void MapBtn();

    static void registerOperations();
};

}  // namespace game
