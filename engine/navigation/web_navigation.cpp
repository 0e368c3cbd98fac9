// The navigation service of a browser build configured without Recast/Detour (its sources could not
// be had; see cmake/web_recast.cmake): the service, the mesh type and the agents exist with the same
// interface, but no mesh is ever built.
// Every query fails as it does on a desktop scene without a mesh, and agents wait where they stand
// (exactly what the desktop service does with agents that are not on a mesh).
#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"

// Stand-ins for the Detour types the headers name, so the owning pointers can be destroyed.
class dtQueryFilter {};
class dtCrowd {};

namespace engine {

namespace {
// Nothing below sets this back, so the warning appears once per process however often a mesh is
// asked for.
bool warnedNoMesh = false;
}

struct NavMesh::Scratch {};

NavMesh::NavMesh() = default;
// Defaulted here rather than in the header because an owning pointer can only delete a type that
// is complete at this point.
NavMesh::~NavMesh() = default;

bool NavMesh::initQuery() {
    return false;
}

// The same key for every input, so it cannot tell two meshes apart.
uint64_t NavMesh::cacheKey(const NavGeometry&, const NavMeshSettings&) {
    return 0;
}

bool NavMesh::canBuild() {
    return false;
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry&, const NavMeshSettings&,
                                        const std::filesystem::path&, NavBuildReport* report,
                                        std::string_view) {
    // Cleared even though nothing is built, so a report reused from an earlier call does not keep
    // old values.
    if (report) *report = NavBuildReport{};
    if (!warnedNoMesh)
        Log::warning("navmesh: the browser build has no navigation meshes; agents stand still");
    warnedNoMesh = true;
    return nullptr;
}

// The output point is left untouched; callers must look at the result before using it.
bool NavMesh::nearestPoint(Vec3, Vec3&, Vec3) const {
    return false;
}
bool NavMesh::heightAt(Vec3, float&, float) const {
    return false;
}
NavPathStatus NavMesh::findPath(Vec3, Vec3, std::vector<Vec3>& corners) const {
    // Emptied on failure too, so a caller's vector never keeps the corners of an earlier path.
    corners.clear();
    return NavPathStatus::Failed;
}
float NavMesh::pathLength(Vec3, Vec3) const {
    // Negative, because 0 would be a valid length between two equal points.
    return -1.f;
}
int NavMesh::tileCount() const {
    return 0;
}
int NavMesh::polygonCount() const {
    return 0;
}

void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    delete crowd;
}

NavMeshSystem::NavMeshSystem() : NavMeshSystem(Settings{}) {}
NavMeshSystem::NavMeshSystem(Settings settings) : settings_(settings) {}

NavMeshSystem::~NavMeshSystem() {
    // Agents can outlive the service. With the flag still set, registerAgent() of a later service
    // would return early and never take them in. Agents already destroyed give null and are
    // skipped.
    for (Ref<NavAgent>& r : waiting_)
        if (NavAgent* a = r.get()) a->registered_ = false;
    if (Engine* e = Engine::current()) e->removeSystem(this);
}

NavMeshSystem* NavMeshSystem::current() {
    Engine* e = Engine::current();
    return e ? e->system<NavMeshSystem>() : nullptr;
}

void NavMeshSystem::setMesh(std::unique_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
}

bool NavMeshSystem::buildMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                              const std::filesystem::path& cacheDir, NavBuildReport* report,
                              std::string_view name) {
    // Called for its effects, the cleared report and the single warning. A mesh installed through
    // setMesh() stays in place.
    NavMesh::build(geometry, settings, cacheDir, report, name);
    return false;
}

void NavMeshSystem::reserveAgents(int count) {
    // Reserving only raises the limits: from 128, a call with 141 gives 141, and a later one with
    // 50 changes nothing.
    settings_.maxAgents = std::max(settings_.maxAgents, count);
    capacity_ = std::max(capacity_, count);
}

bool NavMeshSystem::nearestPoint(Vec3, Vec3&, Vec3) const {
    return false;
}

NavPathStatus NavMeshSystem::findPath(Vec3, Vec3, std::vector<Vec3>& corners) const {
    corners.clear();
    return NavPathStatus::Failed;
}

void NavMeshSystem::physicsStep(float) {}

void NavMeshSystem::registerAgent(NavAgent& agent) {
    // A second registration would count the agent twice and add a second entry, of which
    // unregisterAgent() removes only one.
    if (agent.registered_) return;
    agent.registered_ = true;
    ++liveAgents_;
    waiting_.push_back(Ref<NavAgent>(&agent));
}

void NavMeshSystem::unregisterAgent(NavAgent& agent) {
    // Disabling and then destroying an agent comes through here twice; without this check
    // liveAgents_ would drop twice.
    if (!agent.registered_) return;
    agent.registered_ = false;
    --liveAgents_;
    agent.velocity_ = Vec3(0.f);
    agent.state_ = NavAgent::State{};
    auto it = std::find(waiting_.begin(), waiting_.end(), Ref<NavAgent>(&agent));
    if (it != waiting_.end()) waiting_.erase(it);
}

void NavAgent::registerOperations() {
    OperationRegistry::add<NavAgent>("NavAgent", {{"resetPath", &NavAgent::resetPath}});
}

bool NavAgent::setDestination(Vec3 target) {
    destination_ = target;
    hasDestination_ = true;
    destinationDirty_ = true;
    // The target is stored either way; the result only tells whether the agent is registered with
    // a service.
    return registered_;
}

void NavAgent::resetPath() {
    hasDestination_ = false;
    destinationDirty_ = false;
    state_ = State{};
}

void NavAgent::warp(Vec3 position) {
    // The position means the ground point: with a baseOffset of 0.25, warping to y = 2 puts the
    // object at 2.25. Nothing snaps it to a mesh.
    transform().setPosition(position + Vec3(0.f, baseOffset, 0.f));
    velocity_ = Vec3(0.f);
}

bool NavAgent::hasPath() const {
    return false;
}
bool NavAgent::pathPending() const {
    // No search ever finishes here, so a path stays pending from setDestination() until
    // resetPath().
    return hasDestination_;
}
bool NavAgent::pathPartial() const {
    return false;
}
float NavAgent::remainingDistance() const {
    // Keeps arrival checks such as "remaining < 0.5" false, where 0 would report an agent that
    // never moved as arrived.
    return std::numeric_limits<float>::infinity();
}
bool NavAgent::isOnNavMesh() const {
    return false;
}

void NavAgent::onEnable() {
    if (NavMeshSystem* sys = NavMeshSystem::current()) sys->registerAgent(*this);
}
void NavAgent::onDisable() {
    if (NavMeshSystem* sys = NavMeshSystem::current()) sys->unregisterAgent(*this);
    // Also needed when the service is already gone: a flag left set would make registerAgent()
    // ignore the agent when it is enabled again.
    registered_ = false;
}
void NavAgent::onDestroy() {
    onDisable();
}

}  // namespace engine
