/*
 * Reads a counter, adds to it, clamps the sum and stores the value it returns.
 */
#include "game/state/stored_counter.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/prefs.h"

namespace game::state {

int32_t addToCounter(std::string_view key, int32_t amount) {
    // Two 32-bit values cannot overflow a 64-bit sum.
    int64_t sum = int64_t{engine::Prefs::getInt(key)} + amount;
    auto value = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    engine::Prefs::setInt(key, value);
    return value;
}

}  // namespace game::state
