// The environment table and the key catalogue the rest of the game builds on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game::state {
namespace {

// Copies the keys into strings so that comparing two lists compares their text and not pointers.
// An environment without star keys gives an empty list, which is what the Jungle row expects.
std::vector<std::string> starKeysOf(const Environment& e) {
    return {e.starKeys.begin(), e.starKeys.end()};
}

// Counts from 1 and puts the number between prefix and suffix: ("L", 10, "1Star") gives "L11Star",
// "L21Star" and so on up to "L101Star".
std::vector<std::string> numbered(const std::string& prefix, int count, const std::string& suffix) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n)
        out.push_back(prefix + std::to_string(n) + suffix);
    return out;
}

TEST(Environments, TableMatchesTheStoredKeys) {
    struct Row {
        int env;
        const char* name;
        int levels;
        const char* current;
        const char* unlocked;
        std::vector<std::string> stars;
        const char* help;
        const char* scene;
    };
    // The expected keys are spelled out here instead of taken from the constants, so a changed key
    // string fails the test. Such a change would leave values already stored under the old key
    // unread.
    const std::vector<Row> rows = {
        {1, "Beach", 10, "LevelNumber", "lockNumb", numbered("L", 10, "Star"), "insone", "Game4"},
        {2, "Forest", 10, "LevelNumber1", "lockNumb1", numbered("L", 10, "1Star"), "instwo", "Game4"},
        {3, "Water", 15, "LevelNumber2", "lockNumb2", numbered("L", 15, "MineStar"), "insthree", "Game6"},
        {4, "Jungle", 10, "LevelNumber3", "lockNumb3", {}, "instwo", "Game4"},
    };
    // Both assertions end the test at once: this one before rows are matched to entries, the null
    // check below before the entry is dereferenced.
    ASSERT_EQ(environments().size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Environment* e = environmentFor(row.env);
        ASSERT_NE(e, nullptr);
        // The lookup must return the table's own entry, found at position env - 1, so the table
        // has to stay in the order of the environment numbers.
        EXPECT_EQ(e, &environments()[static_cast<size_t>(row.env - 1)]);
        EXPECT_EQ(e->env, row.env);
        EXPECT_EQ(e->name, row.name);
        EXPECT_EQ(e->levelCount, row.levels);
        EXPECT_STREQ(e->currentLevelKey, row.current);
        EXPECT_STREQ(e->highestUnlockedKey, row.unlocked);
        EXPECT_EQ(starKeysOf(*e), row.stars);
        EXPECT_STREQ(e->helpKey, row.help);
        EXPECT_STREQ(e->levelScene, row.scene);
    }
    // Spot checks of the irregular Forest list: level 10 is "L101Star", not "L10Star".
    EXPECT_STREQ(environmentFor(kEnvForest)->starKey(1), "L11Star");
    EXPECT_STREQ(environmentFor(kEnvForest)->starKey(10), "L101Star");
    EXPECT_STREQ(environmentFor(kEnvWater)->starKey(15), "L15MineStar");
}

TEST(Environments, ValuesOutsideTheirRangeFindNothing) {
    // 0 is a value the game really meets: it is what the environment key reads before the player
    // has chosen.
    for (int env : {0, -1, 5, 100})
        EXPECT_EQ(environmentFor(env), nullptr) << env;
    const Environment& beach = *environmentFor(kEnvBeach);
    const Environment& jungle = *environmentFor(kEnvJungle);
    const Environment& water = *environmentFor(kEnvWater);
    // Levels count from 1, so 0 and 11 lie just outside Beach's ten levels, while 15 is still a
    // level of Water.
    EXPECT_EQ(beach.starKey(0), nullptr);
    EXPECT_EQ(beach.starKey(11), nullptr);
    EXPECT_EQ(jungle.starKey(1), nullptr);  // Jungle wins write no stars
    EXPECT_TRUE(water.hasLevel(15));
    EXPECT_FALSE(beach.hasLevel(11));
    EXPECT_FALSE(beach.hasLevel(0));
}

TEST(Environments, ForestAndJungleShareTheirHelpFlag) {
    // This compares pointers, so both entries must name the same constant. Help shown in one of
    // the two environments then counts as shown in the other.
    EXPECT_EQ(environmentFor(kEnvForest)->helpKey, environmentFor(kEnvJungle)->helpKey);
    EXPECT_NE(environmentFor(kEnvBeach)->helpKey, environmentFor(kEnvWater)->helpKey);
}

// The expected size is a fixed number, so a key added to the catalogue needs that number raised as
// well.
TEST(PrefKeys, CatalogueHoldsEveryKeyOnceWithItsKind) {
    std::set<std::string> seen;
    for (const auto& info : keys::allKeys())
        EXPECT_TRUE(seen.insert(info.key).second) << "listed twice: " << info.key;
    // Every key the environment table names is in the catalogue.
    for (const Environment& e : environments()) {
        // Forest and Jungle name the same help key; it is merely looked up twice here and does not
        // affect the size check.
        for (const char* key : {e.currentLevelKey, e.highestUnlockedKey, e.helpKey})
            EXPECT_TRUE(seen.count(key)) << key;
        for (const char* key : e.starKeys)
            EXPECT_TRUE(seen.count(key)) << key;
    }
    // 4 settings, env, 8 level keys, 35 star keys, 3 help flags, 5 coin keys, 3 + 12 store keys,
    // 2 flow flags, 8 land counters, 5 leftovers.
    EXPECT_EQ(seen.size(), 86u);
    EXPECT_EQ(keys::keyInfo("SpeakerVolume")->kind, engine::PrefKind::Float);
    EXPECT_EQ(keys::keyInfo("MusicVolume")->kind, engine::PrefKind::Float);
    EXPECT_EQ(keys::keyInfo("TotalCoins")->kind, engine::PrefKind::Int);
    EXPECT_EQ(keys::keyInfo("totalcoins"), nullptr);
}

TEST(PrefKeys, StoreKeysByNumber) {
    EXPECT_STREQ(keys::crocColorKey(1, 1), "Croc1Color1");
    EXPECT_STREQ(keys::crocColorKey(3, 4), "Croc3Color4");
    EXPECT_STREQ(keys::crocColorKey(2, 3), "Croc2Color3");
    // 0 and 5 are the nearest values outside the crocodile range 1 to 3 and the colour range 1 to
    // 4.
    EXPECT_EQ(keys::crocColorKey(0, 1), nullptr);
    EXPECT_EQ(keys::crocColorKey(1, 5), nullptr);
    EXPECT_STREQ(keys::crocodileKey(2), "Crocodile2");
    EXPECT_STREQ(keys::crocodileKey(3), "Crocodile3");
    // Crocodile 1 is free and so has no bought flag.
    EXPECT_EQ(keys::crocodileKey(1), nullptr);
}

TEST(SceneNames, AreTheNamesTheScenesAreBuiltUnder) {
    EXPECT_STREQ(scenes::kMainMenu, "PlayScreen1");
    EXPECT_STREQ(scenes::kLandLevel, "Game4");
    EXPECT_STREQ(scenes::kWaterLevel, "Game6");
    EXPECT_STREQ(scenes::kReward, "GAME5");
    EXPECT_STREQ(scenes::kLoading, "Loading");
}

}  // namespace
}  // namespace game::state
