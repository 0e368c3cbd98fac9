/*
 * Fills img1 and then img2 by frame time and raises `ff` when the second is full. start() empties
 * both first. At 0.8 a second each image takes 1.25 s, so the pair needs about 2.5 s.
 */
#include "game/outcome/imagfilling.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"
#include "engine/ui/image.h"

namespace game {

engine::Ref<imagfilling> imagfilling::img;

SNAPMIRE_RESET_WITH_PROCESS(imagfilling::img, imagfilling::ff);

void imagfilling::onCreate() {
    img = this;
}

void imagfilling::start() {
    if (engine::Image* i = img1.get()) i->setFillAmount(0.f);
    if (engine::Image* i = img2.get()) i->setFillAmount(0.f);
}

void imagfilling::update() {
    // Each image's step needs only that image: a missing second image still lets the first fill.
    engine::Image* first = img1.get();
    engine::Image* second = img2.get();
    const float step = kFillPerSecond * engine::Time::deltaTime();
    if (first && first->fillAmount() < 1.f) first->setFillAmount(first->fillAmount() + step);
    if (!second) return;
    // Testing for exactly 1 needs the image to hold its amount at 1 when a step overshoots.
    if (first && first->fillAmount() == 1.f && second->fillAmount() < 1.f)
        second->setFillAmount(second->fillAmount() + step);
    if (second->fillAmount() == 1.f) ff = true;
}

}  // namespace game
