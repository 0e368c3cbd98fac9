// The environment table, the level counts with the names made from them, the typed progress and
// the key catalogue the rest of the game builds on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "game/state/environment_progress.h"
#include "game/state/environments.h"
#include "game/state/level_counts.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace game::state {
namespace {

// Builds the expected names from 1 to `count` as prefix, n times `step`, suffix. A step of 11
// gives the Forest operations: n = 1 is "Level11", n = 2 "Level22" and n = 10 "Level110". A count
// of 0 gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int count, const std::string& suffix,
                                  int step = 1) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n)
        out.push_back(prefix + std::to_string(n * step) + suffix);
    return out;
}

// The counts the shipped level files hold.
LevelCounts shipped() {
    LevelCounts c;
    // Ten is the most Beach can have beside any Forest level: Beach level 11 would use "L11Star",
    // which is already the star key of Forest level 1.
    c.set(kEnvBeach, 10);
    c.set(kEnvForest, 10);
    c.set(kEnvWater, 15);
    c.set(kEnvJungle, 10);
    return c;
}

// Gives each test the shipped level counts on a freshly reset process, and resets again afterwards
// so that no installed counts reach the next test.
class EnvironmentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset has to come first, because it also drops installed counts; the other way
        // round, every environment would have no levels.
        engine::resetProcessState();
        installLevelCounts(shipped());
    }
    void TearDown() override { engine::resetProcessState(); }
};

TEST_F(EnvironmentsTest, TableMatchesTheStoredKeys) {
    // One row holds everything the table says about an environment, with the keys and scene names
    // as literals, so a changed constant in the game code shows up here as a difference.
    struct Row {
        int env;
        const char* name;
        int levels;
        const char* current;
        const char* unlocked;
        std::vector<std::string> stars;
        std::vector<std::string> operations;
        const char* help;
        const char* scene;
    };
    const std::vector<Row> rows = {
        {1, "Beach", 10, "LevelNumber", "lockNumb", numbered("L", 10, "Star"), numbered("Level", 10, ""),
         "insone", "Game4"},
        {2, "Forest", 10, "LevelNumber1", "lockNumb1", numbered("L", 10, "1Star"),
         numbered("Level", 10, "", 11), "instwo", "Game4"},
        {3, "Water", 15, "LevelNumber2", "lockNumb2", numbered("L", 15, "MineStar"),
         numbered("MineLevel", 15, ""), "insthree", "Game6"},
        {4,
         "Jungle",
         10,
         "LevelNumber3",
         "lockNumb3",
         {},
         numbered("LevelJungle", 10, ""),
         "instwo",
         "Game4"},
    };
    // Stops the test here on a mismatch, since the loop below indexes the table by each row's
    // environment number.
    ASSERT_EQ(environments().size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Environment* e = environmentFor(row.env);
        ASSERT_NE(e, nullptr);
        // The lookup hands out the table's own entry, not a copy, and environment n sits at
        // position n - 1: Water, 3, is at index 2.
        EXPECT_EQ(e, &environments()[static_cast<size_t>(row.env - 1)]);
        EXPECT_EQ(e->env, row.env);
        EXPECT_EQ(e->name, row.name);
        EXPECT_EQ(e->levelCount(), row.levels);
        EXPECT_STREQ(e->currentLevelKey, row.current);
        EXPECT_STREQ(e->highestUnlockedKey, row.unlocked);
        std::vector<std::string> stars, operations;
        for (int level = 1; level <= e->levelCount(); ++level) {
            // Empty keys are left out, so Jungle, which has no star key for any level, ends with
            // an empty list that equals its {} row.
            if (std::string key = e->starKey(level); !key.empty()) stars.push_back(key);
            operations.push_back(e->levelOperation(level));
        }
        EXPECT_EQ(stars, row.stars);
        EXPECT_EQ(operations, row.operations);
        EXPECT_STREQ(e->helpKey, row.help);
        EXPECT_STREQ(e->levelScene, row.scene);
    }
    // Spot checks of the irregular Forest names: level 10 is "L101Star" and "Level110".
    EXPECT_EQ(environmentFor(kEnvForest)->starKey(1), "L11Star");
    EXPECT_EQ(environmentFor(kEnvForest)->starKey(10), "L101Star");
    EXPECT_EQ(environmentFor(kEnvForest)->levelOperation(10), "Level110");
    EXPECT_EQ(environmentFor(kEnvWater)->starKey(15), "L15MineStar");
}

TEST_F(EnvironmentsTest, ValuesOutsideTheirRangeFindNothing) {
    // 0 is what the "env" key reads before the player has chosen, and 5 is the first number past
    // Jungle.
    for (int env : {0, -1, 5, 100})
        EXPECT_EQ(environmentFor(env), nullptr) << env;
    const Environment& beach = *environmentFor(kEnvBeach);
    const Environment& jungle = *environmentFor(kEnvJungle);
    const Environment& water = *environmentFor(kEnvWater);
    EXPECT_EQ(beach.starKey(0), "");
    // The range check matters here: joined without it, the name would be "L11Star", the key of
    // Forest level 1, and a Beach win would overwrite the Forest stars.
    EXPECT_EQ(beach.starKey(11), "");
    EXPECT_EQ(beach.levelOperation(11), "");
    EXPECT_EQ(jungle.starKey(1), "");  // Jungle wins write no stars
    EXPECT_TRUE(water.hasLevel(15));
    EXPECT_FALSE(water.hasLevel(16));
    EXPECT_FALSE(beach.hasLevel(11));
    EXPECT_FALSE(beach.hasLevel(0));
}

TEST_F(EnvironmentsTest, CountsComeFromWhatIsInstalledAndTheNamesFollow) {
    LevelCounts counts = shipped();
    counts.set(kEnvWater, 16);
    // A second install replaces the counts from SetUp, so Water goes from 15 levels to 16 without
    // any change to the table.
    installLevelCounts(counts);
    const Environment& water = *environmentFor(kEnvWater);
    EXPECT_EQ(water.levelCount(), 16);
    EXPECT_EQ(water.starKey(16), "L16MineStar");
    EXPECT_EQ(water.levelOperation(16), "MineLevel16");
    EXPECT_EQ(keys::keyInfo("L16MineStar")->kind, engine::PrefKind::Int);
    // The key catalogue follows the installed counts too: level 16 now has an entry, while level
    // 17 is one past the end.
    EXPECT_EQ(keys::keyInfo("L17MineStar"), nullptr);

    engine::resetProcessState();  // nothing installed: no levels at all
    // `water` was taken before the reset and is still the same table entry. It holds no count of
    // its own, so the call now reports 0.
    EXPECT_EQ(water.levelCount(), 0);
    EXPECT_EQ(water.starKey(1), "");
}

// Needs no fixture, since nameClash works on the counts passed to it and not on the installed
// ones.
TEST(LevelCounts, NamesTwoLevelsWouldShare) {
    struct Case {
        int env;
        int count;
        const char* clash;  // empty: none
    };
    // Each case changes one count of the shipped set. Water can grow because "Mine" keeps its
    // names apart. Forest can grow while Beach stays at 10, since a key such as "L301Star" would
    // need a Beach level 301.
    const Case cases[] = {
        {kEnvWater, 40, ""},
        {kEnvForest, 30, ""},
        {kEnvJungle, 99, ""},
        {kEnvBeach, 11, "Forest level 1 and Beach level 11 would both use the star key \"L11Star\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        LevelCounts counts = shipped();
        counts.set(c.env, c.count);
        // Starts at 0, which is no environment's number, so the check below passes only if
        // nameClash has written the variable.
        int env = 0;
        EXPECT_EQ(nameClash(counts, &env), c.clash);
        if (*c.clash) {
            // The environment reported is Beach, whose count went too far, although the message
            // names the Forest level first.
            EXPECT_EQ(env, c.env);
        }
    }
    // Without Forest levels, Beach may grow past 10; one Forest level brings the clash back.
    LevelCounts counts = shipped();
    // At 22 levels Beach holds both "L11Star" and "L21Star", the star keys of Forest levels 1 and
    // 2, so only the absence of Forest levels keeps the names apart.
    counts.set(kEnvBeach, 22);
    counts.set(kEnvForest, 0);
    EXPECT_EQ(nameClash(counts), "");
    counts.set(kEnvForest, 1);
    EXPECT_EQ(nameClash(counts), "Forest level 1 and Beach level 11 would both use the star key \"L11Star\"");
}

// Checks the typed calls against the raw keys, so that a value written through EnvironmentProgress
// is known to land under the name that other code and existing stores use.
TEST_F(EnvironmentsTest, ProgressReadsAndWritesTheEnvironmentsKeys) {
    engine::Prefs::use(nullptr);
    const EnvironmentProgress water = *EnvironmentProgress::of(kEnvWater);
    water.setCurrentLevel(7);
    EXPECT_EQ(engine::Prefs::getInt("LevelNumber2"), 7);
    // Nothing was unlocked yet, so the current level 7 is higher than the stored 0 and is copied.
    water.unlockToCurrent();
    EXPECT_EQ(engine::Prefs::getInt("lockNumb2"), 7);
    water.setCurrentLevel(3);
    water.unlockToCurrent();  // only ever raised
    EXPECT_EQ(water.highestUnlocked(), 7);
    water.setStars(15, 2);
    EXPECT_EQ(engine::Prefs::getInt("L15MineStar"), 2);
    EXPECT_EQ(water.stars(15), 2);
    water.setStars(16, 3);  // beyond the levels: nothing
    // Asks for the key itself, because an absent key and a stored 0 would both read as 0.
    EXPECT_FALSE(engine::Prefs::hasKey("L16MineStar"));
    EXPECT_TRUE(water.isLastLevel(15));

    const EnvironmentProgress jungle = *EnvironmentProgress::of(kEnvJungle);
    EXPECT_FALSE(jungle.keepsStars());
    jungle.setStars(3, 3);
    // The write for Jungle is dropped, not refused with an error, and the read gives 0 stars.
    EXPECT_EQ(jungle.stars(3), 0);
    // An unknown environment number gives an empty result, which callers have to test before they
    // dereference it.
    EXPECT_FALSE(EnvironmentProgress::of(7));
    // chosen() follows the stored "env" key, where 2 stands for Forest.
    engine::Prefs::setInt("env", 2);
    EXPECT_EQ(EnvironmentProgress::chosen()->environment().name, "Forest");
    engine::Prefs::use(nullptr);
}

TEST_F(EnvironmentsTest, UnlockedLevelsOutOfRangeReadAsTheNearestLevelAndAreRaisedOnlyToLevelsThatExist) {
    engine::Prefs::use(nullptr);
    struct Case {
        int env;
        int32_t stored;
        int reads;  // as the highest unlocked level, also when copied from the current level
    };
    // Values above the last level read as that level and negative ones as 0, while 7 and 10 pass
    // unchanged. The lowest 32-bit value is written as a subtraction because 2147483648 does not
    // fit an int literal.
    const Case cases[] = {
        {kEnvBeach, 2147483647, 10}, {kEnvBeach, 11, 10},  {kEnvBeach, -2147483647 - 1, 0},
        {kEnvWater, 2147483647, 15}, {kEnvWater, 16, 15},  {kEnvJungle, -1, 0},
        {kEnvForest, 7, 7},          {kEnvForest, 10, 10},
    };
    for (const Case& c : cases) {
        // Every case needs an unlocked level of 0 to start from: the third Beach case expects 0,
        // which a high value left by the cases before it would spoil, as unlocking never lowers.
        engine::Prefs::use(nullptr);
        const EnvironmentProgress progress = *EnvironmentProgress::of(c.env);
        const Environment& e = progress.environment();
        engine::Prefs::setInt(e.currentLevelKey, c.stored);
        // The level selection raises the highest unlocked level to the current one, only to a level
        // that exists, and the odd stored current level stays as it was.
        progress.unlockToCurrent();
        EXPECT_EQ(engine::Prefs::getInt(e.highestUnlockedKey), c.reads) << e.name << " " << c.stored;
        EXPECT_EQ(engine::Prefs::getInt(e.currentLevelKey), c.stored);
        // The second half puts the same odd value straight into the unlocked key, so that the
        // limit on reading is tested apart from the limit on raising.
        engine::Prefs::setInt(e.highestUnlockedKey, c.stored);
        EXPECT_EQ(progress.highestUnlocked(), c.reads) << e.name << " " << c.stored;
    }
    engine::Prefs::use(nullptr);
}

TEST_F(EnvironmentsTest, ForestAndJungleShareTheirHelpFlag) {
    // These are C string pointers, so the addresses are compared: Forest and Jungle have to name
    // the same constant, not merely equal text.
    EXPECT_EQ(environmentFor(kEnvForest)->helpKey, environmentFor(kEnvJungle)->helpKey);
    EXPECT_NE(environmentFor(kEnvBeach)->helpKey, environmentFor(kEnvWater)->helpKey);
}

TEST_F(EnvironmentsTest, CatalogueHoldsEveryKeyOnceWithItsKind) {
    std::set<std::string> seen;
    // insert() reports false in `second` for a string already in the set, which is how a key
    // listed twice is found.
    for (const auto& info : keys::allKeys())
        EXPECT_TRUE(seen.insert(info.key).second) << "listed twice: " << info.key;
    // Every key the environment table names is in the catalogue.
    for (const Environment& e : environments()) {
        for (const char* key : {e.currentLevelKey, e.highestUnlockedKey, e.helpKey})
            EXPECT_TRUE(seen.count(key)) << key;
        for (int level = 1; level <= e.levelCount(); ++level)
            if (std::string key = e.starKey(level); !key.empty()) {
                // Holds only because the catalogue and the table work from the same installed
                // counts.
                EXPECT_TRUE(seen.count(key)) << key;
            }
    }
    // 5 settings, env, 8 level keys, 35 star keys, 3 help flags, 5 coin keys, 3 + 12 store keys,
    // 2 flow flags, 8 land counters, 5 leftovers.
    EXPECT_EQ(seen.size(), 87u);
    EXPECT_EQ(keys::keyInfo("VibrationOff")->kind, engine::PrefKind::Int);
    EXPECT_EQ(keys::keyInfo("SpeakerVolume")->kind, engine::PrefKind::Float);
    EXPECT_EQ(keys::keyInfo("MusicVolume")->kind, engine::PrefKind::Float);
    EXPECT_EQ(keys::keyInfo("TotalCoins")->kind, engine::PrefKind::Int);
    // Keys are matched with their case, so a lower-case spelling finds nothing.
    EXPECT_EQ(keys::keyInfo("totalcoins"), nullptr);
}

// Tries the first and last entries of the colour table and the numbers just outside it. Arguments
// count from 1, so (3, 4) is row 2, column 3 of the array.
TEST(PrefKeys, StoreKeysByNumber) {
    EXPECT_STREQ(keys::crocColorKey(1, 1), "Croc1Color1");
    EXPECT_STREQ(keys::crocColorKey(3, 4), "Croc3Color4");
    EXPECT_STREQ(keys::crocColorKey(2, 3), "Croc2Color3");
    EXPECT_EQ(keys::crocColorKey(0, 1), nullptr);
    EXPECT_EQ(keys::crocColorKey(1, 5), nullptr);
    EXPECT_STREQ(keys::crocodileKey(2), "Crocodile2");
    EXPECT_STREQ(keys::crocodileKey(3), "Crocodile3");
    EXPECT_EQ(keys::crocodileKey(1), nullptr);
}

// Repeats the names as literals, so that editing a constant without renaming the scene fails here.
TEST(SceneNames, AreTheNamesTheScenesAreBuiltUnder) {
    EXPECT_STREQ(scenes::kMainMenu, "PlayScreen1");
    EXPECT_STREQ(scenes::kLandLevel, "Game4");
    EXPECT_STREQ(scenes::kWaterLevel, "Game6");
    EXPECT_STREQ(scenes::kReward, "GAME5");
    EXPECT_STREQ(scenes::kLoading, "Loading");
}

}  // namespace
}  // namespace game::state
