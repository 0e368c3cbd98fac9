#include "content/scenes/water_roster.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/kits/path_follower/waypoint_path.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/contracts/level_result.h"
#include "game/levels/water/fish_manager.h"
#include "game/levels/water/manage.h"
#include "game/levels/water/species_managers.h"

namespace content::water {

using namespace engine;

namespace {

constexpr char kFile[] = "levels/water.json";

std::vector<Vec3> readPoints(const DataField& list, size_t atLeast) {
    if (list.size() < atLeast) list.fail("needs at least " + std::to_string(atLeast) + " points");
    std::vector<Vec3> points;
    for (size_t i = 0; i < list.size(); ++i)
        points.push_back(list[i].vec3());
    return points;
}

Creature readCreature(const DataField& f, Kind kind) {
    Creature c;
    c.kind = kind;
    const bool predator = kind == Kind::Shark || kind == Kind::Crocodile;
    if (predator) {
        c.position = f["position"].vec3();
        c.attackDistance = f["attackDistance"].number(0.5f, 50.f);
        c.attackDelay = f["attackDelay"].number(0.1f, 60.f);
        c.lookingSpeed = f["lookingSpeed"].number(0.f, 50.f);
        c.movingSpeed = f["movingSpeed"].number(0.f, 50.f);
        c.damage = f["damage"].number(0.01f, 1.f);
        return c;
    }
    c.path = readPoints(f["path"], 2);
    c.speed = f["speed"].number(0.f, 50.f);
    c.runningDistance = f["runningDistance"].number(0.f, 100.f);
    if (kind == Kind::Diver && f.has("moving")) c.moving = f["moving"].boolean();
    if (kind == Kind::Whale) {
        if (f.has("dolphin") && f["dolphin"].boolean()) c.kind = Kind::Dolphin;
        c.attackDistance = f["attackDistance"].number(0.5f, 50.f);
        c.damage = f["damage"].number(0.01f, 1.f);
    }
    return c;
}

// A species block; `exact` kinds (whales, sharks, crocodiles) lower their counter at every death,
// so their counter must equal their number.
Species readSpecies(const DataField& level, const char* key, Kind kind, bool exact, int levelNumber) {
    Species s;
    if (!level.has(key)) return s;
    DataField f = level[key];
    s.count = f["count"].integer(0, 1000);
    DataField list = f["creatures"];
    for (size_t i = 0; i < list.size(); ++i)
        s.creatures.push_back(readCreature(list[i], kind));
    const int n = static_cast<int>(s.creatures.size());
    const std::string where = "Water level " + std::to_string(levelNumber) + ": ";
    if (exact && s.count != n)
        f["count"].fail(where + "must equal the number of " + key + " in the level (" + std::to_string(n) +
                        ")");
    if (!exact && s.count > n)
        f["count"].fail(where + "asks for " + std::to_string(s.count) + " " + key +
                        " but the level has only " + std::to_string(n));
    return s;
}

Roster readRoster(const DataField& f, int levelNumber) {
    Roster r;
    r.level = levelNumber;
    const std::string where = "Water level " + std::to_string(levelNumber) + ": ";
    r.fishToEat = f["fishToEat"].integer(0, 1000);
    r.fishToSpawn = f["fishToSpawn"].integer(0, 1000);
    r.waveDelay = f["waveDelay"].number(0.5f, 600.f);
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
    if (paths.size() < 5) paths.fail(where + "needs five fish paths, found " + std::to_string(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        r.paths.push_back(readPoints(paths[i]["points"], 2));
    r.divers = readSpecies(f, "divers", Kind::Diver, false, levelNumber);
    r.frogs = readSpecies(f, "frogs", Kind::Frog, false, levelNumber);
    r.turtles = readSpecies(f, "turtles", Kind::Turtle, false, levelNumber);
    r.jellyfish = readSpecies(f, "jellyfish", Kind::JellyFish, false, levelNumber);
    r.whales = readSpecies(f, "whales", Kind::Whale, true, levelNumber);
    r.sharks = readSpecies(f, "sharks", Kind::Shark, true, levelNumber);
    r.crocodiles = readSpecies(f, "crocodiles", Kind::Crocodile, true, levelNumber);

    // Enough prey for the counters: the fish that will ever swim (five, or all of a larger number).
    const int fishSwimming = std::max(5, r.fishToSpawn);
    if (r.fishToEat > fishSwimming)
        f["fishToEat"].fail(where + "asks for " + std::to_string(r.fishToEat) + " fish but only " +
                            std::to_string(fishSwimming) + " are spawned");
    if (levelNumber == game::FishManager::kLevel14) {
        // There every counted prey lowers the level's own counter, and fish count only while the
        // fish counter is above 0.
        if (r.fishToEat == 0) f["fishToEat"].fail(where + "must be above 0, or no fish counts");
        const int prey =
            fishSwimming + static_cast<int>(r.divers.creatures.size() + r.frogs.creatures.size() +
                                            r.turtles.creatures.size() + r.jellyfish.creatures.size());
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
    Object* predators = &levelRoot;

    Context ctx;
    ctx.blood = blood;
    ctx.director = &director;
    Object* canvasObject = child("HealthBars", &levelRoot);
    canvasObject->add<Canvas>().sortOrder = 1;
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
    for (const Creature& t : r.fishTemplates)
        fish.Fishes_.push_back(
            {fishPrefab(t.variant, t.speed, t.runningDistance), t.position, identityQuat()});
    Object* paths = child("FishPaths", prey);
    for (size_t i = 0; i < r.paths.size(); ++i) {
        Object* p = child(("Path" + std::to_string(i)).c_str(), paths);
        fish.Paths_.push_back(&p->add<WaypointPath>(r.paths[i]));
    }

    auto creatures = [&](const Species& s, Object& manager) {
        for (const Creature& c : s.creatures)
            buildCreature(c, manager, ctx);
    };
    if (r.divers.count > 0 || !r.divers.creatures.empty()) {
        auto& m = child("DiverManager", prey)->add<game::DiverManager>();
        m.NumberofDiversToEat = r.divers.count;
        m.RemainingDivers_ = bars.diversLeft;
        m.TotalDivers_ = bars.diversTotal;
        m.fish_ = &fish;
        fish.dm = &m;
        creatures(r.divers, m.object());
    }
    auto folded = [&](game::FoldedSpeciesManager& m, const Species& s) {
        m.Fish_ = &fish;
        creatures(s, m.object());
    };
    if (!r.frogs.creatures.empty()) {
        auto& m = child("FrogManager", prey)->add<game::FrogManager>();
        m.NumberofFrogsToEat = r.frogs.count;
        folded(m, r.frogs);
    }
    if (!r.turtles.creatures.empty()) {
        auto& m = child("TurtleManager", prey)->add<game::TurtleManager>();
        m.NumberofTurtlesToEat = r.turtles.count;
        folded(m, r.turtles);
    }
    if (!r.jellyfish.creatures.empty()) {
        auto& m = child("JellyManager", prey)->add<game::JellyManager>();
        m.NumberofJellyFishesToEat = r.jellyfish.count;
        fish.jm = &m;
        folded(m, r.jellyfish);
    }
    if (!r.whales.creatures.empty()) {
        auto& m = child("WhaleManager", prey)->add<game::WhaleManager>();
        m.NumberofWhalesToEat = r.whales.count;
        fish.wm = &m;
        folded(m, r.whales);
    }
    if (!r.sharks.creatures.empty()) {
        auto& m = child("SharkManager", predators)->add<game::SharkManager>();
        m.NumberofSharksToKill = r.sharks.count;
        m.RemainingSharks_ = bars.sharksLeft;
        m.TotalSharks_ = bars.sharksTotal;
        fish.sm = &m;
        creatures(r.sharks, m.object());
    }
    if (!r.crocodiles.creatures.empty()) {
        auto& m = child("CrocodileAIManager", predators)->add<game::CrocodileAIManager>();
        m.NumberofCrocodilesToKill_ = r.crocodiles.count;
        creatures(r.crocodiles, m.object());
    }
}

}  // namespace content::water
