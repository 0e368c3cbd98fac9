/*
 * Tells whether a stored number fits its key. The key is compared with the level keys of each
 * environment, whose ranges follow the level counts, and then with fixed lists of keys; the first
 * match gives the range. The check of a value starts from that lookup and returns a message, or an
 * empty string when there is nothing to report.
 */
#include "app/monkey/key_ranges.h"

#include <cstdio>
#include <limits>

#include "game/state/environments.h"
#include "game/state/pref_keys.h"

namespace app::monkey {

namespace keys = game::state::keys;

std::optional<KeyRange> rangeOf(std::string_view key) {
    constexpr double kMaxInt = std::numeric_limits<int32_t>::max();
    // Level counts are asked for on every call, so they must be installed before the first check,
    // as checkStore does.
    for (const game::state::Environment& e : game::state::environments()) {
        const double count = e.levelCount();
        // Both ends belong to the range: with 10 levels this key may hold 0 to 10, the next one 0
        // to 11.
        if (key == e.currentLevelKey) return KeyRange{0, count};
        // One past the last level once the last one is won.
        if (key == e.highestUnlockedKey) return KeyRange{0, count + 1};
        for (int level = 1; level <= e.levelCount(); ++level)
            if (key == e.starKey(level)) return KeyRange{0, 3};
    }
    for (std::string_view flag :
         {keys::kOnlyOnce, keys::kSoundOnOff, keys::kVibrationOff, keys::kInsone, keys::kInstwo,
          keys::kInsthree, keys::kCrocodile2, keys::kCrocodile3, keys::kModeoneselection, keys::kSelection})
        if (key == flag) return KeyRange{0, 1};
    for (const auto& row : keys::kCrocColorKeys)
        for (std::string_view colour : row)
            if (key == colour) return KeyRange{0, 1};
    if (key == keys::kSpeakerVolume || key == keys::kMusicVolume) return KeyRange{0, 1};
    if (key == keys::kEnv) return KeyRange{0, 4};
    if (key == keys::kMyPlayer) return KeyRange{0, 3};
    for (std::string_view count : {keys::kTotalCoins, keys::kTempReward, keys::kLevelReward,
                                   keys::kItemReward, keys::kScore, keys::kKilling})
        if (key == count) return KeyRange{0, kMaxInt};
    for (std::string_view eaten : keys::kJungleAnimalKeys)
        if (key == eaten) return KeyRange{0, kMaxInt};
    // outOfRange accepts any value under such a key, so a new key goes unchecked until it is
    // listed above.
    return std::nullopt;
}

namespace {
// Whole numbers without a fraction, others with the digits that read back as the same float.
std::string numberText(double value) {
    // An int64 needs at most 20 characters and the terminator.
    char text[40];
    if (value == static_cast<double>(static_cast<int64_t>(value)))
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}
}  // namespace

std::string outOfRange(std::string_view key, const engine::PrefValue& v) {
    std::optional<KeyRange> range = rangeOf(key);
    if (!range) return {};
    // Each kind on its own: one conditional over both would turn the integer into a float first.
    double value = 0;
    if (v.kind == engine::PrefKind::Int)
        value = v.intValue;
    else
        value = v.floatValue;
    if (value >= range->min && value <= range->max) return {};
    // Integers print exactly; a float 0.1 shows as 0.100000001.
    const std::string stored =
        v.kind == engine::PrefKind::Int ? std::to_string(v.intValue) : numberText(v.floatValue);
    return "\"" + std::string(key) + "\" is " + stored + ", outside " + numberText(range->min) + " to " +
           numberText(range->max);
}

}  // namespace app::monkey
