/*
 * Turns the word after --autoplay into ranges of levels and answers questions about them.
 * parseBotScope refreshes the level counts, lowercases the text, then either lists every
 * environment of the play order in full or looks up one environment and narrows it to the levels
 * after the colon. Failures come back as nullopt with a message in the caller's error string,
 * which stays untouched on success.
 */
#include "app/bot/bot_scope.h"

#include <cctype>

#include "content/scenes/level_records.h"
#include "game/state/environments.h"

namespace app::bot {

namespace {

namespace st = game::state;

// The order of play: the land environments first, Water last.
constexpr int kPlayOrder[] = {st::kEnvBeach, st::kEnvForest, st::kEnvJungle, st::kEnvWater};

std::string lower(std::string_view s) {
    // The cast to unsigned char matters because std::tolower is undefined for negative char values
    // other than EOF.
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A level number: digits only, no sign or blanks, within 1..count.
bool parseLevel(std::string_view s, int count, int& out) {
    // Three digits at most keep n at 999 or below, so the sum cannot overflow; out is written only
    // once the number has passed every check.
    if (s.empty() || s.size() > 3) return false;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > count) return false;
    out = n;
    return true;
}

const char* kScopeForms =
    "all, beach, forest, jungle, water, or an environment with a level or a range "
    "such as water:5 or beach:1-3";

}  // namespace

// Both ends of a range count, so beach:1-3 adds 3 - 1 + 1 = 3.
int BotScope::levelCount() const {
    int n = 0;
    for (const ScopeRange& r : ranges)
        n += r.last - r.first + 1;
    return n;
}

bool BotScope::contains(int env, int level) const {
    for (const ScopeRange& r : ranges)
        if (r.env == env && level >= r.first && level <= r.last) return true;
    return false;
}

std::string environmentName(int env) {
    if (const st::Environment* e = st::environmentFor(env)) return std::string(e->name);
    return "env " + std::to_string(env);
}

std::optional<BotScope> parseBotScope(std::string_view text, std::string& error) {
    // The levels there are: as many as the level files hold.
    try {
        // Must stay ahead of the levelCount() calls below, which set and check the bounds.
        content::level::installLevelCounts();
    } catch (const content::DataError& e) {
        error = "--autoplay: the levels cannot be counted: " + std::string(e.what());
        return std::nullopt;
    }
    BotScope scope;
    const std::string word = lower(text);
    if (word == "all") {
        for (int env : kPlayOrder)
            scope.ranges.push_back({env, 1, st::environmentFor(env)->levelCount()});
        return scope;
    }
    // Without a colon find gives npos, and substr(0, npos) keeps the whole word as the name.
    const size_t colon = word.find(':');
    const std::string name = word.substr(0, colon);
    const st::Environment* found = nullptr;
    for (const st::Environment& e : st::environments())
        if (lower(e.name) == name) found = &e;
    if (!found) {
        error = "--autoplay takes " + std::string(kScopeForms) + ", not '" + std::string(text) + "'";
        return std::nullopt;
    }
    ScopeRange range{found->env, 1, found->levelCount()};
    if (colon != std::string::npos) {
        const std::string levels = word.substr(colon + 1);
        // "water:5" has no dash, so both ends become 5. "1-" leaves an empty end and "1-2-3"
        // leaves "2-3"; parseLevel refuses both.
        const size_t dash = levels.find('-');
        const std::string from = levels.substr(0, dash);
        const std::string to = dash == std::string::npos ? from : levels.substr(dash + 1);
        const std::string bounds =
            std::string(found->name) + " has levels 1 to " + std::to_string(found->levelCount());
        if (!parseLevel(from, found->levelCount(), range.first) ||
            !parseLevel(to, found->levelCount(), range.last)) {
            error = "--autoplay " + std::string(text) + ": '" + levels +
                    "' is no level or range of levels (" + bounds + ", written as 5 or 1-3)";
            return std::nullopt;
        }
        // For 3-1 the message suggests 1-3.
        if (range.first > range.last) {
            error = "--autoplay " + std::string(text) + ": the range ends before it starts (write " +
                    std::to_string(range.last) + "-" + std::to_string(range.first) + ")";
            return std::nullopt;
        }
    }
    scope.ranges.push_back(range);
    return scope;
}

}  // namespace app::bot
