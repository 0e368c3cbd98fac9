/*
 * Moves an object along a WaypointPath by a distance of speed times frame time. Each update()
 * calls advance(), which spends that distance from waypoint to waypoint and asks advanceTarget()
 * for the next one according to the loop mode. Positions are handled in world space and written
 * back as local ones through a cached parent frame. Choosing a path resets the progress but does
 * not start the motion; that is left to startMove(), resume() or start().
 */
#include "engine/kits/path_follower/path_follower.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"

namespace engine {

namespace {
// Closer than this a waypoint counts as reached.
constexpr float kReached = 1e-5f;
}  // namespace

// Leaves moving_ and paused_ alone, so a follower under way carries on along the new route. A
// startIndex of 5 on a route of 4 points wraps to 1.
void PathFollower::setPath(Ref<WaypointPath> route) {
    path = route;
    direction_ = 1;
    finished_ = false;
    lastLap_ = false;
    target_ = startIndex;
    WaypointPath* p = path.get();
    if (!p || p->count() == 0) return;
    target_ = startIndex % p->count();
    if (snapToStart) {
        transform().setPosition(p->point(target_));
        // The object already stands on its target, so it heads for the next one.
        advanceTarget(p->count());
    }
}

void PathFollower::startMove() {
    stopped_ = false;
    moving_ = true;
    paused_ = false;
    setPath(path);
}

// The object stays where it is. Setting stopped_ also keeps a later start() from playing the
// route.
void PathFollower::stop() {
    stopped_ = true;
    moving_ = false;
    paused_ = false;
    finished_ = false;
    lastLap_ = false;
    direction_ = 1;
    target_ = startIndex;
}

void PathFollower::pause() {
    paused_ = true;
}

// After a stop() the object travels to the start point from where it stands, whereas startMove()
// can snap it there.
void PathFollower::resume() {
    if (!moving_) {
        // After a stop the route begins again from its start.
        moving_ = true;
        stopped_ = false;
    }
    paused_ = false;
}

void PathFollower::advanceTarget(size_t count) {
    if (count < 2) {
        target_ = 0;
        if (loopMode == PathLoopMode::Once) finished_ = true;
        return;
    }
    const WaypointPath* route = path.get();
    const bool closedPath = route && route->closed;
    switch (loopMode) {
        case PathLoopMode::Loop:
            target_ = (target_ + 1) % count;
            break;
        case PathLoopMode::Once:
            // On a closed route of three points from index 0 the targets run 1, 2, 0, and reaching
            // 0 again finishes. The end is point 0 even when startIndex is another point.
            if (lastLap_) {
                finished_ = true;
            } else if (target_ + 1 < count) {
                ++target_;
            } else if (closedPath) {
                target_ = 0;  // a closed route ends back at its first point
                lastLap_ = true;
            } else {
                finished_ = true;
            }
            break;
        case PathLoopMode::PingPong:
            // The direction flips before the step, so three points run 0, 1, 2, 1, 0 without
            // repeating an end. With at least two points the index cannot drop below zero.
            if (direction_ > 0 && target_ + 1 >= count) direction_ = -1;
            if (direction_ < 0 && target_ == 0) direction_ = 1;
            target_ = direction_ > 0 ? target_ + 1 : target_ - 1;
            break;
    }
}

const PathFollower::ParentFrame* PathFollower::parentFrame() const {
    const Object* parent = object().parent();
    if (!parent) return nullptr;
    const Transform& pt = parent->transform();
    const HandleId id = parent->id();
    // The cached matrices hold only for the same parent and while nothing in its chain has changed
    // since the stamp. This spares an inverse on each of the several conversions in a frame.
    if (framed_ && frame_.parent == id && pt.lastChangeInChain() <= frame_.stamp) return &frame_;
    // The same sums as the transform's own world accessors, so the results are the same to the bit.
    frame_.parent = id;
    frame_.stamp = Transform::poseChanges();
    frame_.toWorld = pt.localToWorld();
    frame_.toLocal = glm::inverse(frame_.toWorld);
    frame_.rotation = pt.rotation();
    framed_ = true;
    return &frame_;
}

Vec3 PathFollower::worldPosition() const {
    const ParentFrame* f = parentFrame();
    const Vec3 local = transform().localPosition();
    return f ? Vec3(f->toWorld * Vec4(local, 1.f)) : local;
}

Quat PathFollower::worldRotation() const {
    const ParentFrame* f = parentFrame();
    const Quat local = transform().localRotation();
    return f ? glm::normalize(f->rotation * local) : local;
}

void PathFollower::setWorldPosition(Vec3 world) {
    const ParentFrame* f = parentFrame();
    transform().setLocalPosition(f ? Vec3(f->toLocal * Vec4(world, 1.f)) : world);
}

void PathFollower::setWorldRotation(Quat world) {
    const ParentFrame* f = parentFrame();
    // The local setter normalises, as the world setter does after taking the parent out.
    transform().setLocalRotation(f ? glm::inverse(f->rotation) * world : world);
}

void PathFollower::face(Vec3 direction, float dt) {
    const Quat want = lookRotation(direction, vec3::up);
    // A turnSpeed of 180 allows 3 degrees in 1/60 s; zero or less turns at once.
    if (turnSpeed > 0.f)
        setWorldRotation(rotateTowards(worldRotation(), want, turnSpeed * dt));
    else
        setWorldRotation(want);
}

void PathFollower::advance(float dt) {
    if (!moving_ || paused_ || finished_) return;
    WaypointPath* p = path.get();
    if (!p) return;
    const size_t n = p->count();
    if (n == 0) return;
    // The route may have fewer points now than when the target was chosen, and stop() stores
    // startIndex unwrapped.
    if (target_ >= n) target_ %= n;

    float remaining = moveSpeed * dt;
    // Written as a negation so that a NaN distance returns here too, as zero and negative ones do.
    if (!(remaining > 0.f)) return;
    Vec3 pos = worldPosition();
    Vec3 heading(0.f);
    // Bounded walk: a frame crosses at most one lap of waypoints (coincident points cannot stall it).
    for (size_t step = 0; step <= n && remaining > 0.f && !finished_; ++step) {
        const Vec3 goal = p->point(target_, goal_);
        const Vec3 d = goal - pos;
        const float dist = glm::length(d);
        // With 5 left, a waypoint 2 away and the next 4 beyond it, the first pass uses 2 and the
        // second moves 3, ending 1 short.
        if (dist > remaining) {
            heading = d / dist;
            pos += heading * remaining;
            remaining = 0.f;
            break;
        }
        // A waypoint at almost no distance gives no usable direction, so the heading of the
        // previous stretch stands.
        if (dist > kReached) heading = d / dist;
        pos = goal;
        remaining -= dist;
        advanceTarget(n);
    }
    setWorldPosition(pos);
    if (orientToPath && glm::dot(heading, heading) > 0.f) face(heading, dt);
}

void PathFollower::start() {
    // A follower already set moving by startMove() is not sent back to its start point here.
    if (playOnStart && !moving_ && !stopped_) {
        moving_ = true;
        if (WaypointPath* p = path.get(); p && snapToStart) setPath(path);
    }
}

void PathFollower::update() {
    advance(Time::deltaTime());
}

void registerPathFollowerOperations() {
    constexpr OperationRow<PathFollower> kPathFollower[] = {
        {"startMove", &PathFollower::startMove},
        {"stop", &PathFollower::stop},
        {"pause", &PathFollower::pause},
        {"resume", &PathFollower::resume},
    };
    OperationRegistry::add("PathFollower", kPathFollower);
}

}  // namespace engine
