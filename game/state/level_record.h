// LevelRecord: what a level scene needs to know of one level, as plain game data. The scene builder
// fills the records from the level files; the level director activates what the record of the stored
// environment and level names, and the level result pays its reward.
//
//   if (const LevelRecord* r = book->find(env, level)) activateAt(instructions, r->panel);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace game::state {

// Where the player rig stands when a level starts: world position and yaw in degrees.
struct RigStart {
    engine::Vec3 position{0.f};
    float yaw = 0.f;
};

// Coins added to the balance on a win, and the item reward the reward screen shows.
struct LevelReward {
    int coins = 0;
    int item = 0;
};

struct LevelRecord {
    int level = 0;  // 1 to the environment's level count
    // Indices into the director's object arrays; -1 where the level has none.
    int panel = -1;      // `instructions`
    int root = -1;       // `levels`
    int mineLevel = -1;  // `MineLevels_`
    int introText = -1;  // `Intr_text`
    // Empty: the rig stays where the scene put it.
    std::optional<RigStart> start;
    // The target text; kKillingPlaceholder stands for the stored kill target.
    std::string target;
    bool fishBar = false;
    bool diverBar = false;
    bool sharkBar = false;
    // Empty: a win pays nothing and writes no reward keys (Jungle).
    std::optional<LevelReward> reward;
};

inline constexpr std::string_view kKillingPlaceholder = "{killing}";

// The records of one environment.
struct EnvironmentLevels {
    int env = 0;
    // Written when the stored level has no record; empty for none.
    std::string unknownLevelTarget;
    std::vector<LevelRecord> levels;  // level n at [n - 1]
};

// The records of every environment a level scene plays.
struct LevelBook {
    std::vector<EnvironmentLevels> environments;

    const EnvironmentLevels* environment(int env) const {
        for (const EnvironmentLevels& e : environments)
            if (e.env == env) return &e;
        return nullptr;
    }
    // The record of `level` of `env`, or nullptr when there is none.
    const LevelRecord* find(int env, int level) const {
        const EnvironmentLevels* e = environment(env);
        if (!e || level < 1 || static_cast<size_t>(level) > e->levels.size()) return nullptr;
        return &e->levels[static_cast<size_t>(level - 1)];
    }
};

// `text` with every kKillingPlaceholder replaced by `killing` in decimal.
std::string fillTarget(std::string_view text, int killing);

}  // namespace game::state
