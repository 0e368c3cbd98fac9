/*
 * Reads and moves the health bar of the director published last; without a director, or with one
 * that has no bar, a change is dropped and the health reads 0.
 */
#include "game/contracts/level_director.h"

#include "engine/ui/slider.h"
#include "game/contracts/latest.h"

namespace game::contracts {

LevelDirector* LevelDirector::running() {
    return Latest<LevelDirector>::get();
}

void LevelDirector::publishAsRunning() {
    Latest<LevelDirector>::publish(this);
}

void LevelDirector::changeHealth(float delta) {
    LevelDirector* d = running();
    if (engine::Slider* bar = d ? d->healthBar() : nullptr) bar->setValue(bar->value() + delta);
}

float LevelDirector::health() {
    LevelDirector* d = running();
    engine::Slider* bar = d ? d->healthBar() : nullptr;
    return bar ? bar->value() : 0.f;
}

}  // namespace game::contracts
