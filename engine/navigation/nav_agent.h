// NavAgent: moves its object over the navigation mesh to a destination, steering along the path,
// avoiding other agents and turning to face its direction of travel.
//
// Settings are plain fields that may be changed at any time (a chasing enemy sets `speed` every
// frame); the NavMeshSystem picks them up on its next step. Disabling the component stops the agent
// where it is; destroying it (or its object) at any time is safe.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace engine {

class NavMeshSystem;

class NavAgent : public Component {
  public:
    float speed = 3.5f;            // top speed, m/s
    float angularSpeed = 120.f;    // turning rate when facing the direction of travel, degrees/s
    float acceleration = 8.f;      // m/s^2, speeding up and braking
    float stoppingDistance = 0.f;  // the agent brakes to a halt this close to its destination
    float baseOffset = 0.f;        // the object's height above the mesh surface
    float radius = 0.5f;           // keeps this far from other agents
    float height = 2.f;
    bool updateRotation = true;  // turn the object to face where it goes
    bool isStopped = false;      // halts (braking) without forgetting the path

    // Heads for `target` (snapped to the mesh on the next step). Setting the same point again
    // every frame is cheap and does not restart the path. False while the agent is not enabled
    // (the point is kept and walked to once it is).
    bool setDestination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // Forgets the destination and brakes.
    void resetPath();
    // Moves the agent to `position` at once (snapped to the mesh), keeping no velocity.
    void warp(Vec3 position);

    // A path to the current destination is known (it stays known after arrival until reset).
    bool hasPath() const;
    // A destination was set and its path is still being searched for.
    bool pathPending() const;
    // The goal cannot be reached; the agent walks to the closest reachable point instead.
    bool pathPartial() const;
    // Distance left along the path; infinity while no path is known. Long paths beyond the next
    // few corners are measured straight from the last known corner.
    float remainingDistance() const;
    // The agent stands on the mesh and is being moved.
    bool isOnNavMesh() const;
    Vec3 velocity() const { return velocity_; }

    // Registers resetPath for play scripts and bindings.
    static void registerOperations();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class NavMeshSystem;

    // The parent's world frame, kept while nothing above the agent moved, so each step places the
    // agent without walking the parent chain (the same sums as the transform's world setters).
    struct ParentFrame {
        HandleId parent;
        uint64_t stamp = 0;
        Mat4 toLocal{1.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    const ParentFrame* parentFrame();
    void setWorldPosition(Vec3 world);
    Quat worldRotation();
    void setWorldRotation(Quat world);
    // Where the crowd put the agent this step: stands it there, keeps its velocity and turns it
    // towards where it goes.
    void follow(Vec3 onMesh, Vec3 velocity, float step);
    ParentFrame frame_;
    bool framed_ = false;

    Vec3 destination_{0.f};
    Vec3 velocity_{0.f};
    bool hasDestination_ = false;
    bool destinationDirty_ = false;
    bool warpPending_ = false;
    Vec3 warpTo_{0.f};
    bool registered_ = false;
    int crowdIndex_ = -1;
    // The parameters last handed to the crowd, to push changes only.
    float sentSpeed_ = -1.f, sentAcceleration_ = -1.f, sentRadius_ = -1.f, sentHeight_ = -1.f;
    // What the crowd reported on the last step.
    struct State {
        bool requested = false;  // a target was handed to the crowd
        bool pending = false;
        bool hasPath = false;
        bool partial = false;
        bool failed = false;
        bool onMesh = false;
        bool braking = false;  // within the stopping distance
        float remaining = std::numeric_limits<float>::infinity();
    };
    State state_;
};

}  // namespace engine
