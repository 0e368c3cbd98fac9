/*
 * Keeps an agent's request as flags and a cached state, which NavMeshSystem, a friend of the
 * class, can read and write directly. setDestination and warp only record what is wanted, while
 * resetPath and the enable and disable hooks call the running system at once. The path queries
 * answer from the cached state and need a destination to be set. Movement comes back through
 * follow, which converts a world pose into the parent's space using a cached frame.
 */
#include "engine/navigation/nav_agent.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/navigation/nav_mesh_system.h"

namespace engine {

namespace {
bool warnedNoSystem = false;
}

void NavAgent::registerOperations() {
    OperationRegistry::add<NavAgent>("NavAgent", {{"resetPath", &NavAgent::resetPath}});
}

bool NavAgent::setDestination(Vec3 target) {
    if (!registered_) {
        // Remembered for when the agent is enabled.
        destination_ = target;
        hasDestination_ = true;
        destinationDirty_ = true;
        return false;
    }
    // The same point again (a civilian re-aims every frame) keeps the current path.
    Vec3 d = target - destination_;
    // The limit is a squared length, so points within 1 cm count as the same. The stored point
    // stays put on this return, so slow drift still adds up: two 0.6 cm moves make 1.2 cm and
    // request a new path. A failed search is let through, so repeating the point tries again.
    if (hasDestination_ && !destinationDirty_ && !state_.failed && glm::dot(d, d) < 1e-4f) return true;
    destination_ = target;
    hasDestination_ = true;
    destinationDirty_ = true;
    return true;
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    destinationDirty_ = false;
    // Still where it stands: only the path goes.
    const bool onMesh = state_.onMesh;
    state_ = State{};
    state_.onMesh = onMesh;
    if (!registered_ || crowdIndex_ < 0) return;
    if (NavMeshSystem* sys = NavMeshSystem::current()) sys->resetTarget(*this);
}

void NavAgent::warp(Vec3 position) {
    warpTo_ = position;
    warpPending_ = true;
    transform().setPosition(position + Vec3(0.f, baseOffset, 0.f));
    velocity_ = Vec3(0.f);
}

bool NavAgent::hasPath() const {
    return hasDestination_ && state_.hasPath;
}

bool NavAgent::pathPending() const {
    return hasDestination_ && (destinationDirty_ || state_.pending);
}

bool NavAgent::pathPartial() const {
    return hasDestination_ && state_.partial;
}

float NavAgent::remainingDistance() const {
    return hasPath() ? state_.remaining : std::numeric_limits<float>::infinity();
}

bool NavAgent::isOnNavMesh() const {
    return registered_ && crowdIndex_ >= 0 && state_.onMesh;
}

// Null means no parent, so local and world space coincide. The cached frame is reused only for the
// same parent id and while nothing in its chain has changed since the stamp; reparenting therefore
// rebuilds it.
const NavAgent::ParentFrame* NavAgent::parentFrame() {
    const Object* parent = object().parent();
    if (!parent) return nullptr;
    const Transform& pt = parent->transform();
    if (framed_ && frame_.parent == parent->id() && pt.lastChangeInChain() <= frame_.stamp) return &frame_;
    frame_.parent = parent->id();
    frame_.stamp = Transform::poseChanges();
    frame_.toLocal = glm::inverse(pt.localToWorld());
    frame_.rotation = pt.rotation();
    framed_ = true;
    return &frame_;
}

void NavAgent::setWorldPosition(Vec3 world) {
    const ParentFrame* f = parentFrame();
    transform().setLocalPosition(f ? Vec3(f->toLocal * Vec4(world, 1.f)) : world);
}

Quat NavAgent::worldRotation() {
    const ParentFrame* f = parentFrame();
    const Quat local = transform().localRotation();
    return f ? glm::normalize(f->rotation * local) : local;
}

void NavAgent::setWorldRotation(Quat world) {
    const ParentFrame* f = parentFrame();
    // The local setter normalises, as the world setter does after taking the parent out.
    transform().setLocalRotation(f ? glm::inverse(f->rotation) * world : world);
}

// Vertical speed is dropped so slopes don't tilt the agent, and below 0.05 m/s (0.0025 squared) it
// keeps its facing, as the direction would be unsteady. At 120 degrees/s, a 1/60 s step turns it
// at most 2 degrees.
void NavAgent::follow(Vec3 onMesh, Vec3 velocity, float step) {
    setWorldPosition(onMesh + Vec3(0.f, baseOffset, 0.f));
    velocity_ = velocity;
    if (updateRotation && angularSpeed > 0.f) {
        const Vec3 flat(velocity.x, 0.f, velocity.z);
        if (glm::dot(flat, flat) > 0.0025f)
            setWorldRotation(rotateTowards(worldRotation(), lookRotation(flat), angularSpeed * step));
    }
}

void NavAgent::onEnable() {
    NavMeshSystem* sys = NavMeshSystem::current();
    if (!sys) {
        if (!warnedNoSystem) Log::warning("navmesh: no navigation service is running; agents stand still");
        warnedNoSystem = true;
        return;
    }
    // The agent starts on the mesh with no state from before it was disabled.
    state_ = State{};
    // The cleared state holds no path, so a kept destination must be requested again.
    if (hasDestination_) destinationDirty_ = true;
    sys->registerAgent(*this);
}

void NavAgent::onDisable() {
    if (!registered_) return;
    if (NavMeshSystem* sys = NavMeshSystem::current()) sys->unregisterAgent(*this);
    registered_ = false;
    crowdIndex_ = -1;
}

// After an earlier disable, registered_ is already false and this does nothing.
void NavAgent::onDestroy() {
    onDisable();
}

}  // namespace engine
