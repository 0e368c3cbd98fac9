// BotScope: which levels the autoplay bot is to win, from the word after --autoplay: "all", an
// environment ("beach", "forest", "jungle", "water"), or an environment with one level or a range
// ("water:5", "beach:1-3").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::bot {

struct ScopeRange {
    int env = 0;    // the "env" value of the environment (1 Beach, 2 Forest, 3 Water, 4 Jungle)
    int first = 1;  // levels first..last, counted from 1
    int last = 1;
};

struct BotScope {
    // In the order the bot plays them: Beach, Forest, Jungle, Water.
    std::vector<ScopeRange> ranges;
    int levelCount() const;
    bool contains(int env, int level) const;
};

// The scope a text names; nothing, with a message naming the problem, for anything else.
std::optional<BotScope> parseBotScope(std::string_view text, std::string& error);

// "Beach", "Forest", "Water", "Jungle" (or "env 7" for a value outside them).
std::string environmentName(int env);

}  // namespace app::bot
