#include "engine/kits/path_follower/path_follower.h"

#include "engine/core/engine.h"
#include "engine/core/operation_registry.h"

namespace engine {

namespace {
// Closer than this a waypoint counts as reached.
constexpr float kReached = 1e-5f;
}  // namespace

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
        advanceTarget(p->count());
    }
}

void PathFollower::startMove() {
    stopped_ = false;
    moving_ = true;
    paused_ = false;
    setPath(path);
}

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
            if (direction_ > 0 && target_ + 1 >= count) direction_ = -1;
            if (direction_ < 0 && target_ == 0) direction_ = 1;
            target_ = direction_ > 0 ? target_ + 1 : target_ - 1;
            break;
    }
}

void PathFollower::face(Vec3 direction, float dt) {
    const Quat want = lookRotation(direction, vec3::up);
    if (turnSpeed > 0.f)
        transform().setRotation(rotateTowards(transform().rotation(), want, turnSpeed * dt));
    else
        transform().setRotation(want);
}

void PathFollower::advance(float dt) {
    if (!moving_ || paused_ || finished_) return;
    WaypointPath* p = path.get();
    if (!p) return;
    const size_t n = p->count();
    if (n == 0) return;
    if (target_ >= n) target_ %= n;

    float remaining = moveSpeed * dt;
    if (!(remaining > 0.f)) return;
    Vec3 pos = transform().position();
    Vec3 heading(0.f);
    // Bounded walk: a frame crosses at most one lap of waypoints (coincident points cannot stall it).
    for (size_t step = 0; step <= n && remaining > 0.f && !finished_; ++step) {
        const Vec3 goal = p->point(target_);
        const Vec3 d = goal - pos;
        const float dist = glm::length(d);
        if (dist > remaining) {
            heading = d / dist;
            pos += heading * remaining;
            remaining = 0.f;
            break;
        }
        if (dist > kReached) heading = d / dist;
        pos = goal;
        remaining -= dist;
        advanceTarget(n);
    }
    transform().setPosition(pos);
    if (orientToPath && glm::dot(heading, heading) > 0.f) face(heading, dt);
}

void PathFollower::start() {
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
