// The parts of the navigation service that do not depend on how meshes are built and agents moved:
// the service's life, its mesh, its crowd's size and the agents' registration (and a path's length
// on either kind of mesh), shared by the Recast/Detour service (nav_mesh_system.cpp) and the
// browser's grid navigator (grid_navigation.cpp).
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"

namespace engine {

float NavMesh::pathLength(Vec3 from, Vec3 to) const {
    std::vector<Vec3> corners;
    if (findPath(from, to, corners) == NavPathStatus::Failed) return -1.f;
    float len = 0.f;
    for (size_t i = 1; i < corners.size(); ++i)
        len += glm::length(corners[i] - corners[i - 1]);
    return len;
}

NavMeshSystem::NavMeshSystem() : NavMeshSystem(Settings{}) {}

NavMeshSystem::NavMeshSystem(Settings settings) : settings_(settings) {
    settings_.maxAgents = std::max(1, settings_.maxAgents);
    settings_.maxAgentRadius = std::max(0.05f, settings_.maxAgentRadius);
}

NavMeshSystem::~NavMeshSystem() {
    for (auto* list : {&slots_, &waiting_})
        for (Ref<NavAgent>& r : *list)
            if (NavAgent* a = r.get()) {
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
    mesh_ = std::move(mesh);
    meshKey_ = 0;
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
    if (!mesh) return false;
    setMesh(std::move(mesh));
    meshKey_ = key;
    return true;
}

void NavMeshSystem::reserveAgents(int count) {
    settings_.maxAgents = std::max(settings_.maxAgents, count);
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
    if (idx >= 0 && idx < static_cast<int>(slots_.size()) &&
        slots_[static_cast<size_t>(idx)].get() == &agent) {
        freePlace(idx);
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
            waiting_[i] = waiting_.back();
            waiting_.pop_back();
            continue;
        }
        Ref<NavAgent> keep = waiting_[i];
        if (addToCrowd(*a)) {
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
        a->sentSpeed_ = -1.f;
        if (a->hasDestination_) a->destinationDirty_ = true;
        if (!addToCrowd(*a)) waiting_.push_back(r);
    }
}

// Where an agent joining the crowd goes: the nearest walkable point to where it stands, or to where
// a warp sent it (the warp is used up).
bool NavMeshSystem::placement(NavAgent& agent, Vec3& onMesh) {
    Vec3 pos = agent.transform().position() - Vec3(0.f, agent.baseOffset, 0.f);
    if (agent.warpPending_) {
        pos = agent.warpTo_;
        agent.warpPending_ = false;
    }
    return nearestPoint(pos, onMesh);
}

}  // namespace engine
