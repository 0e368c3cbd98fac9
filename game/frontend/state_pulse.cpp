/*
 * Drives the object's scale from a phase that runs from 0 to 1 once per period and restarts,
 * sampled through a sine, and puts it back to 1 on frames when the animator is not playing the
 * state.
 */
#include "game/frontend/state_pulse.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace game {

void StatePulse::update() {
    engine::Animator* anim = object().get<engine::Animator>();
    const bool playing = anim && anim->isActiveAndEnabled() && anim->isInState(state);
    if (engine::Image* image = object().get<engine::Image>(); image && hideWhenIdle)
        image->setEnabled(playing);
    float scale = 1.f;
    if (playing) {
        // Unscaled time keeps the pulse moving while game time is slowed or stopped, and the 0.05
        // floor prevents a division by zero.
        phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / std::max(periodSeconds, 0.05f), 1.f);
        // The sine is sampled at the start of each step, so the steps follow the same swing.
        const float steps = stepsPerSecond * std::max(periodSeconds, 0.05f);
        // With 20 steps and a phase of 0.37, floor(7.4) / 20 shows 0.35 until the phase reaches
        // 0.4.
        const float shown = steps > 0.f ? std::floor(phase_ * steps) / steps : phase_;
        scale = 1.f + amplitude * std::sin(shown * 6.2831853f);
    }
    transform().setLocalScale(engine::Vec3(scale, scale, 1.f));
}

}  // namespace game
