#include "engine/kits/character/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#if SNAPMIRE_CHARACTER_PHYSICS
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#endif

namespace engine {

namespace {
// Spacing of the terrain samples taken along the line from the pivot to the camera.
constexpr float kProbeStep = 0.25f;
}  // namespace

void ThirdPersonCamera::registerOperations() {
    OperationRegistry::add<ThirdPersonCamera>("ThirdPersonCamera", {{"snap", &ThirdPersonCamera::snap}});
}

void ThirdPersonCamera::rotate(float horizontal, float vertical) {
    if (!std::isfinite(horizontal) || !std::isfinite(vertical)) return;
    yaw = std::fmod(yaw + horizontal * horizontalSpeed, 360.f);
    if (yaw < 0.f) yaw += 360.f;
    float lo = std::min(minVerticalAngle, maxVerticalAngle),
          hi = std::max(minVerticalAngle, maxVerticalAngle);
    pitch = std::clamp(pitch - vertical * verticalSpeed, lo, hi);
}

Vec3 ThirdPersonCamera::goalPosition(Vec3 pivot) const {
    return pivot + fromEuler(Vec3(pitch, yaw, 0.f)) * Vec3(0.f, 0.f, -std::max(0.f, distance));
}

void ThirdPersonCamera::onEnable() {
    // The first time, the configured angles stand. Enabled again later (switching back to free
    // look), it takes up the orbit from wherever the camera is now, so the view does not jump.
    bool first = !enabledBefore_;
    enabledBefore_ = true;
    if (first) return;
    Object* t = target.get();
    if (!t) return;
    Vec3 pivot = t->transform().position() + Vec3(0.f, height, 0.f);
    Vec3 d = transform().position() - pivot;
    float len = glm::length(d);
    if (len < 1e-3f) return;
    float lo = std::min(minVerticalAngle, maxVerticalAngle),
          hi = std::max(minVerticalAngle, maxVerticalAngle);
    pitch = std::clamp(std::asin(std::clamp(d.y / len, -1.f, 1.f)) * kRad2Deg, lo, hi);
    if (d.x * d.x + d.z * d.z > 1e-8f) {
        yaw = std::atan2(-d.x, -d.z) * kRad2Deg;
        if (yaw < 0.f) yaw += 360.f;
    }
    placed_ = true;
}

void ThirdPersonCamera::snap() {
    placed_ = false;
    lateUpdate();
}

void ThirdPersonCamera::lateUpdate() {
    Object* t = target.get();
    if (!t) return;
    Vec3 pivot = t->transform().position() + Vec3(0.f, height, 0.f);
    Vec3 goal = goalPosition(pivot);
    Vec3 toGoal = goal - pivot;
    float reach = glm::length(toGoal);
    Vec3 dir = reach > 1e-5f ? toGoal / reach : Vec3(0.f);

    // Pull in to just before the first point where the terrain comes between pivot and camera.
    if (terrain && !terrain->empty() && reach > 0.f) {
        int steps = std::max(1, static_cast<int>(std::ceil(reach / kProbeStep)));
        for (int i = 1; i <= steps; ++i) {
            float d = reach * static_cast<float>(i) / static_cast<float>(steps);
            Vec3 p = pivot + dir * d;
            if (p.y < terrain->heightAt(p.x, p.z) + groundClearance) {
                reach = reach * static_cast<float>(i - 1) / static_cast<float>(steps);
                break;
            }
        }
    }
#if SNAPMIRE_CHARACTER_PHYSICS
    // Solid colliders (walls, rocks, trees) between the pivot and the camera pull it in too.
    if (PhysicsWorld* physics = PhysicsWorld::instance(); physics && reach > 0.f) {
        QueryFilter filter;
        filter.ignoreBody = t->getInParent<Rigidbody>();
        RaycastHit hit;
        if (physics->raycast(pivot, dir, reach, hit, filter)) reach = hit.distance - groundClearance;
    }
#endif
    // Never into the target's head: below the closest distance the ground clamp lifts it instead.
    reach = std::max(reach, std::min(minDistance, std::max(0.f, distance)));
    goal = pivot + dir * reach;

    Transform& self = transform();
    Vec3 pos = goal;
    float dt = Time::deltaTime();
    if (followSmoothing > 0.f && placed_)
        pos = glm::mix(self.position(), goal, 1.f - std::exp(-followSmoothing * dt));
    if (terrain && !terrain->empty())
        pos.y = std::max(pos.y, terrain->heightAt(pos.x, pos.z) + groundClearance);
#if SNAPMIRE_CHARACTER_PHYSICS
    else if (PhysicsWorld* physics = PhysicsWorld::instance()) {
        float ground = 0.f;
        if (physics->terrainHeight(pos.x, pos.z, ground)) pos.y = std::max(pos.y, ground + groundClearance);
    }
#endif
    placed_ = true;

    Vec3 look = pivot - pos;
    if (glm::dot(look, look) > 1e-8f)
        self.setPositionAndRotation(pos, lookRotation(look));
    else
        self.setPosition(pos);
}

}  // namespace engine
