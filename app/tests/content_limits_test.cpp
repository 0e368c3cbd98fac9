// Numbers beyond their type and sizes that would exhaust memory or time: every one stops the scene
// with an error naming the file and the field, where they used to abort the game or hang its load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/tests/headless_game.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"

namespace {

namespace paths = content::paths;

using Json = nlohmann::json;

// Stands for a number literal that a JSON value cannot hold (it is put into the text afterwards).
constexpr char kHuge[] = "@HUGE@";

// Runs the game on a private copy of the content data with one file changed, and reads back the
// text of the error screen. Both tests feed a table of cases through errorOf, each row giving the
// scene, the file, the change and the text the message must contain. The copy and the environment
// variable that points to it carry over from one case to the next, so errorOf builds the copy anew
// each time and TearDown removes both.
class ContentLimitsTest : public HeadlessGame {
  protected:
    void TearDown() override {
        // The base class finishes first, while the variable and the copied files are still there.
        // Unsetting the variable keeps later tests in this process from being pointed at a deleted
        // directory.
        HeadlessGame::TearDown();
        unsetenv("SNAPMIRE_CONTENT_DIR");
        std::filesystem::remove_all(dir_);
    }
    // Copies the content, changes `file` with `change`, writes `huge` where the change put kHuge,
    // builds `scene` from it and returns the message of the error screen (empty when none).
    std::string errorOf(const char* scene, const char* file, const std::function<void(Json&)>& change,
                        const char* huge = "1e400") {
        // Starting from a fresh copy keeps the changes of one case from adding to those of the
        // next. On the first call there is nothing to remove, which is not an error.
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data", dir_,
                              std::filesystem::copy_options::recursive);
        Json j = Json::parse(std::ifstream(dir_ / file));
        change(j);
        std::string text = j.dump(1);
        // The change stores the marker as a JSON string, so the dump holds it in quotes. The
        // search and the replaced length (6 characters plus 2 quotes) take in the quotes too,
        // which turns "@HUGE@" into the bare number 1e400. Text without the marker is written as
        // dumped.
        for (size_t at = text.find(std::string("\"") + kHuge + "\""); at != std::string::npos;
             at = text.find(std::string("\"") + kHuge + "\""))
            text.replace(at, std::string(kHuge).size() + 2, huge);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the scene starts.
        std::ofstream(dir_ / file) << text;
        setenv("SNAPMIRE_CONTENT_DIR", dir_.c_str(), 1);
        engine::Prefs::setInt("env", std::string(scene) == "Game6" ? 3 : 1);
        startScene(scene);
        engine::Object* message = game_->engine().world().findPath(paths::kErrorMessageText.c_str());
        // With no error screen the result is empty, and the case then fails because its expected
        // text is not found.
        return message ? message->get<engine::Text>()->text : std::string();
    }

    // The process id keeps test processes running side by side out of each other's copy.
    const std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("snapmire_content_limits_" + std::to_string(getpid()));
};

}  // namespace

TEST_F(ContentLimitsTest, NumbersBeyondTheirTypeNameFileAndField) {
    struct Case {
        const char* scene;
        const char* file;
        std::function<void(Json&)> change;
        const char* huge;
        std::string message;  // the start of the error
    };
    // The literals step through the limits: 1e400 is beyond a double (about 1.8e308), 1e39 fits a
    // double but not a float (about 3.4e38), and 3e38 fits a float, so only the field's own range
    // can refuse it. 2147483648 is one more than a signed 32-bit integer holds.
    const Case cases[] = {
        // Beyond a double: the JSON library refuses the file.
        {"Game4", "land_level.json", [](Json& j) { j["terrain"]["groundHeight"] = kHuge; }, "1e400",
         "land_level.json: (file): not valid JSON"},
        {"Game4", "levels/beach.json", [](Json& j) { j["levels"][0]["reward"]["coins"] = kHuge; }, "-1e400",
         "levels/beach.json: (file): not valid JSON"},
        {"Game4", "crocodile_rig.json", [](Json& j) { j["parameters"][0]["default"] = kHuge; }, "1e400",
         "crocodile_rig.json: (syntax): not valid JSON"},
        // Beyond a float, or beyond the field's range.
        {"Game4", "land_level.json", [](Json& j) { j["terrain"]["waterLevel"] = kHuge; }, "1e39",
         "land_level.json: terrain.waterLevel: 1e+39 is outside -10000 to 10000"},
        {"Game6", "water_level.json",
         [](Json& j) { j["introCamera"]["layers"][0]["states"][1]["length"] = kHuge; }, "1e300",
         "introCamera: layers[0].states[1].length: is too large for a 32-bit float"},
        {"Game6", "water_level.json", [](Json& j) { j["nets"][0]["position"][1] = kHuge; }, "3e38",
         "water_level.json: nets[0].position[1]: 3e+38 is outside -10000 to 10000"},
        {"Game6", "levels/water.json", [](Json& j) { j["levels"][0]["place"]["seabed"]["seed"] = kHuge; },
         "2147483648",
         "water.json: level 1 (levels[0]).place.seabed.seed: 2147483648 is outside 0 to 1073741824"},
        {"Game6", "levels/water.json", [](Json& j) { j["levels"][2]["reward"]["coins"] = kHuge; }, "1e20",
         "water.json: level 3 (levels[2]).reward.coins: 1e+20 is outside 0 to 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clearing the log for each case means the check at the end cannot be met by a line from
        // an earlier one.
        engine::Log::clear();
        const std::string message = errorOf(c.scene, c.file, c.change, c.huge);
        // The expected text may stand anywhere in the message, so a row can leave out what comes
        // before it, such as a folder in front of the file name.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_TRUE(engine::Log::contains(c.message));
    }
}

TEST_F(ContentLimitsTest, SizesThatDriveMemoryOrLoadTimeHaveUpperBounds) {
    struct Case {
        const char* scene;
        const char* file;
        std::function<void(Json&)> change;
        const char* message;
    };
    const Case cases[] = {
        // 100000 x 100000 m used to abort on memory.
        {"Game4", "land_level.json",
         [](Json& j) {
             j["terrain"]["size"] = {100000, 100000};
         },
         "land_level.json: terrain.size: must be at most 2000 m a side"},
        {"Game6", "water_level.json",
         [](Json& j) {
             // 2000 m in cells of 0.5 m makes 4000 cells a side, far over the 512 allowed, while
             // the size itself does not exceed 2000 m.
             j["seabed"]["size"] = {2000, 2000};
             j["seabed"]["cellSize"] = 0.5;
         },
         "water_level.json: seabed.cellSize: gives more than 512 cells a side; use larger cells"},
        // 8000 nets took more than 90 s to load.
        {"Game6", "water_level.json",
         [](Json& j) {
             // The expected count of 8004 includes the 4 nets already in the file, so it changes
             // when the shipped data does; the water case below depends on 4 existing entries in
             // the same way.
             for (int i = 0; i < 8000; ++i)
                 j["nets"].push_back(j["nets"][0]);
         },
         "water_level.json: nets: has 8004 entries; at most 64 are allowed"},
        {"Game4", "land_level.json",
         [](Json& j) {
             for (int i = 0; i < 100; ++i)
                 j["water"].push_back(j["water"][0]);
         },
         "land_level.json: water: has 104 entries; at most 64 are allowed"},
        {"Game4", "levels/beach.json",
         [](Json& j) {
             Json path = Json::array();
             for (int i = 0; i < 300; ++i)
                 path.push_back({113, 5.3, 76});
             // The whole roster is replaced by a single entry, so the error names roster[0]
             // whatever the shipped level holds. Its path has 300 points against a limit of 256.
             j["levels"][0]["roster"] = Json::array({{{"kind", "civilian"},
                                                      {"count", 2},
                                                      {"spawn", {{"points", {{113, 5.3, 76}}}}},
                                                      {"path", path},
                                                      {"speed", 2},
                                                      {"damage", 0}}});
         },
         "beach.json: level 1 (levels[0]).roster[0].path: has 300 entries; at most 256 are allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string message = errorOf(c.scene, c.file, c.change);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}
