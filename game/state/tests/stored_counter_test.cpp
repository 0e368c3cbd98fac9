// The coin balance and the star score never wrap around when they grow past the 32-bit range.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/stored_counter.h"

using game::state::addToCounter;
namespace keys = game::state::keys;

TEST(StoredCounter, AddsAndStopsAtTheEndsOfTheRange) {
    engine::resetProcessState();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t start, add, expected;
    };
    const Case cases[] = {{0, 1100, 1100}, {kMax - 10, 1100, kMax}, {kMax, 1, kMax}, {500, -200, 300}};
    for (const Case& c : cases) {
        engine::Prefs::setInt(keys::kTotalCoins, c.start);
        EXPECT_EQ(addToCounter(keys::kTotalCoins, c.add), c.expected) << c.start << " + " << c.add;
        EXPECT_EQ(engine::Prefs::getInt(keys::kTotalCoins), c.expected);
    }
}
