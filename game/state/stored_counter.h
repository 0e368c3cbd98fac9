// Adding to a stored counter (the coin balance, the star score) without wrapping around: a sum
// past the 32-bit range stops at its end instead of turning the balance negative.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::state {

// Adds `amount` to the integer key and returns the new value, held within the 32-bit range.
int32_t addToCounter(std::string_view key, int32_t amount);

}  // namespace game::state
