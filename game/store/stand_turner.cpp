/*
 * Accumulates a yaw angle each frame and writes it as the whole local rotation, replacing any
 * other tilt.
 */
#include "game/store/stand_turner.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace game {

void StandTurner::update() {
    yaw_ = std::fmod(yaw_ + degreesPerSecond * engine::Time::unscaledDeltaTime(), 360.f);
    transform().setLocalRotation(engine::fromEuler({0.f, yaw_, 0.f}));
}

}  // namespace game
