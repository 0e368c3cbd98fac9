/*
 * Fills panelim and then img2 while the canvas `poi` is enabled, and empties both on each frame it
 * is disabled. Without a canvas the filling simply runs.
 */
#include "game/outcome/imgflng2.h"

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {

engine::Ref<imgflng2> imgflng2::aka;
bool imgflng2::adp = false;

SNAPMIRE_RESET_WITH_PROCESS(imgflng2::aka, imgflng2::adp);

void imgflng2::onCreate() {
    aka = this;
    adp = false;
    if (engine::Image* p = panelim.get()) p->setFillAmount(0.f);
}

void imgflng2::update() {
    engine::Image* panel = panelim.get();
    engine::Image* second = img2.get();
    if (engine::Canvas* c = poi.get(); c && !c->enabled()) {
        if (panel) panel->setFillAmount(0.f);
        if (second) second->setFillAmount(0.f);
        return;
    }
    if (!panel) return;
    // This step ignores frame time: 0.08 a frame fills the panel in 13 frames, whatever the frame
    // rate.
    if (panel->fillAmount() < 1.f) panel->setFillAmount(panel->fillAmount() + kPanelPerFrame);
    if (panel->fillAmount() == 1.f && second && second->fillAmount() < 1.f)
        second->setFillAmount(second->fillAmount() + kFillPerSecond * engine::Time::deltaTime());
}

}  // namespace game
