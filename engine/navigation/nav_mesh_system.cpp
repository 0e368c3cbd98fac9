/*
 * Keeps agents standing on a navigation mesh and moves them through a crowd simulation on each
 * physics step. A registered agent sits either in a crowd place, where slots_ maps the crowd's
 * index back to it, or in waiting_ when there is no crowd, no walkable point near it or no free
 * place. A step retries the waiting agents, sends changed limits and destinations to the crowd,
 * advances it once and copies the results back. Replacing the mesh or raising the capacity makes a
 * new crowd, which voids the old indices, so the agents are taken out and added again.
 */
#include "engine/navigation/nav_mesh_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_crowd.h"

namespace engine {

namespace {

// The crowd's movement limits for an agent moving at up to `maxSpeed`, in the ranges it allows.
NavCrowdAgentParams limitsOf(const NavAgent& a, float maxSpeed, float maxRadius) {
    NavCrowdAgentParams p;
    // With maxRadius 2, a radius of 3 becomes 2 and a radius of 0 becomes 0.05.
    p.radius = std::clamp(a.radius, 0.05f, maxRadius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.f, a.acceleration);
    p.maxSpeed = maxSpeed;
    return p;
}

}  // namespace

NavMeshSystem::NavMeshSystem() : NavMeshSystem(Settings{}) {}

NavMeshSystem::NavMeshSystem(Settings settings) : settings_(settings) {
    settings_.maxAgents = std::max(1, settings_.maxAgents);
    // The floor matches the lower bound in limitsOf, because std::clamp needs its upper bound to
    // be no smaller than its lower one.
    settings_.maxAgentRadius = std::max(0.05f, settings_.maxAgentRadius);
}

NavMeshSystem::~NavMeshSystem() {
    for (auto* list : {&slots_, &waiting_})
        for (Ref<NavAgent>& r : *list)
            if (NavAgent* a = r.get()) {
                // Agents may outlive the system; with the flag cleared, a later unregisterAgent
                // returns at once.
                a->registered_ = false;
                a->crowdIndex_ = -1;
            }
    if (Engine* e = Engine::current()) e->removeSystem(this);
}

NavMeshSystem* NavMeshSystem::current() {
    Engine* e = Engine::current();
    return e ? e->system<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::setMesh(std::unique_ptr<NavMesh> mesh) {
    crowd_.reset();  // it stands on the old mesh
    mesh_ = std::move(mesh);
    meshKey_ = 0;
    // Capacity never shrinks here: after reserveAgents(200) a new mesh still gets 200 places,
    // while reserveAgents(50) before the first mesh still ends at the default 128.
    rebuildCrowd(std::max(capacity_, settings_.maxAgents));
}

bool NavMeshSystem::buildMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                              const std::filesystem::path& cacheDir, NavBuildReport* report,
                              std::string_view name) {
    const uint64_t key = NavMesh::cacheKey(geometry, settings);
    if (mesh_ && meshKey_ == key) {
        if (report) {
            *report = NavBuildReport{};
            report->fromCache = true;
            report->tiles = mesh_->tileCount();
            report->polygons = mesh_->polygonCount();
        }
        return true;
    }
    auto mesh = NavMesh::build(geometry, settings, cacheDir.empty() ? cacheFolder_ : cacheDir, report, name);
    // A failed build returns before anything is replaced, so the previous mesh, its key and the
    // crowd stay in use.
    if (!mesh) return false;
    setMesh(std::move(mesh));
    // Must follow setMesh, which zeroes the key; otherwise the next call with the same inputs
    // would build again.
    meshKey_ = key;
    return true;
}

void NavMeshSystem::reserveAgents(int count) {
    settings_.maxAgents = std::max(settings_.maxAgents, count);
    // Clearing the flag lets the warning appear once more if the crowd fills up again.
    toldFull_ = false;
    if (count <= capacity_) return;
    rebuildCrowd(count);
    Log::info("navmesh: room for ", capacity_, " agents");
}

bool NavMeshSystem::nearestPoint(Vec3 point, Vec3& out, Vec3 searchExtents) const {
    return mesh_ && mesh_->nearestPoint(point, out, searchExtents);
}

NavPathStatus NavMeshSystem::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    if (!mesh_) {
        corners.clear();
        return NavPathStatus::Failed;
    }
    return mesh_->findPath(from, to, corners);
}

void NavMeshSystem::registerAgent(NavAgent& agent) {
    if (agent.registered_) return;
    agent.registered_ = true;
    // Counts waiting agents as well as those with a place in the crowd.
    ++liveAgents_;
    if (!addToCrowd(agent)) waiting_.push_back(Ref<NavAgent>(&agent));
}

void NavMeshSystem::unregisterAgent(NavAgent& agent) {
    if (!agent.registered_) return;
    agent.registered_ = false;
    --liveAgents_;
    int idx = agent.crowdIndex_;
    agent.crowdIndex_ = -1;
    agent.velocity_ = Vec3(0.f);
    agent.state_ = NavAgent::State{};
    // The slot must still hold this very agent before its place is freed, so an outdated index
    // cannot evict another one. Otherwise the agent is looked for in the waiting list.
    if (idx >= 0 && idx < static_cast<int>(slots_.size()) &&
        slots_[static_cast<size_t>(idx)].get() == &agent) {
        if (crowd_) crowd_->remove(idx);
        slots_[static_cast<size_t>(idx)].reset();
        return;
    }
    auto it = std::find(waiting_.begin(), waiting_.end(), Ref<NavAgent>(&agent));
    if (it != waiting_.end()) waiting_.erase(it);
}

// The crowd is full. Growing now would rebuild it mid-play (every agent re-added, their paths asked
// for again); the agent waits for a place instead, and the log says once how to avoid it.
bool NavMeshSystem::refuseFull(NavAgent& agent) {
    if (!toldFull_)
        Log::warning("navmesh: the crowd is full with ", capacity_, " agents; ", agent.object().path(),
                     " and any further agent wait until a place frees (reserve more with "
                     "NavMeshSystem::reserveAgents when the scene loads)");
    toldFull_ = true;
    return false;
}

// The agent takes place `idx` of the crowd at `onMesh`, moving at `speed`.
bool NavMeshSystem::seat(NavAgent& agent, int idx, Vec3 onMesh, float speed) {
    slots_[static_cast<size_t>(idx)] = Ref<NavAgent>(&agent);
    agent.crowdIndex_ = idx;
    agent.sentSpeed_ = speed;
    // The agent's raw values are kept, not the clamped ones, because syncAgent compares raw with
    // raw. Storing a radius of 3 as its clamped 2 would look like a change on every step.
    agent.sentAcceleration_ = agent.acceleration;
    agent.sentRadius_ = agent.radius;
    agent.sentHeight_ = agent.height;
    agent.velocity_ = Vec3(0.f);
    agent.state_.onMesh = true;
    agent.transform().setPosition(onMesh + Vec3(0.f, agent.baseOffset, 0.f));
    return true;
}

// Agents that could not be placed before (spawned off the mesh, or before the mesh) try again.
void NavMeshSystem::placeWaitingAgents() {
    for (size_t i = 0; i < waiting_.size();) {
        NavAgent* a = waiting_[i].get();
        if (!a) {
            // The last entry fills the gap and i stays put, so the moved entry is examined next.
            waiting_[i] = waiting_.back();
            waiting_.pop_back();
            continue;
        }
        Ref<NavAgent> keep = waiting_[i];
        if (addToCrowd(*a)) {
            // Looked up again by handle, so the removal does not depend on the entry still being
            // at index i after addToCrowd.
            auto it = std::find(waiting_.begin(), waiting_.end(), keep);
            if (it != waiting_.end()) waiting_.erase(it);
            continue;
        }
        ++i;
    }
}

// Every agent of the crowd and of the waiting list, which are left empty (the crowd is rebuilt).
std::vector<Ref<NavAgent>> NavMeshSystem::takeAgents() {
    std::vector<Ref<NavAgent>> agents;
    // Seated agents go first and so get first claim on the new places. Empty refs are dropped
    // because readdAgents uses each pointer without a null check.
    for (Ref<NavAgent>& r : slots_)
        if (r) agents.push_back(r);
    for (Ref<NavAgent>& r : waiting_)
        if (r) agents.push_back(r);
    slots_.clear();
    waiting_.clear();
    return agents;
}

// Puts the agents of a rebuilt crowd back on it where they stand (or in the waiting list).
void NavMeshSystem::readdAgents(std::vector<Ref<NavAgent>>& agents) {
    for (Ref<NavAgent>& r : agents) {
        NavAgent* a = r.get();
        a->crowdIndex_ = -1;
        // No real limit is negative, so -1 makes syncAgent resend the limits. Marking the
        // destination dirty asks for the path again, since the new crowd knows no targets.
        a->sentSpeed_ = -1.f;
        if (a->hasDestination_) a->destinationDirty_ = true;
        if (!addToCrowd(*a)) waiting_.push_back(r);
    }
}

// Where an agent joining the crowd goes: the nearest walkable point to where it stands, or to where
// a warp sent it (the warp is used up).
bool NavMeshSystem::placement(NavAgent& agent, Vec3& onMesh) {
    // The base offset is taken off to search from the agent's foot point; seat adds it back.
    Vec3 pos = agent.transform().position() - Vec3(0.f, agent.baseOffset, 0.f);
    if (agent.warpPending_) {
        pos = agent.warpTo_;
        agent.warpPending_ = false;
    }
    return nearestPoint(pos, onMesh);
}

void NavMeshSystem::rebuildCrowd(int capacity) {
    // Everyone currently moved (or waiting) goes back on the new crowd where they stand.
    std::vector<Ref<NavAgent>> agents = takeAgents();
    crowd_.reset();
    capacity_ = capacity;
    if (mesh_) {
        crowd_ = NavCrowd::create(*mesh_, capacity, settings_.maxAgentRadius, settings_.avoidance);
        if (!crowd_)
            Log::error("navmesh: could not set up agents for ", capacity, " walkers");
        else
            slots_.assign(static_cast<size_t>(capacity), Ref<NavAgent>());
    }
    readdAgents(agents);
}

bool NavMeshSystem::addToCrowd(NavAgent& agent) {
    if (!crowd_ || !mesh_) return false;
    Vec3 onMesh;
    if (!placement(agent, onMesh)) return false;
    // A stopped agent still takes a place, with a speed limit of 0.
    const float speed = agent.isStopped ? 0.f : std::max(0.f, agent.speed);
    int idx = crowd_->add(onMesh, limitsOf(agent, speed, settings_.maxAgentRadius));
    if (idx < 0) return refuseFull(agent);
    return seat(agent, idx, onMesh, speed);
}

void NavMeshSystem::resetTarget(NavAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetTarget(agent.crowdIndex_);
}

void NavMeshSystem::syncAgent(NavAgent& a, int idx) {
    // The warp comes before the destination request below, so the new path is asked for after the
    // move.
    if (a.warpPending_) {
        a.warpPending_ = false;
        if (crowd_->warp(idx, a.warpTo_) && a.hasDestination_) a.destinationDirty_ = true;
    }

    // The braking flag was set by applyAgent on an earlier step, so reaching the stopping distance
    // cuts the speed limit one step later.
    const bool braking = a.isStopped || a.state_.braking;
    const float maxSpeed = braking ? 0.f : std::max(0.f, a.speed);
    if (maxSpeed != a.sentSpeed_ || a.acceleration != a.sentAcceleration_ || a.radius != a.sentRadius_ ||
        a.height != a.sentHeight_) {
        crowd_->setParams(idx, limitsOf(a, maxSpeed, settings_.maxAgentRadius));
        a.sentSpeed_ = maxSpeed;
        a.sentAcceleration_ = a.acceleration;
        a.sentRadius_ = a.radius;
        a.sentHeight_ = a.height;
    }

    if (a.destinationDirty_) {
        // Cleared whatever the outcome: a refused request is marked failed and not repeated until
        // the destination is marked dirty again.
        a.destinationDirty_ = false;
        if (crowd_->requestTarget(idx, a.destination_)) {
            a.state_.requested = true;
        } else {
            a.state_ = NavAgent::State{};
            a.state_.failed = true;
        }
    }
}

void NavMeshSystem::applyAgent(NavAgent& a, int idx, float step) {
    NavCrowdAgentReport r;
    crowd_->report(idx, r);
    NavAgent::State& st = a.state_;
    st.onMesh = r.walking;
    st.pending = r.pending;
    st.hasPath = r.hasPath;
    st.partial = r.partial;
    if (r.targetFailed) st.failed = true;
    // Failure persists across steps until a path exists or is pending, and this line wins over the
    // one above.
    if (st.hasPath || st.pending) st.failed = false;
    st.remaining = r.remaining;
    // With a stoppingDistance of 1.5 and 1.2 remaining the agent brakes; a stoppingDistance of 0
    // never triggers it.
    st.braking = st.hasPath && a.stoppingDistance > 0.f && st.remaining <= a.stoppingDistance;
    a.follow(r.position, r.velocity, step);
}

void NavMeshSystem::physicsStep(float step) {
    if (!crowd_ || step <= 0.f) return;
    // Runs first, so an agent seated now has its destination sent and is moved within this same
    // step.
    placeWaitingAgents();
    if (!crowd_) return;
    for (size_t i = 0; i < slots_.size(); ++i) {
        // An id of zero marks an empty place, whereas an id whose pointer is null belongs to an
        // agent that no longer exists.
        if (!slots_[i].id()) continue;
        NavAgent* a = slots_[i].get();
        if (!a) {
            // Gone without saying goodbye: free its place.
            crowd_->remove(static_cast<int>(i));
            slots_[i].reset();
            continue;
        }
        syncAgent(*a, static_cast<int>(i));
    }
    // All agents are synced before this single update, so the crowd advances everyone from the
    // same step's inputs.
    crowd_->update(step);
    for (size_t i = 0; i < slots_.size(); ++i)
        if (NavAgent* a = slots_[i].get()) applyAgent(*a, static_cast<int>(i), step);
}

}  // namespace engine
