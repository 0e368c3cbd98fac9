/*
 * Disables both controls canvases if the level object is showing at the first update() of any
 * instance; the shared flag `a` is spent even when nothing was hidden.
 */
#include "game/outcome/levelwins.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/process_reset.h"
#include "engine/ui/canvas.h"

namespace game {

bool levelwins::a = false;

SNAPMIRE_RESET_WITH_PROCESS(levelwins::a);

void levelwins::update() {
    if (a) return;
    if (engine::Object* l = level.get(); l && l->activeInHierarchy()) {
        if (engine::Canvas* c = rcc.get()) c->setEnabled(false);
        if (engine::Canvas* c = mobile.get()) c->setEnabled(false);
    }
    a = true;
}

}  // namespace game
