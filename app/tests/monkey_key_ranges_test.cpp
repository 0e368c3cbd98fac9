// The ranges the monkey and the kill soak hold every stored value to, and how a value out of its
// range is reported.
#include <gtest/gtest.h>

#include "app/monkey/key_ranges.h"
#include "engine/core/engine.h"
#include "game/state/environments.h"
#include "game/state/level_counts.h"

namespace {

using app::monkey::outOfRange;
using engine::PrefValue;

// Pins what outOfRange returns for a key and its stored value: a message quoting both with the
// allowed range, or an empty string when there is nothing to report. The fixture installs fixed
// level counts before the test, because the expected level and lock limits follow from them, and
// resets the process state on both sides.
class KeyRangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::resetProcessState();
        game::state::LevelCounts counts;
        counts.set(game::state::kEnvBeach, 10);
        counts.set(game::state::kEnvForest, 10);
        // The one count that differs from 10: the table expects LevelNumber2 to stop at 15, while
        // lockNumb2 may still hold 16.
        counts.set(game::state::kEnvWater, 15);
        counts.set(game::state::kEnvJungle, 10);
        game::state::installLevelCounts(counts);
    }
    void TearDown() override { engine::resetProcessState(); }
};

TEST_F(KeyRangesTest, AValueOutOfRangeIsReportedExactlyAsStored) {
    struct Case {
        const char* key;
        PrefValue value;
        const char* expected;
    };
    // An empty expectation covers both a value within range and a key with no known range, such as
    // "no such key" with -5. The lowest int is written as -2147483647 - 1 because 2147483648 does
    // not fit an int before the minus applies.
    const Case cases[] = {
        {"lockNumb", PrefValue::ofInt(2147483647), "\"lockNumb\" is 2147483647, outside 0 to 11"},
        {"LevelNumber2", PrefValue::ofInt(-2147483647 - 1),
         "\"LevelNumber2\" is -2147483648, outside 0 to 15"},
        {"lockNumb2", PrefValue::ofInt(16), ""},
        {"LevelNumber2", PrefValue::ofInt(16), "\"LevelNumber2\" is 16, outside 0 to 15"},
        {"MusicVolume", PrefValue::ofFloat(1.25f), "\"MusicVolume\" is 1.25, outside 0 to 1"},
        {"MusicVolume", PrefValue::ofFloat(0.75f), ""},
        {"TotalCoins", PrefValue::ofInt(-1), "\"TotalCoins\" is -1, outside 0 to 2147483647"},
        {"TotalCoins", PrefValue::ofInt(2147483647), ""},
        {"no such key", PrefValue::ofInt(-5), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outOfRange(c.key, c.value), c.expected) << c.key;
}

}  // namespace
