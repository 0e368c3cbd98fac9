// KeyRange: the values the game may store under each of its keys, for the monkey test and the kill
// soak, which check every value the game writes. Drawn from the meaning of each key in
// game/state/pref_keys.h and the level counts of game/state/environments.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/pref_value.h"

namespace app::monkey {

struct KeyRange {
    double min;
    double max;
};

// The range of `key`; nullopt for keys without one (counters the game keeps without a limit, keys
// it does not use).
std::optional<KeyRange> rangeOf(std::string_view key);

// Why `value` does not belong under `key` ("\"lockNumb\" is 2147483647, outside 0 to 11"), or
// empty when it is in range or the key has none. The value is printed exactly as stored.
std::string outOfRange(std::string_view key, const engine::PrefValue& value);

}  // namespace app::monkey
