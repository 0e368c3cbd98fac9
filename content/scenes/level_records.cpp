/*
 * Turns an environment's level file into checked LevelData: each reader takes a DataField, and a
 * value of the wrong shape or range ends in fail on the field at fault. The number of levels comes
 * from the files themselves, so installLevelCounts must have measured and installed them before
 * readEnvironmentLevels can hold a file against its count; that function makes the call itself.
 * readLevel then reads a level's target counts before its roster, because the roster is checked
 * against them. The level number and the panel name depend on the place in the list and are added
 * after readLevel returns.
 */
#include "content/scenes/level_records.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "content/scenes/creature_kinds.h"
#include "content/scenes/data_file.h"
#include "game/state/level_counts.h"

namespace content::level {

namespace {

using game::state::kEnvWater;

// The most of one kind a level may count or hold, and the longest lists of a level.
constexpr int kMaxCreatures = 200;
constexpr size_t kMaxRosterEntries = 64;
constexpr size_t kMaxPathPoints = 256;
// As many as there are bar names. A name given twice only sets its flag again.
constexpr size_t kMaxBars = 3;

// The Vec2's y carries world z, so bounds from (-50, -20) to (50, 80) read "x -50 to 50, z -20 to
// 80".
std::string describe(const Bounds& b) {
    std::ostringstream s;
    s << "x " << b.min.x << " to " << b.max.x << ", z " << b.min.y << " to " << b.max.y;
    return s.str();
}

// Takes p as world x and z. Height is not checked, and a point exactly on the edge counts as
// inside.
void checkOnGround(const DataField& field, engine::Vec2 p, const Bounds& ground) {
    if (!ground.contains(p)) field.fail("lies outside the ground (" + describe(ground) + ")");
}

// A target text; "{killing}" is the only placeholder the director fills in.
std::string targetText(const DataField& field) {
    std::string text = field.text();
    // Each "{" must begin the placeholder, and the search goes on one character past the last hit.
    // "Eat {killing} of {total}" passes at the first brace and fails at the second; a lone "}" is
    // not looked at.
    for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
        if (text.compare(at, game::state::kKillingPlaceholder.size(), game::state::kKillingPlaceholder) != 0)
            field.fail("has an unknown placeholder; only {killing} is filled in");
    return text;
}

// Returns from inside the search. The end of the function has no return because fail leaves by
// throwing, with the allowed kinds listed in the message.
std::string kindOf(const DataField& field, int env) {
    const std::vector<std::string>& kinds = creatureKinds(env);
    std::string kind = field.text();
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) return kind;
    std::string list;
    for (const std::string& k : kinds)
        list += (list.empty() ? "" : ", ") + k;
    field.fail("must be one of " + list + ", not \"" + kind + "\"");
}

// Checking the two corners is enough: the ground is an axis-aligned box, so an area whose min and
// max lie inside it lies inside as a whole. An area with min equal to max passes.
Bounds readArea(const DataField& field, const Bounds& ground) {
    field.allowOnly({"min", "max"});
    Bounds area{field["min"].vec2(), field["max"].vec2()};
    if (area.min.x > area.max.x || area.min.y > area.max.y) field["max"].fail("must not lie below min");
    checkOnGround(field["min"], area.min, ground);
    checkOnGround(field["max"], area.max, ground);
    return area;
}

// Fills exactly one of spawnPoints and spawnArea; whoever places the creatures can tell the two
// cases apart by whether spawnArea holds a value.
RosterEntry readRosterEntry(const DataField& field, int env, const Bounds& ground) {
    field.allowOnly({"kind", "count", "spawn", "path", "speed", "damage"});
    RosterEntry e;
    e.kind = kindOf(field["kind"], env);
    e.count = field["count"].integer(1, kMaxCreatures);
    DataField spawn = field["spawn"];
    spawn.allowOnly({"points", "area"});
    if (spawn.has("points") == spawn.has("area"))
        spawn.fail("needs either points or area, not both or neither");
    if (spawn.has("points")) {
        DataField points = spawn["points"];
        if (points.size() == 0) points.fail("needs at least one point");
        for (size_t i = 0, n = points.size(kMaxCreatures); i < n; ++i) {
            // The full position is kept, height included, while the ground check uses x and z
            // alone.
            engine::Vec3 p = points[i].vec3();
            checkOnGround(points[i], {p.x, p.z}, ground);
            e.spawnPoints.push_back(p);
        }
    } else {
        e.spawnArea = readArea(spawn["area"], ground);
    }
    DataField path = field["path"];
    // Waypoints are not held to the ground bounds as spawn points are, so a path may lead outside
    // them.
    for (size_t i = 0, n = path.size(kMaxPathPoints); i < n; ++i)
        e.path.push_back(path[i].vec3());
    e.speed = field["speed"].number(0.f, 50.f);
    e.damage = field["damage"].number(0.f, 1.f);
    return e;
}

LevelData readLevel(const DataField& field, const game::state::Environment& env, const Bounds& ground) {
    // One roster per level: the land levels' list of creatures, or the Water hunt's own (read with
    // the Water scene, water_roster.h).
    const bool water = env.env == kEnvWater;
    // The two key sets differ in the roster, so "roster" in the Water file or "waterRoster" in a
    // land file fails as an unknown key.
    if (water)
        field.allowOnly({"panel", "intro", "start", "target", "bars", "reward", "waterRoster", "place"});
    else
        field.allowOnly({"panel", "intro", "start", "target", "bars", "reward", "roster"});
    LevelData d;
    game::state::LevelRecord& r = d.record;

    DataField panel = field["panel"];
    panel.allowOnly({"title", "text"});
    d.panel = readPanel(panel, "");

    DataField intro = field["intro"];
    if (!intro.isNull()) d.intro = intro.text();

    DataField start = field["start"];
    // A null start is accepted on Water and refused on land. A start that is given is read and
    // checked against the ground in both cases.
    if (!start.isNull()) {
        start.allowOnly({"position", "yaw"});
        game::state::RigStart s{start["position"].vec3(), start["yaw"].number(0.f, 360.f)};
        checkOnGround(start["position"], {s.position.x, s.position.z}, ground);
        r.start = s;
    } else if (env.env != kEnvWater) {
        start.fail("a land level needs a start pose");
    }

    DataField target = field["target"];
    target.allowOnly({"text", "counts"});
    r.target = targetText(target["text"]);
    DataField counts = target["counts"];
    counts.expectObject();  // its keys are the kinds, checked below
    for (const auto& item : counts.json().items()) {
        // Fetched before the kind is checked, so that an unknown kind is reported at its own key.
        DataField count = counts[item.key().c_str()];
        const std::vector<std::string>& kinds = creatureKinds(env.env);
        if (std::find(kinds.begin(), kinds.end(), item.key()) == kinds.end())
            count.fail("is not a creature kind of this environment");
        d.counts.emplace_back(item.key(), count.integer(1, kMaxCreatures));
    }

    DataField bars = field["bars"];
    for (size_t b = 0, n = bars.size(kMaxBars); b < n; ++b) {
        std::string bar = bars[b].text();
        if (bar == "fish")
            r.fishBar = true;
        else if (bar == "diver")
            r.diverBar = true;
        else if (bar == "shark")
            r.sharkBar = true;
        else
            bars[b].fail("must be \"fish\", \"diver\" or \"shark\", not \"" + bar + "\"");
    }

    DataField reward = field["reward"];
    if (!reward.isNull()) {
        reward.allowOnly({"coins", "item"});
        r.reward =
            game::state::LevelReward{reward["coins"].integer(0, 100000), reward["item"].integer(0, 100000)};
    }

    if (water) {
        // Only its shape is checked here. Returning now also keeps the target counts of a Water
        // level from being compared with the land roster, which stays empty.
        field["waterRoster"].expectObject();
        return d;
    }
    DataField roster = field["roster"];
    for (size_t i = 0, n = roster.size(kMaxRosterEntries); i < n; ++i)
        d.roster.push_back(readRosterEntry(roster[i], env.env, ground));
    // A roster, once given, has to hold every creature the target counts.
    if (!d.roster.empty())
        for (const auto& [kind, wanted] : d.counts) {
            // Entries of one kind add up: groups of 3 and 4 fish hold 7, which satisfies a target
            // of 7 and fails one of 8. Holding more than the target is allowed.
            int held = 0;
            for (const RosterEntry& e : d.roster)
                if (e.kind == kind) held += e.count;
            if (held < wanted)
                counts[kind.c_str()].fail("asks for " + std::to_string(wanted) + " but the roster holds " +
                                          std::to_string(held));
        }
    return d;
}

}  // namespace

// Whatever is not Water gets the land list, so Beach, Forest and Jungle share one set of kinds.
const std::vector<std::string>& creatureKinds(int env) {
    return kinds::names(env == kEnvWater ? kinds::Habitat::Water : kinds::Habitat::Land);
}

// The records are copied, so object indices have to be set on `levels` before this call; later
// changes do not reach the result.
game::state::EnvironmentLevels EnvironmentLevelData::records() const {
    game::state::EnvironmentLevels out;
    out.env = env;
    out.unknownLevelTarget = unknownLevelTarget;
    out.levels.reserve(levels.size());
    for (const LevelData& l : levels)
        out.levels.push_back(l.record);
    return out;
}

std::string levelFileName(const game::state::Environment& env) {
    std::string name(env.name);
    // Turns the name "Beach" into "levels/beach.json". The unsigned char matters because
    // std::tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "levels/" + name + ".json";
}

DataFile loadLevelFile(const game::state::Environment& env) {
    return DataFile::load(levelFileName(env));
}

void installLevelCounts() {
    using game::state::LevelCounts;
    // Counts equal to a default-made LevelCounts mean that nothing is installed yet. After a
    // successful run later calls stop here without touching the files.
    if (game::state::installedLevelCounts().counts != LevelCounts{}.counts) return;
    LevelCounts counts;
    // The files are kept until the end, so that a clash found across all the counts can still be
    // reported against the file it belongs to.
    std::vector<DataFile> files;
    for (const game::state::Environment& env : game::state::environments()) {
        DataField levels = files.emplace_back(loadLevelFile(env)).root()["levels"];
        const size_t n = levels.size(static_cast<size_t>(game::state::kMaxLevels));
        if (n == 0) levels.fail("needs at least one level");
        counts.set(env.env, static_cast<int>(n));
    }
    int env = 0;
    // nameClash sets env to the environment at fault. Environment 3 is files[2], which relies on
    // environments() listing them in number order from 1.
    if (std::string clash = game::state::nameClash(counts, &env); !clash.empty())
        files[static_cast<size_t>(env - 1)].root()["levels"].fail(clash);
    // Installed last: if a file fails, nothing is installed and the next call reads them all
    // again.
    game::state::installLevelCounts(counts);
}

EnvironmentLevelData readEnvironmentLevels(const game::state::Environment& env, const Bounds& ground) {
    return readEnvironmentLevels(loadLevelFile(env), env, ground);
}

EnvironmentLevelData readEnvironmentLevels(const DataFile& file, const game::state::Environment& env,
                                           const Bounds& ground) {
    // Has to come before env.levelCount() is used below, since that is the installed count.
    installLevelCounts();
    DataField root = file.root();
    root.allowOnly({"$schema", "unknownLevelTarget", "levels"});
    if (root.has("$schema")) root["$schema"].text();

    EnvironmentLevelData d;
    d.env = env.env;
    if (DataField unknown = root["unknownLevelTarget"]; !unknown.isNull())
        d.unknownLevelTarget = targetText(unknown);
    DataField levels = root["levels"];
    levels.expectSize(static_cast<size_t>(env.levelCount()));
    for (size_t i = 0; i < levels.size(); ++i) {
        LevelData level = readLevel(levels.level(i), env, ground);
        // List positions start at 0 and levels at 1: with the environment name "Beach" the first
        // entry becomes level 1 with the panel "Beach1".
        level.record.level = static_cast<int>(i) + 1;
        level.panel.name = std::string(env.name) + std::to_string(i + 1);
        d.levels.push_back(std::move(level));
    }
    return d;
}

}  // namespace content::level
