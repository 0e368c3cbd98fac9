/*
 * Empties an image at start and, while the shared `ResultFill::ff` flag is up, fills it a little
 * each frame, taking 1.25 seconds from empty to full (1 / 0.8).
 */
#include "game/frontend/btnaniccontrol.h"

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "game/contracts/result_fill.h"

namespace game {

void btnaniccontrol::start() {
    if (engine::Image* image = img1.get()) image->setFillAmount(0.f);
}

void btnaniccontrol::update() {
    if (!contracts::ResultFill::ff) return;
    engine::Image* image = img1.get();
    // Without an image the flag stays up, since it is cleared only further down.
    if (!image) return;
    if (image->fillAmount() < 1.f)
        image->setFillAmount(image->fillAmount() + engine::Time::deltaTime() * kFillPerSecond);
    if (image->fillAmount() == 1.f) contracts::ResultFill::ff = false;
}

}  // namespace game
