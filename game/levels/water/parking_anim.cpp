/*
 * Keeps the canvas off during the intro, polls the animator each frame, and hands over once the
 * end state is reached. Deactivating its own object then ends the polling, so the director is told
 * of one hand-over.
 */
#include "game/levels/water/parking_anim.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "game/levels/water/manage.h"

namespace game {

void ParkingAnim::start() {
    if (engine::Canvas* c = rcc.get()) c->setEnabled(false);
}

void ParkingAnim::update() {
    engine::Animator* anim = object().get<engine::Animator>();
    if (!anim || !anim->isActiveAndEnabled() || !anim->isInState(kEndState, 0)) return;
    if (engine::Canvas* c = rcc.get()) c->setEnabled(true);
    anim->setEnabled(false);
    if (engine::Object* cam = rcccam.get()) cam->setActive(true);
    object().setActive(false);
    if (manage* director = manage::manageobject.get()) director->camstnl();
}

}  // namespace game
