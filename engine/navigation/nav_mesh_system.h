// NavMeshSystem: the navigation service of the running scene. It holds the current mesh and moves
// every enabled NavAgent along its path on each physics step, through the backend's crowd
// (NavCrowd): each agent has a place in it while it stands on the mesh.
//
// The app adds one to the engine (engine.addSystem(&nav)); a scene builder gives it the scene's mesh
// with setMesh() or buildMesh(). Agents register themselves when enabled and leave when disabled or
// destroyed, so the system never holds on to a dead agent. The mesh stays until it is replaced.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavAgent;
class NavCrowd;

class NavMeshSystem : public EngineSystem {
  public:
    struct Settings {
        int maxAgents = 128;         // the crowd's places at the least; reserveAgents raises it
        float maxAgentRadius = 2.f;  // the largest agent radius the neighbour search allows for
        bool avoidance = true;       // agents steer around each other
    };

    NavMeshSystem();
    explicit NavMeshSystem(Settings settings);
    ~NavMeshSystem() override;

    // The system of the running engine, or null.
    static NavMeshSystem* current();

    // Replaces the mesh (null clears it). Enabled agents are put back on the new mesh where they stand.
    void setMesh(std::unique_ptr<NavMesh> mesh);
    // Builds (or loads from the cache) and installs the mesh; false when nothing could be built.
    // Without a cacheDir the system's cache folder is used (when one is set). The same inputs as the
    // mesh installed now keep it as it is. `name` names the mesh's cache file (see NavMeshCache).
    bool buildMesh(const NavGeometry& geometry, const NavMeshSettings& settings,
                   const std::filesystem::path& cacheDir = {}, NavBuildReport* report = nullptr,
                   std::string_view name = {});
    // Where buildMesh keeps meshes by default (the app sets the user's cache folder); empty: nowhere.
    void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }

    // Makes room in the crowd for `count` agents at once. A scene calls it when it loads, from its
    // levels' data, so the crowd is never rebuilt in the middle of play: once full, a further agent
    // is refused (logged once) and waits off the crowd until a place frees.
    void reserveAgents(int count);
    int crowdCapacity() const { return capacity_; }
    const NavMesh* mesh() const { return mesh_.get(); }

    // Mesh queries; all fail without a mesh.
    bool nearestPoint(Vec3 point, Vec3& out, Vec3 searchExtents = Vec3(2.f, 4.f, 2.f)) const;
    NavPathStatus findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    size_t agentCount() const { return liveAgents_; }

    void physicsStep(float step) override;

    // --- Used by NavAgent. ---
    void registerAgent(NavAgent& agent);
    void unregisterAgent(NavAgent& agent);
    // Drops the agent's move target in the crowd (its path was reset); it stays where it stands.
    void resetTarget(NavAgent& agent);

  private:
    void rebuildCrowd(int capacity);
    bool addToCrowd(NavAgent& agent);
    bool refuseFull(NavAgent& agent);                                 // logs once; false
    bool seat(NavAgent& agent, int index, Vec3 onMesh, float speed);  // true
    void placeWaitingAgents();
    std::vector<Ref<NavAgent>> takeAgents();
    void readdAgents(std::vector<Ref<NavAgent>>& agents);
    bool placement(NavAgent& agent, Vec3& onMesh);
    void syncAgent(NavAgent& agent, int index);
    void applyAgent(NavAgent& agent, int index, float step);

    Settings settings_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;  // on mesh_; null without a mesh
    int capacity_ = 0;
    std::vector<Ref<NavAgent>> slots_;    // crowd index -> agent
    std::vector<Ref<NavAgent>> waiting_;  // enabled agents not (yet) in a crowd: no mesh, or off it
    size_t liveAgents_ = 0;
    std::filesystem::path cacheFolder_;
    uint64_t meshKey_ = 0;  // cache key of the mesh built by buildMesh; 0 for one set directly
    bool toldFull_ = false;
};

}  // namespace engine
