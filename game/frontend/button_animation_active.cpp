/*
 * Copies the canvas's enabled state into the animator each frame, so whoever shows or hides the
 * canvas need not know about the animation.
 */
#include "game/frontend/button_animation_active.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace game {

void ButtonAnimationActive::start() {
    if (!anim_) anim_ = object().get<engine::Animator>();
}

void ButtonAnimationActive::update() {
    engine::Animator* anim = anim_.get();
    if (!anim) return;
    engine::Canvas* canvas = can_.get();
    // A missing canvas counts as hidden, so "Play" is then false.
    anim->setBool("Play", canvas && canvas->enabled());
}

}  // namespace game
