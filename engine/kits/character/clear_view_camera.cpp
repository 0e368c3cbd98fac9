/*
 * Picks, once per enabling, a camera place with an unblocked line from the target's aim point.
 * onEnable turns the camera's offset about the vertical through the candidate angles and lets
 * clearDistance measure each, taking the nearest of the trunk hits and, where physics is built in,
 * a raycast. Turning keeps the distance, so candidates compare on clear length alone.
 */
#include "engine/kits/character/clear_view_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"

#if SNAPMIRE_CHARACTER_PHYSICS
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#endif

namespace engine {

namespace {

// Where along the segment from `a` (length `length`, unit direction `dir`) it first comes within
// the trunk's radius below its top; `length` when it never does.
float trunkHit(const ClearViewCamera::Trunk& t, Vec3 a, Vec3 dir, float length) {
    const Vec2 o{a.x - t.base.x, a.z - t.base.z}, d{dir.x, dir.z};
    const float dd = glm::dot(d, d);
    if (dd < 1e-8f) return length;
    // The stretch of the line within the trunk's circle, seen from above.
    const float b = glm::dot(o, d), c = glm::dot(o, o) - t.radius * t.radius;
    // Entry and exit solve dd*s*s + 2*b*s + c = 0; a negative disc means the line passes beside
    // the trunk. A level line aimed at a trunk 5 away with radius 1 has b -5, c 24 and disc 1, so
    // it enters at 4.
    const float disc = b * b - dd * c;
    if (disc < 0.f) return length;
    const float enter = (-b - std::sqrt(disc)) / dd, leave = (-b + std::sqrt(disc)) / dd;
    if (leave < 0.f || enter > length) return length;
    const float s = std::max(enter, 0.f);
    const float y = a.y + dir.y * s;
    return y >= t.base.y && y <= t.base.y + t.height ? s : length;
}

}  // namespace

float ClearViewCamera::clearDistance(Vec3 from, Vec3 to) const {
    const Vec3 line = to - from;
    const float length = glm::length(line);
    if (length < 1e-4f) return length;
    const Vec3 dir = line / length;
    float clear = length;
    if (trunks)
        for (const Trunk& t : *trunks)
            clear = std::min(clear, trunkHit(t, from, dir, length));
#if SNAPMIRE_CHARACTER_PHYSICS
    if (PhysicsWorld* physics = PhysicsWorld::instance()) {
        QueryFilter filter;
        if (Object* t = target.get()) filter.ignoreBody = t->getInParent<Rigidbody>();
        RaycastHit hit;
        // The ray reaches only as far as the nearest trunk hit, since anything beyond could not
        // shorten the result.
        if (physics->raycast(from, dir, clear, hit, filter)) clear = std::min(clear, hit.distance);
    }
#endif
    return clear;
}

void ClearViewCamera::onEnable() {
    Object* t = target.get();
    if (!t) return;
    const Vec3 focus = t->transform().position() + aim;
    const Vec3 start = object().transform().position();
    const Vec3 away = start - focus;
    const float length = glm::length(away);
    if (length < 1e-4f) return;

    Vec3 best = start;
    float bestClear = -1.f;
    // Index 0 is the camera's own place, so an unblocked view stays where it was set.
    for (size_t i = 0; i <= turns.size(); ++i) {
        const float turn = i == 0 ? 0.f : turns[i - 1];
        const Vec3 place = focus + fromEuler({0.f, turn, 0.f}) * away;
        const float clear = clearDistance(focus, place);
        if (clear >= length - 1e-3f) {
            best = place;
            bestClear = length;
            break;
        }
        if (clear > bestClear) bestClear = clear, best = place;
    }
    // With every place blocked and the best one clear for 4 of 6, a margin of 0.4 puts the camera
    // 3.6 from the focus; 0.5 is the least.
    if (bestClear < length - 1e-3f)
        best = focus + glm::normalize(best - focus) * std::max(bestClear - margin, 0.5f);
    object().transform().setPosition(best);
    object().transform().lookAt(focus);
}

}  // namespace engine
