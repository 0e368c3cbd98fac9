#include "game/state/level_counts.h"

#include <map>

#include "engine/core/process_reset.h"
#include "game/state/environments.h"

namespace game::state {

namespace {
LevelCounts installed;
SNAPMIRE_RESET_WITH_PROCESS(installed);

std::string levelName(const Environment& e, int level) {
    return std::string(e.name) + " level " + std::to_string(level);
}
}  // namespace

void installLevelCounts(const LevelCounts& counts) {
    installed = counts;
}

const LevelCounts& installedLevelCounts() {
    return installed;
}

std::string nameClash(const LevelCounts& counts, int* env) {
    // Under `counts`, not the installed counts: the names come from the patterns alone.
    std::map<std::string, std::string> starKeys, operations;
    auto claim = [](std::map<std::string, std::string>& taken, const std::string& name,
                    const std::string& who, const char* what) -> std::string {
        auto [it, fresh] = taken.emplace(name, who);
        if (fresh) return {};
        return it->second + " and " + who + " would both use the " + what + " \"" + name + "\"";
    };
    // Level by level across the environments, so the later level of a clash is the one beyond the
    // other's: Beach level 11 meets Forest level 1, and Beach is the file to blame.
    for (int level = 1; level <= kMaxLevels; ++level)
        for (const Environment& e : environments()) {
            if (level > counts.of(e.env)) continue;
            const std::string who = levelName(e, level);
            std::string clash;
            if (e.starSuffix) clash = claim(starKeys, e.starKeyFor(level), who, "star key");
            if (clash.empty()) clash = claim(operations, e.levelOperationFor(level), who, "level operation");
            if (!clash.empty()) {
                if (env) *env = e.env;
                return clash;
            }
        }
    return {};
}

}  // namespace game::state
