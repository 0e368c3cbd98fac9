// The fifteen Water rosters as data: each asks for what its level's target text says, and a record
// that could never be won stops the scene with an error naming the file, the level and the field.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "content/scenes/scene_paths.h"
#include "content/scenes/water_roster.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"

namespace {

namespace paths = content::paths;

// Resolved from the source root fixed at build time, so the tests find the data whatever directory
// they run in. The second test copies from here and makes its edits only in the copy.
std::filesystem::path dataDir() {
    return std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data";
}

}  // namespace

// Checks each roster twice: against the target counts stored beside it in the JSON, and against
// the table typed in here. A wrong edit made to both the roster and its counts still fails against
// the table.
TEST(WaterRosters, EachLevelAsksForWhatItsTargetSays) {
    struct Target {
        int fishBar;  // fish counter with the folded species: fish + frogs + turtles + jellyfish + whales
        int divers, sharks, whales, jellyfish;
    };
    // From the target texts: level 7's dolphin is fought like a whale, level 14 counts its own way.
    const Target targets[15] = {{2, 0, 0, 0, 0}, {2, 1, 0, 0, 0}, {0, 2, 0, 0, 0}, {4, 3, 0, 0, 0},
                                {6, 0, 0, 2, 0}, {0, 0, 1, 0, 0}, {3, 0, 0, 3, 0}, {0, 0, 1, 0, 0},
                                {4, 0, 0, 0, 1}, {2, 1, 1, 1, 0}, {0, 0, 1, 0, 0}, {3, 1, 1, 0, 0},
                                {0, 0, 1, 0, 0}, {2, 0, 0, 0, 0}, {0, 4, 0, 0, 0}};
    const std::vector<content::water::Roster> rosters = content::water::readRosters();
    // An assert, because the loop below indexes fifteen entries and must not run on a shorter
    // list.
    ASSERT_EQ(rosters.size(), 15u);
    // The same numbers as the records' own target counts (level 7's dolphin is its "fish").
    const nlohmann::json records = nlohmann::json::parse(std::ifstream(dataDir() / "levels/water.json"));
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE("Water level " + std::to_string(i + 1));
        const content::water::Roster& r = rosters[i];
        const nlohmann::json& counts = records["levels"][i]["target"]["counts"];
        // A kind the record leaves out counts as 0.
        auto count = [&](const char* kind) { return counts.value(kind, 0); };
        EXPECT_EQ(r.divers.count, count("diver"));
        EXPECT_EQ(r.sharks.count, count("shark"));
        EXPECT_EQ(r.jellyfish.count, count("jellyfish"));
        // Level 7's "fish" count is added to the whales here, as its roster keeps that target
        // under whales.
        EXPECT_EQ(r.whales.count, count("whale") + (i + 1 == 7 ? count("fish") : 0));
        // Level 14 keeps its fish target in a field of its own. The other levels compare sums, so
        // level 7's target balances although it is a whale on one side and a fish on the other.
        if (i + 1 == 14)
            EXPECT_EQ(r.level14Fishes, count("fish"));
        else
            EXPECT_EQ(r.fishToEat + r.whales.count + r.jellyfish.count,
                      count("fish") + count("whale") + count("jellyfish"));
        // Frogs and turtles are checked only through this sum. In level 5 the bar is 6 and 2 of
        // those are whales, so the other four kinds must add up to 4.
        const int fishBar =
            r.fishToEat + r.frogs.count + r.turtles.count + r.jellyfish.count + r.whales.count;
        EXPECT_EQ(fishBar, targets[i].fishBar);
        EXPECT_EQ(r.divers.count, targets[i].divers);
        EXPECT_EQ(r.sharks.count, targets[i].sharks);
        EXPECT_EQ(r.whales.count, targets[i].whales);
        EXPECT_EQ(r.jellyfish.count, targets[i].jellyfish);
        if (i + 1 == 14) {
            EXPECT_EQ(r.level14Fishes, 2);
        }
        EXPECT_GE(r.paths.size(), 5u);
        EXPECT_FALSE(r.fishTemplates.empty());
    }
    // Difficulty rises: later levels bring fiercer sharks and more hostile crocodiles.
    EXPECT_GT(rosters[5].sharks.creatures[0].damage, rosters[12].sharks.creatures[0].damage);
    // Indices start at zero: 5 and 12 are levels 6 and 13, each with one shark to kill.
    EXPECT_LT(rosters[5].sharks.creatures[0].movingSpeed, rosters[12].sharks.creatures[0].movingSpeed);
    EXPECT_TRUE(rosters[0].crocodiles.creatures.empty());
    EXPECT_EQ(rosters[14].crocodiles.creatures.size(), 2u);
}

// Each case breaks one field in a new copy of the data, starts the scene and expects the same
// message in the log and on screen, with the level left unbuilt.
TEST(WaterRosters, ARecordThatCannotBeWonStopsTheSceneNamingLevelAndField) {
    struct Case {
        std::function<void(nlohmann::json&)> breakIt;
        const char* message;
    };
    // The JSON path counts levels from zero and the text from one, so levels[4] is Water level 5.
    // There, erase(4) removes the fifth path, which gives "found 4".
    const Case cases[] = {
        {[](nlohmann::json& j) { j["levels"][4]["waterRoster"]["paths"].erase(4); },
         "levels/water.json: levels[4].waterRoster.paths: Water level 5: needs five fish paths, found 4"},
        {[](nlohmann::json& j) { j["levels"][0]["waterRoster"]["fishTemplates"] = nlohmann::json::array(); },
         "levels/water.json: levels[0].waterRoster.fishTemplates: Water level 1: needs at least one fish "
         "template"},
        {[](nlohmann::json& j) { j["levels"][5]["waterRoster"]["sharks"]["count"] = 2; },
         "levels/water.json: levels[5].waterRoster.sharks.count: Water level 6: must equal the number of "
         "sharks in the "
         "level (1)"},
        {[](nlohmann::json& j) { j["levels"][2]["waterRoster"]["divers"]["count"] = 4; },
         "levels/water.json: levels[2].waterRoster.divers.count: Water level 3: asks for 4 divers but the "
         "level has only 3"},
        {[](nlohmann::json& j) { j["levels"][3]["waterRoster"]["divers"]["count"] = -1; },
         "levels/water.json: levels[3].waterRoster.divers.count: -1 is outside 0 to 1000"},
        {[](nlohmann::json& j) { j["levels"][0]["waterRoster"]["fishToEat"] = 9; },
         "levels/water.json: levels[0].waterRoster.fishToEat: Water level 1: asks for 9 fish but only 5 are "
         "spawned"},
        {[](nlohmann::json& j) { j["levels"][13]["waterRoster"]["fishToEat"] = 0; },
         "levels/water.json: levels[13].waterRoster.fishToEat: Water level 14: must be above 0, or no fish "
         "counts"},
    };
    // The process id keeps test processes running at the same time out of each other's copy.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snapmire_water_roster_test_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        engine::resetProcessState();
        // Clears the previous case's edit; the copy below would also fail on files that already
        // exist.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::copy(dataDir(), dir, std::filesystem::copy_options::recursive);
        nlohmann::json j = nlohmann::json::parse(std::ifstream(dir / "levels/water.json"));
        c.breakIt(j);
        // The temporary stream closes at the end of this statement, so the whole file is written
        // before the game reads it.
        std::ofstream(dir / "levels/water.json") << j.dump(1);
        // Set before the game is created, so that it loads the edited copy.
        setenv("SNAPMIRE_CONTENT_DIR", dir.c_str(), 1);

        app::AppOptions options;
        options.headless = true;
        options.fresh = true;
        app::GameApp game(options);
        std::string error;
        // Init must succeed even with the broken record; the error is expected only once the scene
        // starts.
        ASSERT_TRUE(game.init(error)) << error;
        engine::Prefs::setInt("env", 3);
        // Level 1 is started in every case, though most cases break another level, so a bad record
        // must be reported whichever level is played.
        engine::Prefs::setInt("LevelNumber2", 1);
        // Emptied so that a match below can only come from starting the scene.
        engine::Log::clear();
        game.engine().startWith("Game6");
        game.engine().frame(1.f / 60.f);
        EXPECT_TRUE(engine::Log::contains(c.message));
        engine::Object* message = game.engine().world().findPath(paths::kErrorMessageText.c_str());
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->get<engine::Text>()->text.find(c.message), std::string::npos);
        // With no GameManager in the world, the scene stopped instead of running on the bad
        // roster.
        EXPECT_EQ(game.engine().world().findPath("/GameManager"), nullptr);
    }
    // Later tests in this process would otherwise look for their content in the directory deleted
    // next.
    unsetenv("SNAPMIRE_CONTENT_DIR");
    std::filesystem::remove_all(dir);
}
