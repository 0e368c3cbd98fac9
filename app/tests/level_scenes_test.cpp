// The level scenes as built from the real level data: start positions, panels and scenery, and
// level data with errors, which stop the scene with a message naming the file, the field and the
// problem.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/physics/terrain_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "game/levels/water/manage.h"

namespace {

std::filesystem::path dataDir() {
    return std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data";
}

class LevelScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::resetProcessState();
        app::AppOptions options;
        options.headless = true;
        options.fresh = true;
        game_ = std::make_unique<app::GameApp>(options);
        std::string error;
        ASSERT_TRUE(game_->init(error)) << error;
    }
    void TearDown() override {
        game_.reset();
        unsetenv("SNAPMIRE_CONTENT_DIR");
    }
    void load(const char* scene, int env, const char* levelKey, int level) {
        engine::Prefs::setInt("env", env);
        engine::Prefs::setInt(levelKey, level);
        game_->engine().startWith(scene);
        game_->engine().frame(1.f / 60.f);
    }
    engine::Object* at(const char* path) { return game_->engine().world().findPath(path); }

    std::unique_ptr<app::GameApp> game_;
};

}  // namespace

// The loading screen builds the next level in the background; here a Water level is staged from a
// running land level, which must keep its own look until the switch, and the Water level must then
// have its fog and tint (not the defaults a scene switch used to leave).
TEST_F(LevelScenesTest, StagedWaterLevelLeavesTheLandLookUntilItSwitchesIn) {
    load("Game4", 1, "LevelNumber", 1);
    const engine::RenderSettings land = engine::RenderSettings::active();
    ASSERT_TRUE(land.fog);
    ASSERT_EQ(land.tint.w, 0.f);
    engine::Prefs::setInt("env", 3);
    engine::Prefs::setInt("LevelNumber2", 1);
    auto op = engine::Scenes::loadAsync("Game6");
    op->allowSwitch = false;
    game_->engine().frame(1.f / 60.f);
    EXPECT_EQ(game_->engine().scenes().activeName(), "Game4");
    EXPECT_EQ(engine::RenderSettings::active().fogStart, land.fogStart);
    EXPECT_EQ(engine::RenderSettings::active().tint.w, 0.f);

    op->allowSwitch = true;
    game_->engine().frame(1.f / 60.f);
    ASSERT_EQ(game_->engine().scenes().activeName(), "Game6");
    const engine::RenderSettings water = engine::RenderSettings::underwater();
    EXPECT_TRUE(engine::RenderSettings::active().fog);
    EXPECT_EQ(engine::RenderSettings::active().fogStart, water.fogStart);
    EXPECT_EQ(engine::RenderSettings::active().tint, water.tint);
}

TEST_F(LevelScenesTest, LandRigStandsOnTheGroundAtEachLevelStart) {
    struct Case {
        int env;
        const char* key;
        int level;
        engine::Vec3 position;
        float yaw;
    };
    const Case cases[] = {
        {1, "LevelNumber", 1, {113.26f, 5.22f, 75.92f}, 0.f},
        {1, "LevelNumber", 6, {93.04f, 5.44f, 94.4f}, 0.f},
        {1, "LevelNumber", 8, {25.07f, 5.22f, 107.95f}, 90.f},
        {2, "LevelNumber1", 3, {40.01f, 5.46f, 380.97f}, 355.2f},
        {4, "LevelNumber3", 3, {40.01f, 5.46f, 380.97f}, 355.2f},
        {4, "LevelNumber3", 10, {132.7f, 5.4f, 375.13f}, 267.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.level));
        load("Game4", c.env, c.key, c.level);
        engine::Object* rig = at("/Player");
        EXPECT_LT(glm::distance(rig->transform().position(), c.position), 1e-3f);
        EXPECT_NEAR(engine::deltaAngle(rig->transform().eulerAngles().y, c.yaw), 0.f, 0.01f);
        auto* ground = at("/Terrain")->get<engine::TerrainCollider>();
        float h = 0.f;
        ASSERT_TRUE(ground->heightAt(c.position.x, c.position.z, h));
        EXPECT_GT(h, 5.1f);
        EXPECT_LT(h, 5.5f);
        EXPECT_TRUE(at("/Terrain")->compareTag("terrian1"));
    }
}

TEST_F(LevelScenesTest, SceneArraysHoldEveryLevelTheDirectorNames) {
    load("Game4", 4, "LevelNumber3", 5);
    game::manage* d = game::manage::manageobject.get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->instructions.size(), 30u);
    EXPECT_EQ(d->MineLevels_.size(), 10u);
    EXPECT_EQ(d->Intr_text.size(), 10u);
    EXPECT_TRUE(at("/InstructionCanvas/Jungle5")->activeInHierarchy());
    EXPECT_TRUE(at("/HUD/IntroTexts/Intro5")->activeInHierarchy());
    EXPECT_TRUE(at("/MineLevels/Level5")->activeInHierarchy());
    EXPECT_TRUE(at("/ForestJungle")->activeInHierarchy());
    EXPECT_FALSE(at("/Beach")->activeInHierarchy());

    load("Game6", 3, "LevelNumber2", 13);
    d = game::manage::manageobject.get();
    EXPECT_EQ(d->instructions.size(), 15u);
    EXPECT_EQ(d->levels.size(), 15u);
    EXPECT_EQ(d->Targets_.get()->text, " Fight with  1 Sharks..");
    EXPECT_TRUE(at("/Levels/Level13")->activeInHierarchy());
    EXPECT_TRUE(at("/HUD/SharkBar")->activeInHierarchy());
    EXPECT_FALSE(at("/HUD/FishBar")->activeInHierarchy());
    EXPECT_TRUE(at("/Hazards/Nets/Side1 (4)")->compareTag("Net"));
    std::vector<engine::Object*> cages;
    game_->engine().world().findAllWithTag("GlassCage", cages);
    EXPECT_FALSE(cages.empty());
}

TEST_F(LevelScenesTest, BrokenLevelDataStopsTheSceneNamingFileFieldAndProblem) {
    struct Case {
        const char* file;
        std::function<void(nlohmann::json&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"land_level.json", [](nlohmann::json& j) { j["beachStarts"][3]["yaw"] = "north"; },
         "land_level.json: beachStarts[3].yaw: expected a number, found a string"},
        {"land_level.json", [](nlohmann::json& j) { j["forestJungleStarts"].erase(9); },
         "land_level.json: forestJungleStarts: expected 10 entries, found 9"},
        {"land_level.json", [](nlohmann::json& j) { j["instructions"]["jungle"][2].erase("text"); },
         "land_level.json: instructions.jungle[2].text: missing"},
        {"water_level.json", [](nlohmann::json& j) { j["levels"][4]["bars"][0] = "whale"; },
         "water_level.json: levels[4].bars[0]: must be \"fish\", \"diver\" or \"shark\", not \"whale\""},
        {"water_level.json",
         [](nlohmann::json& j) {
             j["introCamera"]["layers"][0]["states"][0]["transitions"][0]["to"] = "Nowhere";
         },
         "water_level.json: introCamera"},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snapmire_level_data_test_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        nlohmann::json j = nlohmann::json::parse(std::ifstream(dir / c.file));
        c.breakIt(j);
        std::ofstream(dir / c.file) << j.dump(1);
        setenv("SNAPMIRE_CONTENT_DIR", dir.c_str(), 1);

        engine::Log::clear();
        load(std::string(c.file) == "land_level.json" ? "Game4" : "Game6", 1, "LevelNumber", 1);
        EXPECT_TRUE(engine::Log::contains(c.message));
        engine::Object* message = at("/ErrorCanvas/Message/Text");
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->get<engine::Text>()->text.find(c.message), std::string::npos);
        EXPECT_EQ(at("/GameManager"), nullptr);  // nothing of the level was built
    }
    std::filesystem::remove_all(dir);

    setenv("SNAPMIRE_CONTENT_DIR", "/nonexistent/snapmire", 1);
    engine::Log::clear();
    load("Game4", 1, "LevelNumber", 1);
    EXPECT_TRUE(engine::Log::contains("/nonexistent/snapmire/land_level.json: (file): cannot be read"));
}
