/*
 * Adds a fifth of the scaled frame time each frame, so a full bar takes 5 s at normal speed; a
 * missing canvas counts as a disabled one.
 */
#include "game/frontend/loadingfill.h"

#include "engine/core/engine.h"

namespace game {

void loadingfill::onCreate() {
    if (engine::Image* bar = panelim.get()) bar->setFillAmount(0.f);
}

void loadingfill::update() {
    engine::Image* bar = panelim.get();
    if (!bar) return;
    engine::Canvas* canvas = poi.get();
    if (!canvas || !canvas->enabled()) {
        bar->setFillAmount(0.f);
    } else if (bar->fillAmount() < 1.f) {
        bar->setFillAmount(bar->fillAmount() + engine::Time::deltaTime() * 0.2f);
    }
}

}  // namespace game
