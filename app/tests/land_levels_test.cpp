// The 30 land levels as built from the real data: each one loads with its victims and predators under
// the root the director switches on, holds enough victims for its target, and broken rosters stop
// the scene with a message naming the file, the level and the field, leaving the progress alone.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/tests/headless_game.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/levels/land/thirdpe.h"
#include "game/state/pref_keys.h"

namespace {

namespace paths = content::paths;

using namespace engine;
namespace keys = game::state::keys;

// Built from SNAPMIRE_SOURCE_DIR. The tests only read from here; the data they break is a copy.
std::filesystem::path dataDir() {
    return std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data";
}

class LandLevelsTest : public HeadlessGame {
  protected:
    // Runs even when an ASSERT has ended the test early. The variable belongs to the whole
    // process, so a value left set would send the tests that follow to a deleted copy.
    void TearDown() override {
        HeadlessGame::TearDown();
        unsetenv("SNAPMIRE_CONTENT_DIR");
    }
    // The preferences go in before the scene starts because the scene picks its environment and
    // level from them. levelKey must be the one that goes with env: kLevelNumber for 1,
    // kLevelNumber1 for 2, kLevelNumber3 for 4.
    void load(int env, const char* levelKey, int level) {
        Prefs::setInt(keys::kEnv, env);
        Prefs::setInt(levelKey, level);
        startScene("Game4");
    }
    Object* at(const std::string& path) { return game_->engine().world().findPath(path); }
    // Counts the creatures under `root` whose volume carries one of the victim tags, and the predators.
    void count(Object* root, int& victims, int& predators, std::map<std::string, int>& byTag) {
        // A missing root adds nothing, so the caller can count first and report the null root
        // afterwards. The totals are only added to, so they must start at zero.
        if (!root) return;
        for (Object* c : root->children()) {
            if (c->name() == "Body" && !c->tag().empty()) {
                ++victims;
                // rfind with position 0 is a starts-with test: every tag beginning with "civil" is
                // counted as "civilian", while "zebra" keeps its own entry.
                ++byTag[c->tag().rfind("civil", 0) == 0 ? "civilian" : c->tag()];
            }
            if (c->name() == "Snake" || c->name() == "Crocodile") ++predators;
            count(c, victims, predators, byTag);
        }
    }
};

}  // namespace

TEST_F(LandLevelsTest, EveryLevelHoldsMoreVictimsThanItsTargetAndSomePredators) {
    struct Env {
        int env;
        const char* key;
    };
    for (Env e : {Env{1, keys::kLevelNumber}, Env{2, keys::kLevelNumber1}, Env{4, keys::kLevelNumber3}}) {
        // Starts again at 0 for each environment, so level 1 of the next one is not compared with
        // level 10 of the last.
        int lastPredators = 0;
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE(std::to_string(e.env) + "/" + std::to_string(level));
            load(e.env, e.key, level);
            ASSERT_EQ(at(paths::kErrorCanvas.c_str()), nullptr);
            // Beach keeps one root whatever the level; Forest and Jungle use numbered roots, so
            // level 3 of either is "/MineLevels/Level3".
            const std::string rootPath =
                e.env == 1 ? "/LandLevel" : "/MineLevels/Level" + std::to_string(level);
            Object* root = at(rootPath);
            int victims = 0, predators = 0;
            std::map<std::string, int> byTag;
            count(root, victims, predators, byTag);
            // The predators are reachable by path: one "Predators" group under the root, holding
            // every one of them.
            ASSERT_NE(root, nullptr);
            int groups = 0;
            for (Object* c : root->children())
                groups += c->name() == "Predators";
            EXPECT_EQ(groups, 1);
            Object* group = at(rootPath + "/Predators");
            ASSERT_NE(group, nullptr);
            // The group's direct children are compared with the predators found in the whole tree,
            // so one left outside the group makes the numbers differ.
            EXPECT_EQ(static_cast<int>(group->children().size()), predators);
            const int target = game::thirdpe::killTarget(e.env, level);
            if (e.env == 4) {
                // Jungle counts each kind by itself. With a quota of 2 the bound is 2 - 1 + 1 = 2,
                // so at least 3 must be there; with a quota of 0 it is -1, so none are needed.
                // Indexing byTag adds a zero entry for a kind that was not found.
                for (const char* kind : {"chicken", "horse", "stag", "cow", "goat", "zebra"})
                    EXPECT_GT(byTag[kind], game::thirdpe::jungleQuota(level, kind) - 1 +
                                               (game::thirdpe::jungleQuota(level, kind) > 0 ? 1 : 0))
                        << kind << " to spare";
            } else {
                EXPECT_GT(victims, target) << "victims to spare";
            }
            EXPECT_GE(predators, 1);
            // Equal numbers pass: the count may stay the same from one level to the next but not
            // drop.
            EXPECT_GE(predators, lastPredators) << "more predators as the levels rise";
            lastPredators = predators;
        }
    }
}

TEST_F(LandLevelsTest, BrokenRostersStopTheSceneNamingFileLevelAndField) {
    using Json = nlohmann::json;
    struct Case {
        const char* file;
        int env;
        std::function<void(Json&)> breakIt;
        const char* message;
    };
    // Returns a reference so the edits reach the document. Levels count from 1 and the array from
    // 0, hence level 10 is levels[9] in the messages.
    auto roster = [](Json& j, int level) -> Json& { return j["levels"][level - 1]["roster"]; };
    // Every level broken here differs from the one loaded below (3 on Beach, 2 in Forest and
    // Jungle), so a fault in a level that is not being played must stop the scene too.
    const Case cases[] = {
        {"levels/beach.json", 1, [&](Json& j) { roster(j, 1)[0]["kind"] = "dragon"; },
         "beach.json: level 1 (levels[0]).roster[0].kind: must be one of"},
        {"levels/beach.json", 1,
         [&](Json& j) {
             Json& r = roster(j, 10);
             Json kept = Json::array();
             // Copies into a new array, since erasing during the loop would upset the iteration.
             // The limit of 5 applies to all kept entries, not just civilians, and leaves the
             // level short of its target of 12.
             for (Json& e : r)
                 if (e["kind"] != "civilian" || kept.size() < 5) kept.push_back(e);
             r = kept;
         },
         "beach.json: level 10 (levels[9]).roster: the kill target is 12 but the level holds"},
        {"levels/jungle.json", 4,
         [&](Json& j) {
             Json& r = roster(j, 4);
             Json kept = Json::array();
             for (Json& e : r)
                 if (e["kind"] != "zebra") kept.push_back(e);
             r = kept;
         },
         "jungle.json: level 4 (levels[3]).roster: the level counts 1 zebra but holds 0"},
        {"levels/forest.json", 2, [&](Json& j) { roster(j, 3)[0]["path"].erase(3); },
         "forest.json: level 3 (levels[2]).roster[0].path: a civilian runs a loop of 4 waypoints, not 3"},
        {"levels/forest.json", 2,
         [&](Json& j) {
             roster(j, 5)[0]["path"][2] = {100, 5.3, 400}; /* inside the barn */
         },
         "forest.json: level 5 (levels[4]).roster[0].path[2]: lies off the navigation mesh"},
        {"levels/beach.json", 1, [&](Json& j) { roster(j, 2)[1]["path"] = Json::array(); },
         "beach.json: level 2 (levels[1]).roster[1].path: a civilian runs a loop of 4 waypoints, not 0"},
        {"land_play.json", 1, [](Json& j) { j["predators"]["snake"]["model"] = "dragon"; },
         "land_play.json: predators.snake.model: is not a creature model"},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snapmire_land_data_test_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh copy for each case keeps the previous fault out. The old one must go first,
        // since a recursive copy without an overwrite option fails on files that exist.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(dataDir(), dir, std::filesystem::copy_options::recursive);
        Json j = Json::parse(std::ifstream(dir / c.file));
        c.breakIt(j);
        // The temporary stream closes at the end of the statement, so the whole file is written
        // before the scene reads it.
        std::ofstream(dir / c.file) << j.dump(1);
        setenv("SNAPMIRE_CONTENT_DIR", dir.c_str(), 1);

        Log::clear();
        Prefs::setInt(keys::kTotalCoins, 1234);
        Prefs::setInt(keys::kLevelNumber, 3);
        const char* key = c.env == 1   ? keys::kLevelNumber
                          : c.env == 2 ? keys::kLevelNumber1
                                       : keys::kLevelNumber3;
        const int level = c.env == 1 ? 3 : 2;
        load(c.env, key, level);
        EXPECT_TRUE(Log::contains(c.message));
        Object* message = at(paths::kErrorMessageText.c_str());
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->get<Text>()->text.find(c.message), std::string::npos)
            << message->get<Text>()->text;
        EXPECT_EQ(at(paths::kPlayer.c_str()), nullptr);
        // One line in the log, and the progress as it was.
        int lines = 0;
        for (const std::string& line : Log::history())
            lines += line.find("could not be built") != std::string::npos;
        EXPECT_EQ(lines, 1);
        // Runs one frame past the failed load, so a change made by the first update would show in
        // the checks below.
        game_->engine().frame(1.f / 60.f);
        EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 1234);
        EXPECT_EQ(Prefs::getInt(key), level);
    }
    std::filesystem::remove_all(dir);
}
