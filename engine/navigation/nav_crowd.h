// NavCrowd: the navigation backend's side of moving agents, in our own terms. A crowd has numbered
// places on one NavMesh; each place has a position on the mesh, movement limits and a move target,
// and every step the backend searches paths, steers and keeps the places apart. NavMeshSystem keeps
// the game's side (which NavAgent holds which place, its transform and settings) and talks to the
// backend only through this interface.
//
// Recast/Detour's crowd is the backend, on the desktop and in the browser (recast_detour_crowd.cpp).
#pragma once

#include <limits>
#include <memory>

#include "engine/math/math.h"

namespace engine {

class NavMesh;

// How one place moves; the caller keeps the values in range (radius up to the crowd's largest).
struct NavCrowdAgentParams {
    float radius = 0.5f;
    float height = 2.f;
    float maxAcceleration = 8.f;
    float maxSpeed = 3.5f;
};

// What the crowd says about one place after a step.
struct NavCrowdAgentReport {
    Vec3 position{0.f};  // on the mesh
    Vec3 velocity{0.f};
    bool walking = false;       // it stands on the mesh and is moved
    bool pending = false;       // its target's path is still being searched for
    bool hasPath = false;       // a path to its target is known
    bool partial = false;       // that path ends at the closest reachable point, short of the target
    bool targetFailed = false;  // the search for its target's path failed
    float remaining = std::numeric_limits<float>::infinity();  // along the path; infinity without one
};

class NavCrowd {
  public:
    virtual ~NavCrowd() = default;

    // A crowd of `capacity` places on `mesh`, which must outlive it, for agents up to
    // `maxAgentRadius`; with `avoidance` the places steer around each other. Null when the backend
    // cannot set one up.
    static std::unique_ptr<NavCrowd> create(const NavMesh& mesh, int capacity, float maxAgentRadius,
                                            bool avoidance);

    // Takes a free place standing at `onMesh` (a point on the mesh); -1 when every place is taken.
    virtual int add(Vec3 onMesh, const NavCrowdAgentParams& params) = 0;
    virtual void remove(int place) = 0;
    virtual void setParams(int place, const NavCrowdAgentParams& params) = 0;
    // Moves the place at once to the mesh point nearest `position`, still and with no path; false
    // (and nothing changes) when no mesh is near.
    virtual bool warp(int place, Vec3 position) = 0;
    // Heads for the mesh point nearest `target` (looked for further afield when none is close);
    // false, with the old target dropped, when the mesh has none.
    virtual bool requestTarget(int place, Vec3 target) = 0;
    // Drops the move target; the place brakes where it is.
    virtual void resetTarget(int place) = 0;

    // One step of `seconds` for every place.
    virtual void update(float seconds) = 0;
    virtual void report(int place, NavCrowdAgentReport& out) const = 0;
};

}  // namespace engine
