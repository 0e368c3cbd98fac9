/*
 * Switches a canvas and a camera on at start; after that a press flips just the camera, whose own
 * state is the record.
 */
#include "game/pause_camera/parking_anim1.h"

#include "engine/core/operation_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game {

void ParkingAnim1::start() {
    if (engine::Canvas* c = rcc.get()) c->setEnabled(true);
    if (engine::Camera* c = rccamera.get()) c->setEnabled(true);
}

void ParkingAnim1::MapBtn() {
    engine::Camera* c = rccamera.get();
    // Without a camera a press does nothing, and the canvas stays as it was.
    if (!c) return;
    c->setEnabled(!c->isActiveAndEnabled());
}

void ParkingAnim1::registerOperations() {
    engine::OperationRegistry::add<ParkingAnim1>("ParkingAnim1", {{"MapBtn", &ParkingAnim1::MapBtn}});
}

}  // namespace game
