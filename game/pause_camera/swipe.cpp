#include "game/pause_camera/swipe.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace game {

namespace {
// Euler angles come back in 0..360; a pitch above the horizon reads as negative here.
float signedAngle(float degrees) {
    // 350 becomes -10; left as 350 it would be clamped to 45 on the first move.
    return degrees > 180.f ? degrees - 360.f : degrees;
}
}  // namespace

void swipe::start() {
    if (engine::Object* c = cam.get()) {
        engine::Vec3 e = c->transform().eulerAngles();
        rotX = signedAngle(e.x);
        rotY = e.y;
    }
}

void swipe::update() {
    // A frame can pass without a physics step (frames come faster than the steps); the finger that
    // went down or lifted in it is still taken, so the next drag turns from where it went down.
    for (const engine::Touch& t : engine::Input::touches())
        takeDownOrUp(t);
}

void swipe::takeDownOrUp(const engine::Touch& t) {
    if (t.phase == engine::TouchPhase::Began)
        intiTouch = t;
    else if (t.phase == engine::TouchPhase::Ended)
        intiTouch = engine::Touch{0, engine::Vec2(0.f), engine::Vec2(0.f), engine::TouchPhase::Began};
}

void swipe::physicsStep() {
    const float dt = engine::Time::deltaTime();
    for (const engine::Touch& t : engine::Input::touches()) {
        switch (t.phase) {
            case engine::TouchPhase::Began:
            case engine::TouchPhase::Ended:
                takeDownOrUp(t);
                break;
            case engine::TouchPhase::Moved: {
                engine::Vec2 start = intiTouch.position;
                rotX -= (start.y - t.position.y) * dt * rotspeed * dir;
                rotY += (start.x - t.position.x) * dt * rotspeed * dir;
                rotX = std::clamp(rotX, -45.f, 45.f);
                if (engine::Object* c = cam.get()) c->transform().setEulerAngles({rotX, rotY, 0.f});
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace game
