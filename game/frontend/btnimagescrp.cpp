/*
 * Swaps a button's sprite on press and schedules the swap back by the operation name "onup", so
 * that string must stay in step with the name registered for the method.
 */
#include "game/frontend/btnimagescrp.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {

void btnimagescrp::show(const std::string& sprite) {
    engine::Button* b = a.get();
    if (!b) return;
    // The button's own target graphic comes first; only without one is the image on the button's
    // object used. With neither, nothing changes.
    engine::Image* image = b->targetGraphic.get();
    if (!image) image = b->object().get<engine::Image>();
    if (image) image->sprite = sprite;
}

void btnimagescrp::ondown() {
    show(imag2);
    invoke("onup", kPressedSeconds);
}

void btnimagescrp::onup() {
    show(image1);
}

}  // namespace game
