#include "engine/navigation/nav_mesh_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_agent.h"

namespace engine {

namespace {

// How far from the mesh an agent or a destination may be and still be put on it.
const Vec3 kPlaceExtents(2.f, 4.f, 2.f);
const Vec3 kWideExtents(8.f, 30.f, 8.f);

// Avoidance tuned for many cheap agents rather than the finest sampling.
dtObstacleAvoidanceParams avoidanceParams() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    return p;
}

// A path is checked for a straighter line of sight on one step in this many, agents taking turns
// by their place in the crowd: the shortcut it finds comes a few steps later, for a fraction of the
// ray casts.
constexpr uint32_t kVisibilityEvery = 4;

Vec3 v3(const float* f) {
    return Vec3(f[0], f[1], f[2]);
}

}  // namespace

void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

void NavMeshSystem::rebuildCrowd(int capacity) {
    // Everyone currently moved (or waiting) goes back on the new crowd where they stand.
    std::vector<Ref<NavAgent>> agents = takeAgents();
    crowd_.reset();
    capacity_ = capacity;
    if (mesh_) {
        crowd_.reset(dtAllocCrowd());
        if (!crowd_->init(capacity, settings_.maxAgentRadius, mesh_->detourMesh())) {
            Log::error("navmesh: could not set up agents for ", capacity, " walkers");
            crowd_.reset();
        } else {
            dtObstacleAvoidanceParams p = avoidanceParams();
            crowd_->setObstacleAvoidanceParams(0, &p);
            slots_.assign(static_cast<size_t>(capacity), Ref<NavAgent>());
        }
    }
    readdAgents(agents);
}

bool NavMeshSystem::addToCrowd(NavAgent& agent) {
    if (!crowd_ || !mesh_) return false;
    Vec3 onMesh;
    if (!placement(agent, onMesh)) return false;
    dtCrowdAgentParams p{};
    p.radius = std::clamp(agent.radius, 0.05f, settings_.maxAgentRadius);
    p.height = std::max(0.1f, agent.height);
    p.maxAcceleration = std::max(0.f, agent.acceleration);
    p.maxSpeed = agent.isStopped ? 0.f : std::max(0.f, agent.speed);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (settings_.avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    int idx = crowd_->addAgent(&onMesh.x, &p);
    if (idx < 0) return refuseFull(agent);
    return seat(agent, idx, onMesh, p.maxSpeed);
}

void NavMeshSystem::resetTarget(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
}

void NavMeshSystem::freePlace(int index) {
    if (crowd_) crowd_->removeAgent(index);
}

void NavMeshSystem::syncAgent(NavAgent& a, int idx) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    const dtNavMeshQuery* query = mesh_->detourQuery();
    const dtQueryFilter* filter = &mesh_->detourFilter();

    if (a.warpPending_) {
        a.warpPending_ = false;
        float nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(&a.warpTo_.x, &kPlaceExtents.x, filter, &ref, nearest);
        if (ref) {
            ag->corridor.reset(ref, nearest);
            ag->boundary.reset();
            ag->partial = false;
            ag->topologyOptTime = 0.f;
            ag->targetReplanTime = 0.f;
            ag->nneis = 0;
            ag->ncorners = 0;
            dtVcopy(ag->npos, nearest);
            dtVset(ag->dvel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
            dtVset(ag->vel, 0, 0, 0);
            ag->state = DT_CROWDAGENT_STATE_WALKING;
            if (a.hasDestination_) a.destinationDirty_ = true;
        }
    }

    const bool braking = a.isStopped || a.state_.braking;
    const float maxSpeed = braking ? 0.f : std::max(0.f, a.speed);
    if (maxSpeed != a.sentSpeed_ || a.acceleration != a.sentAcceleration_ || a.radius != a.sentRadius_ ||
        a.height != a.sentHeight_) {
        dtCrowdAgentParams p = ag->params;
        p.maxSpeed = maxSpeed;
        p.maxAcceleration = std::max(0.f, a.acceleration);
        p.radius = std::clamp(a.radius, 0.05f, settings_.maxAgentRadius);
        p.height = std::max(0.1f, a.height);
        p.collisionQueryRange = p.radius * 12.f;
        p.pathOptimizationRange = p.radius * 30.f;
        crowd_->updateAgentParameters(idx, &p);
        a.sentSpeed_ = maxSpeed;
        a.sentAcceleration_ = a.acceleration;
        a.sentRadius_ = a.radius;
        a.sentHeight_ = a.height;
    }

    // Per-step flags: the line-of-sight shortcut on this agent's turn only, and velocity sampling only
    // for an agent that had someone near it on the last step (alone, its corridor already keeps it
    // clear of walls, and the sampling would only hand back the velocity it asked for).
    if (settings_.avoidance) {
        unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
        if ((stepCount_ + static_cast<uint32_t>(idx)) % kVisibilityEvery == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
        if (ag->nneis > 0) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        ag->params.updateFlags = flags;
    } else {
        unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
        if ((stepCount_ + static_cast<uint32_t>(idx)) % kVisibilityEvery == 0) flags |= DT_CROWD_OPTIMIZE_VIS;
        ag->params.updateFlags = flags;
    }

    if (a.destinationDirty_) {
        a.destinationDirty_ = false;
        float nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(&a.destination_.x, &kPlaceExtents.x, filter, &ref, nearest);
        if (!ref) query->findNearestPoly(&a.destination_.x, &kWideExtents.x, filter, &ref, nearest);
        if (ref) {
            crowd_->requestMoveTarget(idx, ref, nearest);
            a.state_.requested = true;
        } else {
            crowd_->resetMoveTarget(idx);
            a.state_ = NavAgent::State{};
            a.state_.failed = true;
        }
    }
}

void NavMeshSystem::applyAgent(NavAgent& a, int idx, float step) {
    const dtCrowdAgent* ag = crowd_->getAgent(idx);
    NavAgent::State& st = a.state_;
    st.onMesh = ag->state == DT_CROWDAGENT_STATE_WALKING;
    st.pending = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                 ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                 ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    st.hasPath = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
    st.partial = st.hasPath && ag->partial;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) st.failed = true;
    if (st.hasPath || st.pending) st.failed = false;

    Vec3 pos = v3(ag->npos);
    if (st.hasPath) {
        // Along the known corners, then straight on to the end of the corridor.
        float d = 0.f;
        Vec3 prev = pos;
        bool reachedEnd = false;
        for (int i = 0; i < ag->ncorners; ++i) {
            Vec3 c = v3(&ag->cornerVerts[i * 3]);
            d += glm::length(c - prev);
            prev = c;
            if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
        }
        if (!reachedEnd) d += glm::length(v3(ag->corridor.getTarget()) - prev);
        st.remaining = d;
    } else {
        st.remaining = std::numeric_limits<float>::infinity();
    }
    st.braking = st.hasPath && a.stoppingDistance > 0.f && st.remaining <= a.stoppingDistance;

    a.follow(pos, v3(ag->vel), step);
}

void NavMeshSystem::physicsStep(float step) {
    if (!crowd_ || step <= 0.f) return;
    placeWaitingAgents();
    if (!crowd_) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].id()) continue;
        NavAgent* a = slots_[i].get();
        if (!a) {
            // Gone without saying goodbye: free its place.
            crowd_->removeAgent(static_cast<int>(i));
            slots_[i].reset();
            continue;
        }
        syncAgent(*a, static_cast<int>(i));
    }
    crowd_->update(step, nullptr);
    ++stepCount_;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (NavAgent* a = slots_[i].get()) applyAgent(*a, static_cast<int>(i), step);
}

}  // namespace engine
