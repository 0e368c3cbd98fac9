// RecastDetourCrowd: NavCrowd on Recast/Detour's crowd. Avoidance is tuned for many cheap agents
// rather than the finest sampling; the line-of-sight shortcut is taken in turns, and velocity
// sampling only for a place that had someone near it.
#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cstdint>

#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh_backend.h"

namespace engine {

namespace {

// How far from the mesh a place or a target may be and still be put on it.
const Vec3 kPlaceExtents(2.f, 4.f, 2.f);
const Vec3 kWideExtents(8.f, 30.f, 8.f);

// A path is checked for a straighter line of sight on one step in this many, places taking turns
// by their number: the shortcut it finds comes a few steps later, for a fraction of the ray casts.
constexpr uint32_t kVisibilityEvery = 4;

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

Vec3 v3(const float* f) {
    return Vec3(f[0], f[1], f[2]);
}

// `p` with the place's movement limits, and the search ranges that go with its radius.
dtCrowdAgentParams withLimits(dtCrowdAgentParams p, const NavCrowdAgentParams& limits) {
    p.radius = limits.radius;
    p.height = limits.height;
    p.maxAcceleration = limits.maxAcceleration;
    p.maxSpeed = limits.maxSpeed;
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    return p;
}

class RecastDetourCrowd final : public NavCrowd {
  public:
    RecastDetourCrowd(const dtNavMeshQuery& query, const dtQueryFilter& filter, bool avoidance)
        : crowd_(dtAllocCrowd()), query_(query), filter_(filter), avoidance_(avoidance) {}
    ~RecastDetourCrowd() override { dtFreeCrowd(crowd_); }
    RecastDetourCrowd(const RecastDetourCrowd&) = delete;
    RecastDetourCrowd& operator=(const RecastDetourCrowd&) = delete;

    bool init(int capacity, float maxAgentRadius, dtNavMesh* mesh) {
        if (!crowd_ || !crowd_->init(capacity, maxAgentRadius, mesh)) return false;
        dtObstacleAvoidanceParams p = avoidanceParams();
        crowd_->setObstacleAvoidanceParams(0, &p);
        return true;
    }

    int add(Vec3 onMesh, const NavCrowdAgentParams& limits) override {
        dtCrowdAgentParams p = withLimits(dtCrowdAgentParams{}, limits);
        p.separationWeight = 2.f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (avoidance_) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        return crowd_->addAgent(&onMesh.x, &p);
    }

    void remove(int place) override { crowd_->removeAgent(place); }

    void setParams(int place, const NavCrowdAgentParams& limits) override {
        dtCrowdAgentParams p = withLimits(crowd_->getAgent(place)->params, limits);
        crowd_->updateAgentParameters(place, &p);
    }

    bool warp(int place, Vec3 position) override {
        float nearest[3];
        dtPolyRef ref = 0;
        query_.findNearestPoly(&position.x, &kPlaceExtents.x, &filter_, &ref, nearest);
        if (!ref) return false;
        dtCrowdAgent* ag = crowd_->getEditableAgent(place);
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
        return true;
    }

    bool requestTarget(int place, Vec3 target) override {
        float nearest[3];
        dtPolyRef ref = 0;
        query_.findNearestPoly(&target.x, &kPlaceExtents.x, &filter_, &ref, nearest);
        if (!ref) query_.findNearestPoly(&target.x, &kWideExtents.x, &filter_, &ref, nearest);
        if (!ref) {
            crowd_->resetMoveTarget(place);
            return false;
        }
        crowd_->requestMoveTarget(place, ref, nearest);
        return true;
    }

    void resetTarget(int place) override { crowd_->resetMoveTarget(place); }

    void update(float seconds) override {
        // This step's flags: the line-of-sight shortcut on this place's turn only, and velocity
        // sampling only for a place that had someone near it on the last step (alone, its corridor
        // already keeps it clear of walls, and the sampling would only hand back the velocity it
        // asked for).
        const int count = crowd_->getAgentCount();
        for (int i = 0; i < count; ++i) {
            dtCrowdAgent* ag = crowd_->getEditableAgent(i);
            if (!ag->active) continue;
            unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
            if ((stepCount_ + static_cast<uint32_t>(i)) % kVisibilityEvery == 0)
                flags |= DT_CROWD_OPTIMIZE_VIS;
            if (avoidance_) {
                flags |= DT_CROWD_SEPARATION;
                if (ag->nneis > 0) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            }
            ag->params.updateFlags = flags;
        }
        crowd_->update(seconds, nullptr);
        ++stepCount_;
    }

    void report(int place, NavCrowdAgentReport& out) const override {
        const dtCrowdAgent* ag = crowd_->getAgent(place);
        out.position = v3(ag->npos);
        out.velocity = v3(ag->vel);
        out.walking = ag->state == DT_CROWDAGENT_STATE_WALKING;
        out.pending = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                      ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                      ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
        out.hasPath = ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0;
        out.partial = out.hasPath && ag->partial;
        out.targetFailed = ag->targetState == DT_CROWDAGENT_TARGET_FAILED;
        out.remaining = std::numeric_limits<float>::infinity();
        if (!out.hasPath) return;
        // Along the known corners, then straight on to the end of the corridor.
        float d = 0.f;
        Vec3 prev = out.position;
        bool reachedEnd = false;
        for (int i = 0; i < ag->ncorners; ++i) {
            Vec3 c = v3(&ag->cornerVerts[i * 3]);
            d += glm::length(c - prev);
            prev = c;
            if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachedEnd = true;
        }
        if (!reachedEnd) d += glm::length(v3(ag->corridor.getTarget()) - prev);
        out.remaining = d;
    }

  private:
    dtCrowd* crowd_;
    const dtNavMeshQuery& query_;
    const dtQueryFilter& filter_;
    bool avoidance_;
    uint32_t stepCount_ = 0;  // steps taken; picks whose path is straightened this step
};

}  // namespace

std::unique_ptr<NavCrowd> NavCrowd::create(const NavMesh& mesh, int capacity, float maxAgentRadius,
                                           bool avoidance) {
    const NavMesh::Backend& b = *mesh.backend_;
    auto crowd = std::make_unique<RecastDetourCrowd>(*b.query, b.filter, avoidance);
    if (!crowd->init(capacity, maxAgentRadius, b.mesh)) return nullptr;
    return crowd;
}

}  // namespace engine
