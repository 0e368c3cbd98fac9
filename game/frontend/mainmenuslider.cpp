/*
 * Restores the time scale before filling, because a menu entered with time stopped would add zero
 * to the slider each frame.
 */
#include "game/frontend/mainmenuslider.h"

#include "engine/core/engine.h"

namespace game {

void mainmenuslider::start() {
    engine::Time::setTimeScale(1.f);
    if (engine::Slider* s = mainSlider.get()) s->setValue(0.f);
}

void mainmenuslider::update() {
    engine::Slider* s = mainSlider.get();
    if (s && s->value() < 1.f) s->setValue(s->value() + engine::Time::deltaTime() * 0.2f);
}

}  // namespace game
