// The land levels in play: what "land_play.json" sets for the creatures, the player's crocodile, the
// navigation mesh and the scenery of each environment, the checks of the land rosters that span
// fields, and the builder that turns the played level's roster into creatures.
//
// The land scene reads every level's roster when it loads and checks all of them (an unknown kind,
// too few victims for the kill target or a Jungle quota, a civilian without its four-waypoint loop);
// it then builds the navigation mesh of the environment being played (cached by content), checks
// that every walker of that environment's levels stands and walks on it, and builds only the played
// level's creatures, under the level root the director switches on.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/models/creature_models.h"
#include "content/scenes/level_parts.h"
#include "content/scenes/level_records.h"
#include "content/scenes/scenery.h"
#include "engine/animation/animator_controller.h"
#include "engine/math/heightfield.h"
#include "engine/navigation/nav_geometry.h"

namespace content::land {

struct AnimalLook {
    models::CreatureKind model = models::CreatureKind::Cow;
    engine::Vec3 box{1.f};   // solid body, metres
    float bodyRadius = 1.f;  // the volume the jaws take it by
};

struct PredatorLook {
    models::CreatureKind model = models::CreatureKind::Snake;
    float attackingDistance = 2.f;
    engine::Vec2 movingDistance{10.f, 0.f};  // at level 1, and added per level
    engine::Vec2 delayinAttack{2.f, 0.f};    // seconds at level 1, and added per level
    float damageAmount = 0.25f;              // its health lost per hit
    float lookingSpeed = 4.f;
    float agentRadius = 0.5f;
};

// A piece of scenery: one placed at `at`, or `count` scattered over min..max from `seed`.
struct SceneryItem {
    std::string kind;
    bool single = false;
    engine::Vec2 at{0.f};
    float yaw = 0.f;
    engine::Vec2 size{0.f};
    int count = 0;
    uint32_t seed = 0;
    engine::Vec2 min{0.f}, max{0.f};
};

// A piece of scenery where it ended up.
struct PlacedItem {
    std::string kind;
    engine::Vec3 ground{0.f};
    float yaw = 0.f;
    float scale = 1.f;
    engine::Vec2 size{0.f};
};

struct LandPlay {
    std::shared_ptr<const engine::AnimatorController> carcass;
    // The creatures' controllers, by the names their kinds give ("civilian", "animal", "snake").
    std::map<std::string, std::shared_ptr<const engine::AnimatorController>> controllers;
    float civilianBody = 0.6f, civilianSense = 0.4f, civilianAgentRadius = 0.35f, markerRadius = 1.2f;
    std::map<std::string, AnimalLook> animals;
    std::map<std::string, PredatorLook> predators;
    float playerBody = 0.6f, jawsRadius = 0.8f, presenceRadius = 7.f, freeSprintSpeed = 5.f;
    engine::Vec3 jaws{0.f, 0.45f, 1.7f};
    // The ground the land creatures stand on: the terrain, and in the water a floor this far
    // (`swimDepth`) below the surface, so a swimmer keeps its back at the surface.
    float swimDepth = 0.45f;
    std::shared_ptr<const engine::Heightfield> swimField;
    float fenceLength = 3.f, fenceHeight = 1.f;
    float waterLevel = 4.7f;  // the surf lies on it

    // The level being played, as the store names it when the scene is built (env 0: none).
    int env = 0;
    int level = 0;
    std::vector<level::RosterEntry> roster;
    std::optional<game::state::RigStart> start;
    // The scenery of the played environment, and the obstacles it puts in the navigation mesh.
    std::vector<PlacedItem> scenery;
};

// The parts of the land scene the builder fills in.
struct LandScene {
    const level::Rig* rig = nullptr;
    const level::Hud* hud = nullptr;
    engine::Canvas* controls = nullptr;
    engine::Object* levelRoot = nullptr;        // the shared land level (Beach creatures)
    std::vector<engine::ObjectRef> mineLevels;  // Forest and Jungle levels
    engine::Object* beach = nullptr;            // scenery roots
    engine::Object* forest = nullptr;
    engine::Object* terrain = nullptr;  // the swim floor goes beside its collider
};

// What readLandPlay needs of the land map.
struct LandMap {
    std::shared_ptr<const engine::Heightfield> field;
    const std::vector<scenery::Area>* water = nullptr;
    float shoreWidth = 8.f;
    float waterLevel = 4.7f;
    const std::vector<game::state::RigStart>* starts = nullptr;
};

// The rosters of one environment's levels (level n at [n - 1]) and its records.
struct EnvironmentRosters {
    int env = 0;
    std::string file;  // "levels/forest.json"
    std::vector<std::vector<level::RosterEntry>> levels;
    std::vector<std::optional<game::state::RigStart>> starts;
};

// Reads "land_play.json", checks the rosters of every land environment and, for the environment in
// the store, places its scenery, builds its navigation mesh and checks its walkers on it. Throws
// DataError naming the file, the level and the field.
LandPlay readLandPlay(const std::vector<EnvironmentRosters>& rosters, const LandMap& map);

// The checks that span a roster's fields (exposed for tests): too few victims for the kill target
// or a Jungle quota, civilians without a loop of four waypoints, animals without a lane of two.
void checkRoster(const EnvironmentRosters& env, size_t levelIndex);

// "Forest" -> "forest".
std::string lowerCase(std::string_view text);

// Builds the player's crocodile set-up, the played level's creatures and the environment's scenery.
void buildLandPlay(const LandPlay& play, const LandScene& scene);

}  // namespace content::land
