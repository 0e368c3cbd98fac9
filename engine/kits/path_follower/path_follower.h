// PathFollower: moves its object along a WaypointPath at a speed, facing the way it travels.
//
// It heads for one waypoint after another, wrapping from the last to the first (a closed path, and
// an open one in Loop mode), turning back at the ends (PingPong) or halting at the last one (Once).
// Movement happens in update() on scaled frame time and is allocation-free. The follower starts
// moving when it starts if `playOnStart` is set; from its current position it makes for
// `startIndex` (or, with `snapToStart`, it is placed there first).
//
// Operations: stop (halt and go back to the start of the route, so the next resume sets off for the
// first waypoint again), pause / resume (halt and carry on where it was), changeSpeed (absolute),
// speed. Disabling the component halts it as pause does; a path assigned at run time (setPath)
// takes effect at once. A path whose object is destroyed leaves the follower standing.
#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/kits/path_follower/waypoint_path.h"

namespace engine {

enum class PathLoopMode { Loop, PingPong, Once };

class PathFollower : public Component {
  public:
    Ref<WaypointPath> path;
    float moveSpeed = 5.f;  // units per second
    PathLoopMode loopMode = PathLoopMode::Loop;
    bool orientToPath = true;
    // Degrees per second the heading turns towards the travel direction; 0 faces it at once.
    float turnSpeed = 0.f;
    bool playOnStart = true;
    bool snapToStart = false;
    size_t startIndex = 0;

    // Assigns a route; the follower makes for `startIndex` of it (snapping there with
    // `snapToStart`). Moving state (running or not) is kept.
    void setPath(Ref<WaypointPath> route);
    WaypointPath* currentPath() const { return path.get(); }

    // --- Operations. ---
    // Sets off along the route from its start.
    void startMove();
    void stop();
    void pause();
    void resume();
    void changeSpeed(float speed) { moveSpeed = speed; }
    float speed() const { return moveSpeed; }

    bool isMoving() const { return moving_ && !paused_; }
    bool isPaused() const { return paused_; }
    // The waypoint the follower is heading for.
    size_t targetIndex() const { return target_; }
    // Finished a Once route.
    bool finished() const { return finished_; }

    // Moves by `dt` seconds of frame time; update() calls this with Time::deltaTime().
    void advance(float dt);

    // The object's world pose, exactly as its transform gives it, through a copy of its parent's
    // world frame kept while nothing above the object moved: a creature riding the follower reads
    // and sets its world pose every frame without walking the parent chain each time.
    Vec3 worldPosition() const;
    Quat worldRotation() const;
    void setWorldPosition(Vec3 world);
    void setWorldRotation(Quat world);

    void start() override;
    void update() override;

  private:
    struct ParentFrame {
        HandleId parent;  // none: the object is at the root and its local pose is its world pose
        uint64_t stamp = 0;
        Mat4 toWorld{1.f};
        Mat4 toLocal{1.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    // The parent's frame, read again once the parent (or a parent of it) moved or is another one.
    const ParentFrame* parentFrame() const;

    void advanceTarget(size_t count);
    void face(Vec3 direction, float dt);

    mutable ParentFrame frame_;
    mutable bool framed_ = false;
    WaypointPath::PointCache goal_;

    size_t target_ = 0;
    int direction_ = 1;  // +1 forwards, -1 backwards (PingPong)
    bool moving_ = false;
    bool paused_ = false;
    bool finished_ = false;
    bool stopped_ = false;  // stopped by a call, so starting does not set off by itself
    bool lastLap_ = false;  // a Once run of a closed route is heading back to its first point
};

void registerPathFollowerOperations();

}  // namespace engine
