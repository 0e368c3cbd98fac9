// The navigation service on a walkable grid (NavGrid), for the browser build, where Recast/Detour
// cannot be compiled: the same NavMesh, NavMeshSystem and NavAgent as the desktop, the same queries
// and agent behaviour as far as the game relies on them. Agents follow their path's corners at their
// speed and acceleration, slow down into their goal, keep to walkable cells, and push apart from
// each other. Paths are searched for a few agents per step, so a crowd re-aiming at once spreads
// its searches over the next steps.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/state_hash.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_grid.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"

// The headers name the desktop library's types; the grid build needs only these two. The query
// filter is empty; the crowd holds the grid's agents.
class dtQueryFilter {};

class dtCrowd {
  public:
    struct Agent {
        engine::Vec3 pos{0.f};
        engine::Vec3 vel{0.f};
        engine::Vec3 target{0.f};  // on the grid
        std::vector<engine::Vec3> corners;
        size_t next = 1;  // the corner walked to
        bool used = false;
        bool hasTarget = false;
        bool needsPlan = false;
        bool planned = false;
        bool endMoved = false;  // the path's end was moved to a moved target without a search
        engine::NavPathStatus status = engine::NavPathStatus::Failed;
        float replanIn = 0.f;  // a moved target is searched for again once this runs out
    };
    std::vector<Agent> agents;
    size_t planFrom = 0;  // where the next step's path searches start, in turn
};

namespace engine {

namespace {

// How far from the grid an agent or a destination may be and still be put on it.
const Vec3 kPlaceExtents(2.f, 4.f, 2.f);
const Vec3 kWideExtents(8.f, 30.f, 8.f);
constexpr size_t kAgentCorners = 128;  // corners an agent's path keeps; a longer one is searched again
constexpr int kPlansPerStep = 6;       // path searches per step, across all agents
constexpr float kReplanSeconds = 0.5f;
constexpr size_t kQueryCorners = 4096;

// Adds the bytes of each value of a list, after its length.
template <class T>
void addList(StateHash& h, const std::vector<T>& v) {
    h.add(static_cast<uint64_t>(v.size()));
    if (!v.empty()) h.bytes(v.data(), v.size() * sizeof(T));
}

float flatDistance(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct NavMesh::Scratch {};

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}
NavMesh::~NavMesh() {
    delete grid_;
}

bool NavMesh::initQuery() {
    return grid_ != nullptr;
}

uint64_t NavMesh::cacheKey(const NavGeometry& g, const NavMeshSettings& s) {
    // The same geometry and settings keep the grid already built.
    StateHash h;
    h.add(g.terrain.origin);
    h.add(g.terrain.cellSize);
    h.bytes(&g.terrain.countX, sizeof g.terrain.countX);
    h.bytes(&g.terrain.countZ, sizeof g.terrain.countZ);
    addList(h, g.terrain.heights);
    for (const NavBox& b : g.boxes) {
        h.add(b.center);
        h.add(b.halfExtents);
        h.add(b.rotation);
        h.add(b.walkableTop);
    }
    h.add(static_cast<uint64_t>(g.boxes.size()));
    addList(h, g.cylinders);
    addList(h, g.walkableTriangles);
    addList(h, g.blockingTriangles);
    h.bytes(&s, sizeof s);
    return h.value() == 0 ? 1 : h.value();
}

bool NavMesh::canBuild() {
    return true;
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        const std::filesystem::path&, NavBuildReport* report,
                                        std::string_view name) {
    auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->grid_ = new NavGrid();
    std::string error;
    if (!mesh->grid_->build(geometry, settings, error)) {
        Log::error("navmesh: ", name.empty() ? std::string() : std::string(name) + ": ", error);
        return nullptr;
    }
    mesh->settings_ = settings;
    mesh->boundsMin_ = mesh->grid_->boundsMin();
    mesh->boundsMax_ = mesh->grid_->boundsMax();
    NavBuildReport rep;
    rep.tiles = 1;
    rep.polygons = mesh->grid_->walkableCells();
    rep.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    char secs[32];
    std::snprintf(secs, sizeof(secs), "%.3f", rep.seconds);
    const NavGrid& g = *mesh->grid_;
    Log::info("navmesh: grid navigator built ", g.width(), " x ", g.depth(), " cells of ", g.cellSize(),
              " m (", g.walkableCells(), " walkable, ", g.regionCount(), " areas) in ", secs, " s");
    if (report) *report = rep;
    return mesh;
}

int NavMesh::tileCount() const {
    return 1;
}
int NavMesh::polygonCount() const {
    return grid_->walkableCells();
}

bool NavMesh::nearestPoint(Vec3 point, Vec3& out, Vec3 searchExtents) const {
    return grid_->nearestPoint(point, out, searchExtents);
}

bool NavMesh::heightAt(Vec3 point, float& height, float searchHeight) const {
    return grid_->heightAt(point, height, searchHeight);
}

NavPathStatus NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    const Vec3 ext(2.f, 4.f, 2.f);
    Vec3 start, end;
    if (!grid_->nearestPoint(from, start, ext) || !grid_->nearestPoint(to, end, ext))
        return NavPathStatus::Failed;
    return grid_->findPath(start, end, corners, kQueryCorners);
}

// --- The service and its crowd ---

void NavMeshSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
    delete crowd;
}

void NavMeshSystem::rebuildCrowd(int capacity) {
    std::vector<Ref<NavAgent>> agents = takeAgents();
    crowd_.reset();
    capacity_ = capacity;
    if (mesh_) {
        crowd_.reset(new dtCrowd());
        crowd_->agents.resize(static_cast<size_t>(capacity));
        for (dtCrowd::Agent& ag : crowd_->agents)
            ag.corners.reserve(kAgentCorners);
        slots_.assign(static_cast<size_t>(capacity), Ref<NavAgent>());
    }
    readdAgents(agents);
}

bool NavMeshSystem::addToCrowd(NavAgent& agent) {
    if (!crowd_ || !mesh_) return false;
    Vec3 onMesh;
    if (!placement(agent, onMesh)) return false;
    int idx = -1;
    for (size_t i = 0; i < crowd_->agents.size(); ++i)
        if (!crowd_->agents[i].used) {
            idx = static_cast<int>(i);
            break;
        }
    if (idx < 0) return refuseFull(agent);
    dtCrowd::Agent& ag = crowd_->agents[static_cast<size_t>(idx)];
    ag.used = true;
    ag.pos = onMesh;
    ag.vel = Vec3(0.f);
    ag.corners.clear();
    ag.next = 1;
    ag.hasTarget = ag.needsPlan = ag.planned = false;
    ag.replanIn = 0.f;
    return seat(agent, idx, onMesh, agent.speed);
}

// The grid's crowd steers by the agent's own destination, which the reset has cleared.
void NavMeshSystem::resetTarget(NavAgent&) {}

void NavMeshSystem::freePlace(int index) {
    if (crowd_) crowd_->agents[static_cast<size_t>(index)].used = false;
}

void NavMeshSystem::syncAgent(NavAgent& a, int idx) {
    dtCrowd::Agent& ag = crowd_->agents[static_cast<size_t>(idx)];
    const NavGrid& grid = *mesh_->grid();
    if (a.warpPending_) {
        a.warpPending_ = false;
        Vec3 at;
        if (grid.nearestPoint(a.warpTo_, at, kPlaceExtents)) {
            ag.pos = at;
            ag.vel = Vec3(0.f);
            ag.corners.clear();
            ag.planned = false;
            if (a.hasDestination_) a.destinationDirty_ = true;
        }
    }
    if (!a.hasDestination_ && ag.hasTarget) {  // resetPath
        ag.hasTarget = ag.needsPlan = ag.planned = false;
        ag.corners.clear();
    }
    if (a.destinationDirty_) {
        a.destinationDirty_ = false;
        Vec3 target;
        if (!grid.nearestPoint(a.destination_, target, kPlaceExtents) &&
            !grid.nearestPoint(a.destination_, target, kWideExtents)) {
            ag.hasTarget = ag.needsPlan = ag.planned = false;
            ag.corners.clear();
            a.state_ = NavAgent::State{};
            a.state_.onMesh = true;
            a.state_.failed = true;
            return;
        }
        a.state_.requested = true;
        const bool moved = !ag.hasTarget || flatDistance(target, ag.target) > 1e-3f ||
                           std::abs(target.y - ag.target.y) > 1e-3f;
        if (!moved && (ag.planned || ag.needsPlan)) return;
        ag.hasTarget = true;
        ag.target = target;
        // A target that moved a little, still in sight of the path's last leg, only moves the path's end;
        // the path is searched for again once the agent's re-plan time is up.
        if (ag.planned && ag.status == NavPathStatus::Complete && ag.replanIn > 0.f &&
            ag.corners.size() >= 2) {
            Vec3 from = ag.next + 1 >= ag.corners.size() ? ag.pos : ag.corners[ag.corners.size() - 2];
            if (grid.canStep(from, target)) {
                ag.corners.back() = target;
                ag.endMoved = true;
                return;
            }
        }
        ag.needsPlan = true;
    }
}

void NavMeshSystem::applyAgent(NavAgent& a, int idx, float step) {
    const dtCrowd::Agent& ag = crowd_->agents[static_cast<size_t>(idx)];
    NavAgent::State& st = a.state_;
    st.onMesh = true;
    st.pending = ag.hasTarget && ag.needsPlan && !ag.planned;
    st.hasPath = ag.hasTarget && ag.planned && ag.status != NavPathStatus::Failed;
    st.partial = st.hasPath && ag.status == NavPathStatus::Partial;
    if (ag.hasTarget && ag.planned && ag.status == NavPathStatus::Failed) st.failed = true;
    if (st.hasPath || st.pending) st.failed = false;
    if (st.hasPath) {
        float d = 0.f;
        Vec3 prev = ag.pos;
        for (size_t i = ag.next; i < ag.corners.size(); ++i) {
            d += glm::length(ag.corners[i] - prev);
            prev = ag.corners[i];
        }
        st.remaining = d;
    } else {
        st.remaining = std::numeric_limits<float>::infinity();
    }
    st.braking = st.hasPath && a.stoppingDistance > 0.f && st.remaining <= a.stoppingDistance;

    a.follow(ag.pos, ag.vel, step);
}

void NavMeshSystem::physicsStep(float step) {
    if (!crowd_ || step <= 0.f) return;
    placeWaitingAgents();
    const NavGrid& grid = *mesh_->grid();
    std::vector<dtCrowd::Agent>& agents = crowd_->agents;
    const size_t n = agents.size();
    for (size_t i = 0; i < n; ++i) {
        if (!slots_[i].id()) continue;
        NavAgent* a = slots_[i].get();
        if (!a) {
            agents[i].used = false;
            slots_[i].reset();
            continue;
        }
        syncAgent(*a, static_cast<int>(i));
    }

    // Path searches, a few per step, taking the agents in turn.
    int plans = 0;
    for (size_t k = 0; k < n && plans < kPlansPerStep; ++k) {
        size_t i = (crowd_->planFrom + k) % n;
        dtCrowd::Agent& ag = agents[i];
        if (!ag.used) continue;
        ag.replanIn -= step;
        const bool stale = ag.planned && ag.endMoved && ag.replanIn <= 0.f;
        if (!ag.hasTarget || !(ag.needsPlan || stale)) continue;
        ag.status = grid.findPath(ag.pos, ag.target, ag.corners, kAgentCorners);
        ag.next = 1;
        ag.planned = true;
        ag.needsPlan = false;
        ag.endMoved = false;
        ag.replanIn = kReplanSeconds;
        ++plans;
        crowd_->planFrom = (i + 1) % n;
    }

    // Steering: towards the next corner, slowing into the last one, apart from neighbours.
    for (size_t i = 0; i < n; ++i) {
        NavAgent* a = slots_[i].get();
        if (!a) continue;
        dtCrowd::Agent& ag = agents[i];
        const float radius = std::clamp(a->radius, 0.05f, settings_.maxAgentRadius);
        Vec3 desired(0.f);
        const bool braking = a->isStopped || a->state_.braking;
        const float maxSpeed = braking ? 0.f : std::max(0.f, a->speed);
        if (ag.hasTarget && ag.planned && ag.status != NavPathStatus::Failed && ag.corners.size() >= 2) {
            while (ag.next + 1 < ag.corners.size() &&
                   flatDistance(ag.pos, ag.corners[ag.next]) < 0.05f + 0.2f * radius)
                ++ag.next;
            Vec3 to = ag.corners[ag.next] - ag.pos;
            to.y = 0.f;
            float dist = glm::length(to);
            const bool last = ag.next + 1 >= ag.corners.size();
            if (dist > 1e-3f) {
                float speed = maxSpeed;
                if (last) speed *= std::min(1.f, dist / (2.f * radius));
                desired = to / dist * std::min(speed, dist / step);
            }
        }
        if (settings_.avoidance && maxSpeed > 0.f && glm::dot(desired, desired) > 0.f) {
            Vec3 push(0.f);
            for (size_t j = 0; j < n; ++j) {
                if (j == i || !slots_[j].get()) continue;
                const float other = std::clamp(slots_[j].get()->radius, 0.05f, settings_.maxAgentRadius);
                Vec3 d = ag.pos - agents[j].pos;
                d.y = 0.f;
                float range = (radius + other) * 1.5f;
                float dd = glm::dot(d, d);
                if (dd >= range * range || dd < 1e-8f) continue;
                float len = std::sqrt(dd);
                const float weight = 1.f - len / range;
                push += d / len * weight;
                // Someone in the way ahead: step to the right of the heading as well, so two agents
                // meeting head on pass each other (both keep right) instead of pushing straight back.
                if (glm::dot(d, desired) < 0.f)
                    push += glm::normalize(Vec3(desired.z, 0.f, -desired.x)) * weight;
            }
            desired += push * (2.f * maxSpeed);
            float len = glm::length(desired);
            if (len > maxSpeed) desired *= maxSpeed / len;
        }
        Vec3 dv = desired - ag.vel;
        dv.y = 0.f;
        float maxDv = std::max(0.f, a->acceleration) * step;
        float dvl = glm::length(dv);
        if (dvl > maxDv) dv *= maxDv / dvl;
        ag.vel += dv;
        ag.vel.y = 0.f;
    }

    // Moves, kept to walkable cells: a blocked step slides along whichever axis is free.
    for (size_t i = 0; i < n; ++i) {
        if (!slots_[i].get()) continue;
        dtCrowd::Agent& ag = agents[i];
        if (glm::dot(ag.vel, ag.vel) < 1e-10f) {
            ag.vel = Vec3(0.f);
            continue;
        }
        Vec3 to = ag.pos + ag.vel * step;
        if (!grid.canStep(ag.pos, to)) {
            Vec3 alongX(to.x, ag.pos.y, ag.pos.z), alongZ(ag.pos.x, ag.pos.y, to.z);
            if (grid.canStep(ag.pos, alongX)) {
                to = alongX;
                ag.vel.z = 0.f;
            } else if (grid.canStep(ag.pos, alongZ)) {
                to = alongZ;
                ag.vel.x = 0.f;
            } else {
                to = ag.pos;
                ag.vel = Vec3(0.f);
            }
        }
        to.y = grid.groundHeight(to.x, to.z, ag.pos.y);
        ag.pos = to;
    }
    // Overlapping agents are pushed apart, each half the way, where the ground allows.
    if (settings_.avoidance)
        for (size_t i = 0; i < n; ++i) {
            NavAgent* a = slots_[i].get();
            if (!a) continue;
            const float ra = std::clamp(a->radius, 0.05f, settings_.maxAgentRadius);
            for (size_t j = i + 1; j < n; ++j) {
                NavAgent* b = slots_[j].get();
                if (!b) continue;
                const float rb = std::clamp(b->radius, 0.05f, settings_.maxAgentRadius);
                Vec3 d = agents[i].pos - agents[j].pos;
                d.y = 0.f;
                float len = std::sqrt(glm::dot(d, d));
                float overlap = ra + rb - len;
                if (overlap <= 0.f) continue;
                Vec3 dir = len > 1e-4f ? d / len : Vec3(((i + j) & 1) ? 1.f : -1.f, 0.f, 0.f);
                Vec3 shift = dir * std::min(overlap * 0.5f, 0.5f * ra);
                for (auto [ag, s] : {std::pair{&agents[i], shift}, std::pair{&agents[j], -shift}}) {
                    Vec3 to = ag->pos + s;
                    if (!grid.canStep(ag->pos, to)) continue;
                    to.y = grid.groundHeight(to.x, to.z, ag->pos.y);
                    ag->pos = to;
                }
            }
        }
    for (size_t i = 0; i < n; ++i)
        if (NavAgent* a = slots_[i].get()) applyAgent(*a, static_cast<int>(i), step);
}

}  // namespace engine
