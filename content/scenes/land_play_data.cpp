// Reading "land_play.json", checking the land rosters, and the navigation mesh of the played
// environment with its walkers checked on it.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/scenes/creature_kinds.h"
#include "content/scenes/land_play.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/prefs.h"
#include "game/levels/land/thirdpe.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"

namespace content::land {

using namespace engine;

namespace {

constexpr char kFile[] = "land_play.json";
namespace keys = game::state::keys;

// The name serves as a key twice in "land_play.json", under "scenery" and under
// "navigation.regions", and also ends the name the mesh is cached under. Changing a string here
// therefore means changing the data file with it.
const char* envName(int env) {
    switch (env) {
        case game::state::kEnvBeach:
            return "beach";
        case game::state::kEnvForest:
            return "forest";
        case game::state::kEnvJungle:
            return "jungle";
        default:
            return "";
    }
}

// Each environment keeps its current level under a preference key of its own. The 0 for any other
// environment fails the `level >= 1` test at the end of readLandPlay, so no level is taken as
// played.
int storedLevel(int env) {
    switch (env) {
        case game::state::kEnvBeach:
            return Prefs::getInt(keys::kLevelNumber);
        case game::state::kEnvForest:
            return Prefs::getInt(keys::kLevelNumber1);
        case game::state::kEnvJungle:
            return Prefs::getInt(keys::kLevelNumber3);
        default:
            return 0;
    }
}

// `level` is the zero-based index, not the level number: index 2 is reported as "level 3
// (levels[2])", followed by the field. It throws and never returns, so callers need no code path
// after it.
[[noreturn]] void fail(const EnvironmentRosters& env, size_t level, const std::string& field,
                       const std::string& problem) {
    throw DataError(env.file + ": level " + std::to_string(level + 1) + " (levels[" + std::to_string(level) +
                    "])." + field + ": " + problem);
}

using Body = kinds::LandBuild::Body;

// The build of a land kind the rosters name (the level reader has checked the name).
Body bodyOf(const std::string& kind) {
    // A name that is not found, or a kind without a land build, counts as an Animal; in
    // checkRoster it then has to have a lane of two points and is tallied among the victims.
    const kinds::Kind* k = kinds::find(kinds::Habitat::Land, kind);
    return k && k->land ? k->land->body : Body::Animal;
}

bool isPredator(const std::string& kind) {
    return bodyOf(kind) == Body::Predator;
}

// The land kinds built as `body`, in table order.
template <class F>
void forEachLandKind(Body body, F&& f) {
    // Kinds with no land build are passed over before `body` is read, so the callback may use
    // `k.land` without testing it.
    for (const kinds::Kind& k : kinds::all())
        if (k.land && k.land->body == body) f(k);
}

// The variant is only there because the lookup wants somewhere to write it; the value is dropped.
// The missing return at the end relies on `field.fail` throwing.
models::CreatureKind modelOf(const DataField& field) {
    int variant = 1;
    const std::string name = field.text();
    if (auto kind = models::creatureKindFromName(name, &variant)) return *kind;
    field.fail("is not a creature model: \"" + name + "\"");
}

// x is the value at level 1 and y what each further level adds. The pair is handed on as read, so
// a limit on either part belongs with the caller.
Vec2 range2(const DataField& field) {
    Vec2 v = field.vec2();
    return v;
}

// One record covers two forms, and the presence of "at" decides which is read: a single placed
// piece, or a scatter with "count", "seed", "min" and "max". The allowed keys are those of both
// forms together.
SceneryItem readItem(const DataField& f) {
    f.allowOnly({"kind", "at", "yaw", "size", "count", "seed", "min", "max"});
    SceneryItem item;
    item.kind = f["kind"].text();
    static const char* kKinds[] = {"hut",      "pier",       "umbrellas", "towels",     "rocks",
                                   "barn",     "broadleaf",  "haystacks", "jungleTree", "bushes",
                                   "savanna",  "sandGround", "wetSand",   "surf",       "ferns",
                                   "mudPools", "palms"};
    // `solid` and `addObstacle` compare against these same strings, so a kind renamed here must be
    // renamed there too, or it silently loses its wider clearance and its obstacle.
    if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return item.kind == k; }))
        f["kind"].fail("is not a kind of scenery: \"" + item.kind + "\"");
    if (f.has("at")) {
        item.at = f["at"].vec2();
        item.yaw = f.has("yaw") ? f["yaw"].number(-360.f, 360.f) : 0.f;
        if (f.has("size")) item.size = f["size"].vec2();
        item.count = 1;
        // placeScenery branches on this flag and not on the count, since a scatter may also have a
        // count of 1.
        item.single = true;
    } else {
        // A count of 0 is accepted and scatters nothing.
        item.count = f["count"].integer(0, 5000);
        item.seed = static_cast<uint32_t>(f["seed"].integer(0, 1 << 30));
        item.min = f["min"].vec2();
        item.max = f["max"].vec2();
        // Equal corners pass: the scatter then shrinks to a line or a point. Here y stands for the
        // world's z.
        if (item.max.x < item.min.x || item.max.y < item.min.y) f["max"].fail("must not lie below min");
    }
    return item;
}

// Trunks and walls the walkers go round; scattered props keep clear of starts, water and the
// roster's creatures.
bool solid(const std::string& kind) {
    // These are the same six kinds that addObstacle gives a shape. Keep the two lists in step, so
    // that whatever cuts a hole in the mesh also keeps the wider distance from the creatures'
    // points.
    return kind == "hut" || kind == "barn" || kind == "broadleaf" || kind == "jungleTree" ||
           kind == "rocks" || kind == "haystacks";
}

// Single pieces go exactly where the data puts them, with no clearance test. Scattered ones are
// tried `count` times, and a try that lands too close to something is dropped without a retry, so
// `count` is an upper limit. The same data gives the same layout on every load.
std::vector<PlacedItem> placeScenery(const std::vector<SceneryItem>& items, const LandMap& map,
                                     const std::vector<std::vector<level::RosterEntry>>& levels) {
    // Taking the points of every level, not just the played one, keeps the scenery, and so the
    // mesh built around it, the same for all levels of the environment. The distance actually kept
    // is `room` below.
    std::vector<Vec2> keepClear;  // creatures of every level of the environment, 4 m around
    for (const auto& roster : levels)
        for (const level::RosterEntry& e : roster) {
            for (const Vec3& p : e.spawnPoints)
                keepClear.push_back({p.x, p.z});
            for (const Vec3& p : e.path)
                keepClear.push_back({p.x, p.z});
        }
    std::vector<PlacedItem> placed;
    for (const SceneryItem& item : items) {
        if (item.single) {
            placed.push_back({item.kind,
                              {item.at.x, map.field->heightAt(item.at.x, item.at.y), item.at.y},
                              item.yaw,
                              1.f,
                              item.size});
            continue;
        }
        // Each item has its own generator, so changing the seed or count of one leaves the others
        // where they were.
        scenery::Scatter scatter(item.seed);
        for (int i = 0; i < item.count; ++i) {
            // Position, yaw and scale are all drawn before the piece is tested. A rejected try
            // thus uses up as many draws as a kept one, and moving a start or a creature does not
            // shuffle the pieces that follow. The braces matter as well: they guarantee that x is
            // drawn before y.
            Vec2 p{scatter.range(item.min.x, item.max.x), scatter.range(item.min.y, item.max.y)};
            const float yaw = scatter.range(0.f, 360.f);
            const float scale = scatter.range(0.8f, 1.3f);
            bool clear = true;
            // Half the shore width is the margin: with a width of 8, a piece must be more than 4
            // from every water area.
            for (const scenery::Area& w : *map.water)
                clear = clear && w.distance(p) > map.shoreWidth * 0.5f;
            for (const game::state::RigStart& s : *map.starts)
                clear = clear && glm::distance(p, Vec2(s.position.x, s.position.z)) > 12.f;
            // Trunks and walls stay more than 5 m from a creature's point because they cut the
            // mesh it stands on; loose props need only 2.5 m.
            const float room = solid(item.kind) ? 5.f : 2.5f;
            for (const Vec2& c : keepClear)
                clear = clear && glm::distance(p, c) > room;
            if (clear)
                placed.push_back({item.kind, {p.x, map.field->heightAt(p.x, p.y), p.y}, yaw, scale, {}});
        }
    }
    return placed;
}

// The obstacles a piece of scenery puts into the navigation mesh. They go in lower than a walker
// (kObstacleHeight): the mesh builder leaves a walkable hollow under a closed shape taller than the
// agent's clearance, so a low shape is what cuts its footprint out.
constexpr float kObstacleHeight = 1.2f;

// Kinds not named here add nothing, so walkers pass straight through them. Cylinders grow with the
// piece's scale (rocks at 1.3 get a radius of 1.43), while the hut and the barn have fixed
// footprints and only turn with the yaw.
void addObstacle(const PlacedItem& item, NavGeometry& g) {
    const Quat turn = fromEuler({0.f, item.yaw, 0.f});
    // Boxes are given by centre and half extents, so raising the centre by 0.6 makes them span
    // from the ground to 1.2 m. Cylinders take the ground point itself and are not lifted.
    const Vec3 lift(0.f, kObstacleHeight * 0.5f, 0.f);
    const float half = kObstacleHeight * 0.5f;
    if (item.kind == "hut")
        g.boxes.push_back({item.ground + lift, Vec3(2.2f, half, 2.2f), turn, false});
    else if (item.kind == "barn")
        g.boxes.push_back({item.ground + lift, Vec3(5.f, half, 3.5f), turn, false});
    else if (item.kind == "broadleaf" || item.kind == "jungleTree")
        g.cylinders.push_back({item.ground, 0.45f * item.scale, kObstacleHeight});
    else if (item.kind == "rocks")
        g.cylinders.push_back({item.ground, 1.1f * item.scale, kObstacleHeight});
    else if (item.kind == "haystacks")
        g.cylinders.push_back({item.ground, 1.f * item.scale, kObstacleHeight});
}

// The part of the map a region covers, as its own height grid.
Heightfield crop(const Heightfield& field, const level::Bounds& region) {
    // Heights are sampled anew at the region's own grid, so its corner need not fall on a sample
    // of the source field. `Bounds` is flat: its y is the world's z.
    Heightfield out;
    out.cellSize = field.cellSize;
    out.origin = {region.min.x, 0.f, region.min.y};
    // The extra one is for the sample on the starting edge: 100 m at a cell of 2 gives 51 samples.
    // The division truncates, so 101 m also gives 51, and the grid ends at 100.
    out.countX = static_cast<int>((region.max.x - region.min.x) / field.cellSize) + 1;
    out.countZ = static_cast<int>((region.max.y - region.min.y) / field.cellSize) + 1;
    out.heights.reserve(static_cast<size_t>(out.countX * out.countZ));
    // Rows run along x, with z in the outer loop; this order has to match the indexing of
    // `heights`.
    for (int iz = 0; iz < out.countZ; ++iz)
        for (int ix = 0; ix < out.countX; ++ix)
            out.heights.push_back(
                field.heightAt(region.min.x + ix * field.cellSize, region.min.y + iz * field.cellSize));
    return out;
}

// Is (x, z) on the mesh, within a metre?
bool onMesh(const NavMeshSystem& nav, const Heightfield& field, Vec3 p) {
    // The height given in the roster is ignored: the search starts from the ground under the
    // point, so `field` must be the one the mesh was built from.
    Vec3 q{p.x, field.heightAt(p.x, p.z), p.z};
    Vec3 found;
    if (!nav.nearestPoint(q, found, Vec3(1.f, 3.f, 1.f))) return false;
    // Only the flat distance counts, so a difference in height that the search allowed does not
    // reject the point.
    return glm::distance(Vec2(found.x, found.z), Vec2(p.x, p.z)) < 1.f;
}

}  // namespace

std::string lowerCase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Entries are checked one by one first, then the totals, and the first problem throws.
// `levelIndex` is zero-based and must be within `env.levels`; the game's rules are asked with the
// level number, one higher.
void checkRoster(const EnvironmentRosters& env, size_t levelIndex) {
    const std::vector<level::RosterEntry>& roster = env.levels[levelIndex];
    const int level = static_cast<int>(levelIndex) + 1;
    std::map<std::string, int> held;
    int victims = 0;
    for (size_t i = 0; i < roster.size(); ++i) {
        const level::RosterEntry& e = roster[i];
        const std::string at = "roster[" + std::to_string(i) + "]";
        if (bodyOf(e.kind) == Body::Civilian && e.path.size() != 4)
            fail(env, levelIndex, at + ".path",
                 "a civilian runs a loop of 4 waypoints, not " + std::to_string(e.path.size()));
        if (bodyOf(e.kind) == Body::Animal && e.path.size() != 2)
            fail(env, levelIndex, at + ".path",
                 "an animal walks a lane between 2 points, not " + std::to_string(e.path.size()));
        // Civilians with two points have already failed above, so in effect this tests the lanes
        // of animals.
        if (!isPredator(e.kind) && e.path.size() == 2 && glm::distance(e.path[0], e.path[1]) < 1.f)
            fail(env, levelIndex, at + ".path", "the lane is shorter than a metre");
        // The scenery clearance and the mesh check both work from the spawn points, so a creature
        // given only an area would escape them.
        if (e.spawnArea)
            fail(env, levelIndex, at + ".spawn", "land creatures stand at points, not in an area");
        // Predators leave the loop here because they are not victims: they count neither towards
        // the kill target nor towards a quota.
        if (isPredator(e.kind)) {
            if (e.damage <= 0.f)
                fail(env, levelIndex, at + ".damage", "a predator's bite must take some health");
            continue;
        }
        // An entry stands for `count` creatures, so entries are summed by that and not by their
        // number.
        held[e.kind] += e.count;
        victims += e.count;
    }
    // The Jungle is judged kind by kind, so a surplus of one animal cannot make up for a lack of
    // another. Elsewhere only the sum matters: entries of 4 and 5 against a target of 10 fail with
    // 9.
    if (env.env == game::state::kEnvJungle) {
        forEachLandKind(Body::Animal, [&](const kinds::Kind& k) {
            const std::string kind(k.name);
            const int quota = game::thirdpe::jungleQuota(level, k.tag);
            // Indexing the map yields 0 for a kind the roster lacks, so a missing animal fails any
            // quota above zero.
            if (held[kind] < quota)
                fail(env, levelIndex, "roster",
                     "the level counts " + std::to_string(quota) + " " + kind + " but holds " +
                         std::to_string(held[kind]));
        });
    } else {
        const int target = game::thirdpe::killTarget(env.env, level);
        if (victims < target)
            fail(env, levelIndex, "roster",
                 "the kill target is " + std::to_string(target) + " but the level holds " +
                     std::to_string(victims) + " victims");
    }
}

// The order matters: the swim floor must exist before the mesh is cropped from it, and the scenery
// must be placed before its obstacles are added. `map.field`, `map.water` and `map.starts` are
// dereferenced unchecked, so the caller must set them, and each environment needs a `starts` entry
// for every level.
LandPlay readLandPlay(const std::vector<EnvironmentRosters>& rosters, const LandMap& map) {
    DataFile file = DataFile::load(kFile);
    DataField root = file.root();
    root.allowOnly(
        {"controllers", "civilian", "animals", "predators", "player", "navigation", "lane", "scenery"});
    LandPlay play;
    DataField c = root["controllers"];
    play.carcass = level::controllerFrom(c["carcass"]);
    // Several kinds may share a controller; the count test loads each name once.
    for (const kinds::Kind& k : kinds::all())
        if (k.land && !play.controllers.count(k.land->controller))
            play.controllers[k.land->controller] = level::controllerFrom(c[k.land->controller]);

    DataField civ = root["civilian"];
    play.civilianBody = civ["bodyRadius"].number(0.1f, 5.f);
    play.civilianSense = civ["senseRadius"].number(0.1f, 5.f);
    play.civilianAgentRadius = civ["agentRadius"].number(0.1f, 2.f);
    play.markerRadius = civ["markerRadius"].number(0.2f, 5.f);
    DataField animals = root["animals"];
    forEachLandKind(Body::Animal, [&](const kinds::Kind& k) {
        DataField a = animals[std::string(k.name).c_str()];
        AnimalLook look;
        look.model = modelOf(a["model"]);
        look.box = a["box"].vec3();
        look.bodyRadius = a["bodyRadius"].number(0.1f, 5.f);
        play.animals[std::string(k.name)] = look;
    });
    DataField predators = root["predators"];
    forEachLandKind(Body::Predator, [&](const kinds::Kind& k) {
        const std::string kind(k.name);
        DataField p = predators[kind.c_str()];
        PredatorLook look;
        look.model = modelOf(p["model"]);
        look.attackingDistance = p["attackingDistance"].number(0.1f, 50.f);
        look.movingDistance = range2(p["movingDistance"]);
        look.delayinAttack = range2(p["delayinAttack"]);
        look.damageAmount = p["damageAmount"].number(0.01f, 1.f);
        look.lookingSpeed = p["lookingSpeed"].number(0.f, 100.f);
        look.agentRadius = p["agentRadius"].number(0.1f, 2.f);
        // Equal distances are refused too: with an attacking distance of 2, a moving distance of 2
        // fails and 2.5 passes. It is the level 1 value that is compared.
        if (look.movingDistance.x <= look.attackingDistance)
            p["movingDistance"].fail("must reach beyond the attacking distance");
        play.predators[kind] = look;
    });
    DataField player = root["player"];
    play.playerBody = player["bodyRadius"].number(0.1f, 3.f);
    play.jawsRadius = player["jawsRadius"].number(0.1f, 3.f);
    play.jaws = player["jaws"].vec3();
    play.presenceRadius = player["presenceRadius"].number(0.5f, 50.f);
    play.freeSprintSpeed = player["freeSprintSpeed"].number(0.f, 50.f);
    play.swimDepth = player["swimDepth"].number(0.f, 5.f);
    // A copy, because the map's own field must keep the true lake and sea beds. With water at 4.7
    // and a depth of 0.45 the floor is 4.25: a bed at 2 is raised to it, ground at 6 stays.
    auto swim = std::make_shared<Heightfield>(*map.field);
    for (float& h : swim->heights)
        h = std::max(h, map.waterLevel - play.swimDepth);
    play.swimField = swim;
    play.waterLevel = map.waterLevel;
    DataField lane = root["lane"];
    play.fenceLength = lane["fenceLength"].number(0.2f, 20.f);
    play.fenceHeight = lane["fenceHeight"].number(0.1f, 5.f);

    // Every environment is checked, not just the played one, so a broken roster shows at the next
    // load whichever level is chosen.
    for (const EnvironmentRosters& env : rosters)
        for (size_t i = 0; i < env.levels.size(); ++i)
            checkRoster(env, i);

    // The environment being played: its scenery, its mesh, its walkers on the mesh.
    const int env = Prefs::getInt(keys::kEnv);
    const EnvironmentRosters* played = nullptr;
    for (const EnvironmentRosters& r : rosters)
        if (r.env == env) played = &r;
    // With no land environment in the store, the result holds the settings alone: `env` stays 0,
    // the roster and scenery are empty, and no mesh is built.
    if (!played) return play;
    const char* name = envName(env);
    std::vector<SceneryItem> items;
    DataField list = root["scenery"][name];
    for (size_t i = 0; i < list.size(); ++i)
        items.push_back(readItem(list[i]));
    play.scenery = placeScenery(items, map, played->levels);

    DataField nav = root["navigation"];
    NavMeshSettings settings;
    settings.cellSize = nav["cellSize"].number(0.1f, 4.f);
    settings.tileSize = 64;
    DataField region = nav["regions"][name];
    const level::Bounds bounds{region["min"].vec2(), region["max"].vec2()};
    NavGeometry geometry;
    // Built from the swim floor and not the bare terrain, so that swimmers' points are matched at
    // the height they stand at.
    geometry.terrain = crop(*play.swimField, bounds);
    for (const PlacedItem& item : play.scenery)
        addObstacle(item, geometry);
    // Without a navigation service (a test's bare engine) the creatures stand where the roster puts
    // them, so there is no mesh to check their points against.
    NavMeshSystem* system = NavMeshSystem::current();
    if (system) {
        NavBuildReport report;
        // Named by scene and environment, so the cache keeps one file per mesh and drops older ones.
        if (!system->buildMesh(geometry, settings, dataFolder() / "navmesh", &report,
                               std::string("Game4-") + name))
            region.fail("no navigation mesh could be built over this region");
        // The mesh is shared by all levels of the environment, so the walkers of each are tested,
        // including levels not being played.
        for (size_t l = 0; l < played->levels.size(); ++l) {
            const std::vector<level::RosterEntry>& roster = played->levels[l];
            for (size_t i = 0; i < roster.size(); ++i) {
                const level::RosterEntry& e = roster[i];
                if (bodyOf(e.kind) == Body::Animal) continue;  // animals walk off the mesh
                const std::string at = "roster[" + std::to_string(i) + "]";
                // Spawn points and waypoints are both tested, since a creature may start on the
                // mesh and still be sent off it.
                for (size_t k = 0; k < e.spawnPoints.size(); ++k)
                    if (!onMesh(*system, *play.swimField, e.spawnPoints[k]))
                        fail(*played, l, at + ".spawn.points[" + std::to_string(k) + "]",
                             "lies off the navigation mesh");
                for (size_t k = 0; k < e.path.size(); ++k)
                    if (!onMesh(*system, *play.swimField, e.path[k]))
                        fail(*played, l, at + ".path[" + std::to_string(k) + "]",
                             "lies off the navigation mesh");
            }
        }
    }

    const int level = storedLevel(env);
    // Levels are stored from 1 and indexed from 0, so a stored 3 reads `levels[2]`. A stored 0, or
    // a number past the last level, leaves `env` at 0 and the roster empty, though the scenery and
    // the mesh are already in place.
    if (level >= 1 && static_cast<size_t>(level) <= played->levels.size()) {
        play.env = env;
        play.level = level;
        play.roster = played->levels[static_cast<size_t>(level - 1)];
        play.start = played->starts[static_cast<size_t>(level - 1)];
    }
    return play;
}

}  // namespace content::land
