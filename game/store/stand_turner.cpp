#include "game/store/stand_turner.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/math/math.h"

namespace game {

void StandTurner::update() {
    const float dt = engine::Time::unscaledDeltaTime();
    bool dragging = false;
    for (const engine::Touch& t : engine::Input::touches())
        dragging = dragging || t.phase == engine::TouchPhase::Moved;
    // A finger resting after a drag keeps the stand still too; only a lifted one lets the rest run.
    if (restSeconds > 0.f && (dragging || (rest_ > 0.f && engine::Input::touchCount() > 0))) {
        rest_ = restSeconds;
        return;
    }
    if (rest_ > 0.f) {
        rest_ -= dt;
        return;
    }
    yaw_ = std::fmod(yaw_ + degreesPerSecond * dt, 360.f);
    transform().setLocalRotation(engine::fromEuler({0.f, yaw_, 0.f}));
}

}  // namespace game
