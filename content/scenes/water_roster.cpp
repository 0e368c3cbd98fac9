/*
 * Turns each level's "waterRoster" record into a checked Roster, then builds a Roster into live
 * objects under a level root. Reading and building are separate passes: readRosters rejects bad
 * data before anything is created, and buildRoster does no checks of its own. Both passes walk the
 * same table of kinds through forEachBlock, where a row's pointer to member says which Species
 * field of the Roster belongs to it. While building, the FishManager comes before the species
 * managers, because they are wired to it, and each manager comes before the creatures placed under
 * it.
 */
#include "content/scenes/water_roster.h"

#include <string>

#include "content/scenes/creature_kinds.h"
#include "engine/core/engine.h"
#include "engine/kits/path_follower/waypoint_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/contracts/level_result.h"
#include "game/levels/water/fish_manager.h"
#include "game/levels/water/manage.h"

namespace content::water {

using namespace engine;

namespace {

constexpr char kFile[] = "levels/water.json";

// Routes ask for two points, the fewest that give a creature somewhere to go.
std::vector<Vec3> readPoints(const DataField& list, size_t atLeast) {
    if (list.size() < atLeast) list.fail("needs at least " + std::to_string(atLeast) + " points");
    std::vector<Vec3> points;
    for (size_t i = 0; i < list.size(); ++i)
        points.push_back(list[i].vec3());
    return points;
}

// An entry of a block whose own kind is `block`: a route (prey) or a position (predators), then
// what its kind reads. A flag of the entry may pick another kind listed in the same block.
Creature readCreature(const DataField& f, const kinds::Kind& block) {
    Creature c;
    // Only prey get a route, speed and running distance here. A predator keeps the defaults of
    // those fields unless its kind's own reader sets them.
    if (block.predator) {
        c.position = f["position"].vec3();
    } else {
        c.path = readPoints(f["path"], 2);
        c.speed = f["speed"].number(0.f, 50.f);
        c.runningDistance = f["runningDistance"].number(0.f, 100.f);
    }
    // The creature stores a pointer into the kinds table, so the table must outlive the roster.
    // The block's kind stands unless a flag matches; the loop has no break, so with several true
    // flags the last matching row wins.
    c.kind = &block;
    for (const kinds::Kind& k : kinds::all())
        if (k.water && k.water->pickedBy && k.water->roster == std::string_view(block.water->roster) &&
            f.has(k.water->pickedBy) && f[k.water->pickedBy].boolean())
            c.kind = &k;
    // This runs after the kind is settled, so a creature switched by a flag is read by the reader
    // of its picked kind and not by the block's.
    if (c.kind->water->read) c.kind->water->read(f, c);
    return c;
}

// A kind's block; kinds that lower their counter at every death need their counter to equal their
// number.
Species readSpecies(const DataField& level, const kinds::Kind& kind, int levelNumber) {
    Species s;
    const char* key = kind.water->roster;
    // A level without the block yields count 0 and no creatures, and buildRoster then makes no
    // manager for it.
    if (!level.has(key)) return s;
    DataField f = level[key];
    s.count = f["count"].integer(0, 1000);
    DataField list = f["creatures"];
    for (size_t i = 0; i < list.size(); ++i)
        s.creatures.push_back(readCreature(list[i], kind));
    const int n = static_cast<int>(s.creatures.size());
    const std::string where = "Water level " + std::to_string(levelNumber) + ": ";
    // With 3 creatures listed, a kind that counts every death accepts only a count of 3, while the
    // others accept 0 to 3.
    if (kind.water->countsEveryDeath && s.count != n)
        f["count"].fail(where + "must equal the number of " + key + " in the level (" + std::to_string(n) +
                        ")");
    if (!kind.water->countsEveryDeath && s.count > n)
        f["count"].fail(where + "asks for " + std::to_string(s.count) + " " + key +
                        " but the level has only " + std::to_string(n));
    return s;
}

// The kinds with a block of their own, in the order the levels build them.
template <class F>
void forEachBlock(F&& f) {
    // Rows without a species member have no block of their own, such as a kind reached only
    // through a flag in another block. They must be skipped here, since callers dereference the
    // member pointer unchecked.
    for (const kinds::Kind& k : kinds::all())
        if (k.water && k.water->species) f(k, *k.water);
}

Roster readRoster(const DataField& f, int levelNumber) {
    Roster r;
    r.level = levelNumber;
    const std::string where = "Water level " + std::to_string(levelNumber) + ": ";
    r.fishToEat = f["fishToEat"].integer(0, 1000);
    r.fishToSpawn = f["fishToSpawn"].integer(0, 1000);
    r.waveDelay = f["waveDelay"].number(0.5f, 600.f);
    // Optional, with the same default as the struct. It is stored for every level but checked only
    // for kLevel14 below.
    r.level14Fishes = f.has("level14Fishes") ? f["level14Fishes"].integer(0, 1000) : 10;
    // What the level must bring to 0 to be won.
    DataField won = f["wonWhen"];
    if (won.size() == 0) won.fail(where + "names no counter, so the level could never be won");
    for (size_t i = 0, n = won.size(6); i < n; ++i) {
        const std::string counter = won[i].text();
        using F = game::FishManager;
        const unsigned bit = counter == "fish"        ? F::kWinFish
                             : counter == "divers"    ? F::kWinDivers
                             : counter == "whales"    ? F::kWinWhales
                             : counter == "sharks"    ? F::kWinSharks
                             : counter == "jellyfish" ? F::kWinJellyfish
                             : counter == "own"       ? F::kWinOwnCounter
                                                      : 0u;
        // Zero marks a name that matched nothing. Valid names are OR-ed together, so listing one
        // twice changes nothing.
        if (bit == 0)
            won[i].fail(
                "must be \"fish\", \"divers\", \"whales\", \"sharks\", \"jellyfish\" or \"own\", not \"" +
                counter + "\"");
        r.winCounters |= bit;
    }
    DataField templates = f["fishTemplates"];
    if (templates.size() == 0) templates.fail(where + "needs at least one fish template");
    for (size_t i = 0; i < templates.size(); ++i) {
        Creature c;
        c.variant = templates[i]["variant"].integer(1, 3);
        c.position = templates[i]["position"].vec3();
        c.speed = templates[i]["speed"].number(0.f, 50.f);
        c.runningDistance = templates[i]["runningDistance"].number(0.f, 100.f);
        r.fishTemplates.push_back(c);
    }
    DataField paths = f["paths"];
    // Five is a minimum: further paths are read and built too.
    if (paths.size() < 5) paths.fail(where + "needs five fish paths, found " + std::to_string(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        r.paths.push_back(readPoints(paths[i]["points"], 2));
    // The blocks must be filled before the kLevel14 check, which adds up their creatures.
    forEachBlock([&](const kinds::Kind& k, const kinds::WaterBuild& w) {
        r.*w.species = readSpecies(f, k, levelNumber);
    });

    // Enough prey for the counters: the fish that will ever swim (five, or all of a larger number).
    const int fishSwimming = std::max(5, r.fishToSpawn);
    // With fishToSpawn 4 the limit is 5, so asking for 5 passes and 6 fails; with fishToSpawn 12
    // up to 12 pass.
    if (r.fishToEat > fishSwimming)
        f["fishToEat"].fail(where + "asks for " + std::to_string(r.fishToEat) + " fish but only " +
                            std::to_string(fishSwimming) + " are spawned");
    if (levelNumber == game::FishManager::kLevel14) {
        // There every counted prey lowers the level's own counter, and fish count only while the
        // fish counter is above 0.
        if (r.fishToEat == 0) f["fishToEat"].fail(where + "must be above 0, or no fish counts");
        // For example, 5 swimming fish and a block of 3 creatures whose kind has hold set make 8
        // prey, so a level14Fishes of 9 is rejected. The block's kind decides, so its creatures
        // count together or not at all.
        int prey = fishSwimming;
        forEachBlock([&](const kinds::Kind& k, const kinds::WaterBuild& w) {
            if (k.hold) prey += static_cast<int>((r.*w.species).creatures.size());
        });
        if (r.level14Fishes > prey)
            f["level14Fishes"].fail(where + "asks for " + std::to_string(r.level14Fishes) +
                                    " prey but the level has only " + std::to_string(prey));
    }
    return r;
}

Object* child(const char* name, Object* parent) {
    return createObject(name, parent);
}

}  // namespace

std::vector<Roster> readRosters(const DataField& levels) {
    std::vector<Roster> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        // The level number is the record's place in the array plus one, so reordering the records
        // changes which one gets the kLevel14 check and the number shown in errors.
        out.push_back(readRoster(levels[i]["waterRoster"], static_cast<int>(i) + 1));
    }
    return out;
}

std::vector<Roster> readRosters() {
    DataFile file = DataFile::load(kFile);
    return readRosters(file.root()["levels"]);
}

void buildRoster(const Roster& r, Object& levelRoot, game::manage& director,
                 game::contracts::LevelResult& result, const Bars& bars, const Prefab& blood) {
    // The managers sit right below the level root: every creature's world pose is a walk up its
    // parents, so the tree is kept shallow.
    Object* prey = &levelRoot;

    // The context is shared by every creature built below, so its blood, director and health bar
    // canvas must be set before the first buildCreature call.
    Context ctx;
    ctx.blood = blood;
    ctx.director = &director;
    Object* canvasObject = child("HealthBars", &levelRoot);
    Canvas& barsCanvas = canvasObject->add<Canvas>();
    barsCanvas.sortOrder = 1;
    barsCanvas.matchWidthOrHeight = 1.f;
    ctx.healthBars = canvasObject;

    Object* fishObject = child("FishManager", prey);
    auto& fish = fishObject->add<game::FishManager>();
    fish.NumberOfFishesToEat = r.fishToEat;
    fish.NumberOfFishes_ = r.fishToSpawn;
    fish.DelayTime_NextWave = r.waveDelay;
    fish.Level9Fishes_ = r.level14Fishes;
    fish.winCounters = r.winCounters;
    fish.RemainingFishes_ = bars.fishLeft;
    fish.TotalFishes_ = bars.fishTotal;
    fish.gp = &result;
    // Templates become prefabs with a start position and no rotation; no fish is placed in the
    // level by this loop.
    for (const Creature& t : r.fishTemplates)
        fish.Fishes_.push_back(
            {fishPrefab(t.variant, t.speed, t.runningDistance), t.position, identityQuat()});
    Object* paths = child("FishPaths", prey);
    for (size_t i = 0; i < r.paths.size(); ++i) {
        Object* p = child(("Path" + std::to_string(i)).c_str(), paths);
        fish.Paths_.push_back(&p->add<WaypointPath>(r.paths[i]));
    }

    // The wiring is a local that holds references, so a manager may use it during its creation but
    // must not keep a reference to the wiring itself.
    RosterWiring wiring{fish, bars};
    forEachBlock([&](const kinds::Kind&, const kinds::WaterBuild& w) {
        const Species& s = r.*w.species;
        // An empty block gets no manager, so code that looks for a species manager must cope with
        // its absence.
        if (s.creatures.empty()) return;
        Component& manager = w.manager(levelRoot, s.count, wiring);
        for (const Creature& c : s.creatures)
            buildCreature(c, manager.object(), ctx);
    });
}

}  // namespace content::water
