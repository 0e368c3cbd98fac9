// The level scenes as built from the real level data: start positions, panels, records and scenery,
// and level data with errors, which stop the scene with a message naming the file, the level, the
// field and the problem.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/tests/headless_game.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/log.h"
#include "engine/physics/terrain_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "game/levels/water/manage.h"
#include "game/state/environments.h"

namespace {

namespace paths = content::paths;

std::filesystem::path dataDir() {
    return std::filesystem::path(SNAPMIRE_SOURCE_DIR) / "content/data";
}

class LevelScenesTest : public HeadlessGame {
  protected:
    // The base class tears down first; then the override goes, since it would otherwise hold for
    // every later test in the process.
    void TearDown() override {
        HeadlessGame::TearDown();
        unsetenv("SNAPMIRE_CONTENT_DIR");
    }
    // Stores the environment and level before starting the scene, which reads them while it is
    // built. To play a level the arguments must match: Game4 with "LevelNumber" for environment 1,
    // "LevelNumber1" for 2 or "LevelNumber3" for 4, and Game6 with "LevelNumber2" for 3.
    void load(const char* scene, int env, const char* levelKey, int level) {
        engine::Prefs::setInt("env", env);
        engine::Prefs::setInt(levelKey, level);
        startScene(scene);
    }
    // Finds inactive objects as well, which the checks that another level's root is switched off
    // rely on; a path that does not exist gives null.
    engine::Object* at(const char* path) { return game_->engine().world().findPath(path); }
};

}  // namespace

// The loading screen builds the next level in the background; here a Water level is staged from a
// running land level, which must keep its own look until the switch, and the Water level must then
// have its fog and tint (not the defaults a scene switch used to leave).
TEST_F(LevelScenesTest, StagedWaterLevelLeavesTheLandLookUntilItSwitchesIn) {
    load("Game4", 1, "LevelNumber", 1);
    // A copy, so the land values are still there to compare with once the active settings have
    // changed.
    const engine::RenderSettings land = engine::RenderSettings::active();
    // These give the later checks their meaning: land has fog and no tint, so a tint above 0 must
    // have come from the Water look.
    ASSERT_TRUE(land.fog);
    ASSERT_EQ(land.tint.w, 0.f);
    engine::Prefs::setInt("env", 3);
    engine::Prefs::setInt("LevelNumber2", 1);
    auto op = engine::Scenes::loadAsync("Game6");
    // Has to be set before the next frame, because a single frame is enough to switch once it is
    // allowed, as the second half shows.
    op->allowSwitch = false;
    game_->engine().frame(1.f / 60.f);
    EXPECT_EQ(game_->engine().scenes().activeName(), "Game4");
    EXPECT_EQ(engine::RenderSettings::active().fogStart, land.fogStart);
    EXPECT_EQ(engine::RenderSettings::active().tint.w, 0.f);

    op->allowSwitch = true;
    game_->engine().frame(1.f / 60.f);
    ASSERT_EQ(game_->engine().scenes().activeName(), "Game6");
    // The look is the played level's own (its water's colour and clearness).
    const engine::RenderSettings& water = engine::RenderSettings::active();
    EXPECT_TRUE(water.fog);
    // Differing from the land value shows the fog was replaced, and the colour check below ties it
    // to the tint, whose fourth component is dropped by the Vec3 conversion.
    EXPECT_NE(water.fogStart, land.fogStart);
    EXPECT_GT(water.tint.w, 0.f);
    EXPECT_EQ(water.fogColor, engine::Vec3(water.tint));
}

// Each Water level is played in its own place: its own water colour, its seabed and caustic light
// under its level root, and no other level's seabed, light or mine workings in the scene.
TEST_F(LevelScenesTest, EachWaterLevelHasAPlaceOfItsOwn) {
    // The count comes from the game's own table, so a level added there is tested without a change
    // here.
    const size_t levels =
        static_cast<size_t>(game::state::environmentFor(game::state::kEnvWater)->levelCount());
    // The water colours of the levels visited so far. Each new one is compared with all before it,
    // so 15 levels give 14 + 13 + ... + 1 = 105 comparisons, and no two colours may be exactly
    // equal.
    std::vector<engine::Vec3> waters;
    for (size_t n = 1; n <= levels; ++n) {
        SCOPED_TRACE(n);
        load("Game6", 3, "LevelNumber2", static_cast<int>(n));
        game_->engine().frame(1.f / 60.f);
        const std::string root = "/Levels/Level" + std::to_string(n) + "/Place";
        engine::Object* place = at(root.c_str());
        ASSERT_NE(place, nullptr);
        EXPECT_TRUE(place->activeInHierarchy());
        engine::Object* seabed = place->find("Seabed");
        ASSERT_NE(seabed, nullptr);
        EXPECT_NE(seabed->get<engine::TerrainCollider>(), nullptr);
        ASSERT_NE(engine::Light::active(), nullptr);
        // Comparing addresses proves the active light is this level's own; the count of one then
        // rules out a light left on by another level.
        EXPECT_EQ(&engine::Light::active()->object(), place->find("CausticLight"));
        EXPECT_EQ(engine::Light::allEnabled().size(), 1u);
        for (size_t m = 1; m <= levels; ++m)
            if (m != n) {
                const std::string other = "/Levels/Level" + std::to_string(m) + "/Place";
                // The other levels' places are built as well and only switched off, so the path is
                // expected to resolve.
                EXPECT_FALSE(at(other.c_str())->activeInHierarchy());
            }
        const engine::Vec3 water = engine::RenderSettings::active().fogColor;
        for (const engine::Vec3& w : waters)
            EXPECT_NE(w, water);
        waters.push_back(water);
    }
    // The mine workings stand only where a level places them (level 1 has none, level 4 three).
    load("Game6", 3, "LevelNumber2", 1);
    EXPECT_EQ(at("/Levels/Level1/Place/Seabed/Mines")->children().size(), 0u);
    // Level 4 can be inspected while level 1 is played, since every level's root is in the scene.
    EXPECT_EQ(at("/Levels/Level4/Place/Seabed/Mines")->children().size(), 3u);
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
        engine::Object* rig = at(paths::kPlayer.c_str());
        EXPECT_LT(glm::distance(rig->transform().position(), c.position), 1e-3f);
        // deltaAngle takes the shorter way round, so a yaw of 355.2 read back as -4.8 still counts
        // as equal.
        EXPECT_NEAR(engine::deltaAngle(rig->transform().eulerAngles().y, c.yaw), 0.f, 0.01f);
        auto* ground = at("/Terrain")->get<engine::TerrainCollider>();
        float h = 0.f;
        // Samples the ground at the expected x and z; h counts only when the call returns true.
        // The start heights in the table run from 5.22 to 5.46, inside the band of 5.1 to 5.5
        // required of the ground.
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
    // Ten levels for each of the three land environments share one list of panels, while the
    // numbered level roots and the intro texts have ten entries.
    EXPECT_EQ(d->instructions.size(), 30u);
    EXPECT_EQ(d->MineLevels_.size(), 10u);
    EXPECT_EQ(d->Intr_text.size(), 10u);
    EXPECT_TRUE(at("/InstructionCanvas/Jungle5")->activeInHierarchy());
    EXPECT_TRUE(at("/HUD/IntroTexts/Intro5")->activeInHierarchy());
    EXPECT_TRUE(at("/MineLevels/Level5")->activeInHierarchy());
    EXPECT_TRUE(at("/ForestJungle")->activeInHierarchy());
    EXPECT_FALSE(at("/Beach")->activeInHierarchy());

    load("Game6", 3, "LevelNumber2", 13);
    // The new scene has its own director, so the pointer must be fetched again; the old one
    // belonged to the scene just replaced.
    d = game::manage::manageobject.get();
    EXPECT_EQ(d->instructions.size(), 15u);
    EXPECT_EQ(d->levels.size(), 15u);
    // Compared character by character, including the leading space and the double space before the
    // number.
    EXPECT_EQ(d->Targets_.get()->text, " Fight with  1 Sharks..");
    EXPECT_TRUE(at("/Levels/Level13")->activeInHierarchy());
    EXPECT_TRUE(at(paths::kHudSharkBar.c_str())->activeInHierarchy());
    EXPECT_FALSE(at(paths::kHudFishBar.c_str())->activeInHierarchy());
    EXPECT_TRUE(at("/Hazards/Nets/Side1 (4)")->compareTag("Net"));
    std::vector<engine::Object*> cages;
    game_->engine().world().findAllWithTag("GlassCage", cages);
    EXPECT_FALSE(cages.empty());
}

TEST_F(LevelScenesTest, RecordsGiveEveryLevelItsPanelRewardAndTarget) {
    load("Game4", 1, "LevelNumber", 7);
    game::manage* d = game::manage::manageobject.get();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->levelBook, nullptr);
    // Every environment of the scene has one record per level, in the counts the game keeps.
    for (int env : {1, 2, 4}) {
        const game::state::Environment* e = game::state::environmentFor(env);
        ASSERT_NE(d->levelBook->environment(env), nullptr) << e->name;
        EXPECT_EQ(d->levelBook->environment(env)->levels.size(), static_cast<size_t>(e->levelCount()));
    }
    // The book holds only the environments of its own scene, so asking the land scene for Water
    // gives null.
    EXPECT_EQ(d->levelBook->environment(3), nullptr);
    EXPECT_TRUE(at("/InstructionCanvas/Beach7")->activeInHierarchy());
    const game::state::LevelRecord* beach4 = d->levelBook->find(1, 4);
    // Both the record and its reward can be absent, so they are checked before the reward is read;
    // the Jungle record below has none.
    ASSERT_TRUE(beach4 && beach4->reward);
    EXPECT_EQ(beach4->reward->coins, 1100);
    EXPECT_EQ(beach4->reward->item, 120);
    EXPECT_FALSE(d->levelBook->find(4, 3)->reward);  // Jungle pays no level reward
    // Panels are counted from 0 across the environments: with ten each for Beach and Forest before
    // it, Jungle level 3 is 20 + 2 = 22.
    EXPECT_EQ(d->levelBook->find(4, 3)->panel, 22);

    load("Game6", 3, "LevelNumber2", 15);
    d = game::manage::manageobject.get();
    EXPECT_EQ(d->levelBook->environment(3)->levels.size(), 15u);
    EXPECT_EQ(d->levelBook->find(3, 15)->reward->coins, 3400);
    EXPECT_EQ(d->Targets_.get()->text, "Eat  4 Divers.....!");
    EXPECT_FALSE(d->levelBook->find(3, 15)->start);  // the director leaves the swimming rig alone
}

TEST_F(LevelScenesTest, BrokenLevelDataStopsTheSceneNamingFileLevelAndField) {
    using Json = nlohmann::json;
    // A valid roster entry of a land level, broken one field at a time below.
    const Json fish = Json::parse(
        R"({"kind": "civilian", "count": 2, "spawn": {"points": [[113, 5.3, 76]]}, "path": [], "speed": 2, "damage": 0})");
    // Replaces the whole roster, so the entry under test is always roster[0] in the expected
    // message.
    auto withRoster = [](Json& level, Json entry) { level["roster"] = Json::array({std::move(entry)}); };
    // Works on a copy, leaving fish valid for the cases after it. Only the one field differs, so
    // the message can have only that cause.
    auto fishWith = [&fish](const char* key, Json value) {
        Json e = fish;
        e[key] = std::move(value);
        return e;
    };
    struct Case {
        const char* file;
        std::function<void(Json&)> breakIt;
        const char* message;
    };
    // The messages name a level twice, by its number from 1 and by its place in the array from 0:
    // levels[3] is level 4. Each is matched as part of the reported text, so a case may stop
    // before a value that is worked out, as "rises to" does.
    const Case cases[] = {
        // Wrong type, missing field, unknown key, wrong level count.
        {"levels/beach.json", [](Json& j) { j["levels"][3]["start"]["yaw"] = "north"; },
         "beach.json: level 4 (levels[3]).start.yaw: expected a number, found a string"},
        {"levels/jungle.json", [](Json& j) { j["levels"][2]["panel"].erase("text"); },
         "jungle.json: level 3 (levels[2]).panel.text: missing"},
        {"levels/forest.json", [](Json& j) { j["levels"][6]["colour"] = "green"; },
         "forest.json: level 7 (levels[6]).colour: is not a known field"},
        {"levels/water.json", [](Json& j) { j["extra"] = 1; }, "water.json: extra: is not a known field"},
        {"levels/forest.json", [](Json& j) { j["levels"].erase(9); },
         "forest.json: levels: expected 10 entries, found 9"},
        {"levels/water.json", [](Json& j) { j["levels"].push_back(j["levels"][0]); },
         "water.json: levels: expected 15 entries, found 16"},
        {"levels/beach.json", [](Json& j) { j["levels"][1]["reward"] = "lots"; },
         "beach.json: level 2 (levels[1]).reward: expected an object, found a string"},
        {"levels/beach.json", [](Json& j) { j["levels"][1]["reward"]["coins"] = 2.5; },
         "beach.json: level 2 (levels[1]).reward.coins: expected a whole number, found 2.5"},
        {"levels/water.json", [](Json& j) { j["levels"][4]["bars"][0] = "whale"; },
         "water.json: level 5 (levels[4]).bars[0]: must be \"fish\", \"diver\" or \"shark\", not \"whale\""},
        {"levels/beach.json", [](Json& j) { j["levels"][0]["target"]["text"] = "Eat {kills} men"; },
         "beach.json: level 1 (levels[0]).target.text: has an unknown placeholder; only {killing} is filled "
         "in"},
        {"levels/jungle.json", [](Json& j) { j["levels"][5]["start"] = nullptr; },
         "jungle.json: level 6 (levels[5]).start: a land level needs a start pose"},
        {"levels/beach.json",
         [](Json& j) {
             // An x of 5000 puts the start beyond the ground, while the height and z stay
             // ordinary.
             j["levels"][8]["start"]["position"] = {5000, 5, 90};
         },
         "beach.json: level 9 (levels[8]).start.position: lies outside the ground"},
        // Roster entries: read and checked.
        {"levels/beach.json", [&](Json& j) { withRoster(j["levels"][0], fishWith("kind", "shark")); },
         "beach.json: level 1 (levels[0]).roster[0].kind: must be one of civilian, chicken, horse, stag, "
         "cow, "
         "sheep, goat, zebra, crocodile, snake, not \"shark\""},
        {"levels/beach.json", [&](Json& j) { withRoster(j["levels"][0], fishWith("count", 0)); },
         "beach.json: level 1 (levels[0]).roster[0].count: 0 is outside 1 to 200"},
        {"levels/beach.json", [&](Json& j) { withRoster(j["levels"][0], fishWith("speed", "fast")); },
         "beach.json: level 1 (levels[0]).roster[0].speed: expected a number, found a string"},
        {"levels/beach.json",
         [&](Json& j) {
             Json e = fish;
             // The template already has points, so adding area gives the entry both. The nested
             // braces of name and value pairs make a JSON object, not an array.
             e["spawn"]["area"] = {{"min", {0, 0}}, {"max", {1, 1}}};
             withRoster(j["levels"][0], e);
         },
         "beach.json: level 1 (levels[0]).roster[0].spawn: needs either points or area, not both or neither"},
        {"levels/beach.json",
         [&](Json& j) {
             Json e = fish;
             e["spawn"]["points"][0] = {5000, 5, 90};
             withRoster(j["levels"][0], e);
         },
         "beach.json: level 1 (levels[0]).roster[0].spawn.points[0]: lies outside the ground"},
        {"levels/jungle.json",
         [&](Json& j) {
             Json e = fishWith("kind", "chicken");
             e["count"] = 1;
             withRoster(j["levels"][0], e);
             // The kind is valid and the roster entry is sound, so only the sum is wrong: 2
             // chickens asked for, 1 held.
             j["levels"][0]["target"]["counts"] = {{"chicken", 2}};
         },
         "jungle.json: level 1 (levels[0]).target.counts.chicken: asks for 2 but the roster holds 1"},
        // One roster format per level: the land list, or the Water hunt's own.
        {"levels/water.json", [&](Json& j) { withRoster(j["levels"][0], fish); },
         "water.json: level 1 (levels[0]).roster: is not a known field"},
        {"levels/forest.json", [](Json& j) { j["levels"][1].erase("roster"); },
         "forest.json: level 2 (levels[1]).roster: missing"},
        {"levels/beach.json",
         [](Json& j) {
             // The count itself is a plain whole number; only the kind is foreign to Beach.
             j["levels"][0]["target"]["counts"] = {{"fish", 1}};
         },
         "beach.json: level 1 (levels[0]).target.counts.fish: is not a creature kind of this environment"},
        // A Water level's place: its seabed keeps clear of the routes and the crocodile's start.
        {"levels/water.json", [](Json& j) { j["levels"][2]["place"]["seabed"]["depth"] = 33; },
         "water.json: level 3 (levels[2]).place.seabed: rises to"},
        {"levels/water.json", [](Json& j) { j["levels"][0]["place"]["seabed"]["shape"] = "cliffs"; },
         "water.json: level 1 (levels[0]).place.seabed.shape: must be flat, dunes, ridges, basin, canyon or "
         "terraces, not \"cliffs\""},
        {"levels/water.json",
         [](Json& j) {
             // Only the green channel, 1.5, is out of range.
             j["levels"][6]["place"]["water"]["color"] = {0.1, 1.5, 0.2};
         },
         "water.json: level 7 (levels[6]).place.water.color: every channel must lie within 0 to 1"},
        {"levels/water.json", [](Json& j) { j["levels"][9]["place"].erase("mines"); },
         "water.json: level 10 (levels[9]).place.mines: missing"},
        // The scene files.
        {"land_level.json", [](Json& j) { j["looks"]["jungle"]["fog"]["end"] = 10; },
         "land_level.json: looks.jungle.fog.end: must lie beyond start"},
        {"land_level.json",
         [](Json& j) {
             j["looks"]["beach"]["sun"]["color"] = {1, 2, 1};
         },
         "land_level.json: looks.beach.sun.color: every channel must lie within 0 to 1"},
        {"land_level.json", [](Json& j) { j["beachStarts"] = Json::array(); },
         "land_level.json: beachStarts: is not a known field"},
        {"water_level.json", [](Json& j) { j["deathCamera"].erase("euler"); },
         "water_level.json: deathCamera.euler: missing"},
        {"water_level.json",
         [](Json& j) { j["introCamera"]["layers"][0]["states"][0]["transitions"][0]["to"] = "Nowhere"; },
         "water_level.json: introCamera"},
    };
    // The process id keeps test runs going on at the same time out of each other's copy.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snapmire_level_data_test_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts from an unbroken copy, so faults do not add up. remove_all accepts a
        // directory that is not there yet, as in the first round.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(dataDir(), dir, std::filesystem::copy_options::recursive);
        Json j = Json::parse(std::ifstream(dir / c.file));
        c.breakIt(j);
        // Opening for output empties the old file, and the temporary closes at the end of the
        // statement, so the scene reads the complete new text.
        std::ofstream(dir / c.file) << j.dump(1);
        setenv("SNAPMIRE_CONTENT_DIR", dir.c_str(), 1);

        // Otherwise a message logged by an earlier case could satisfy this one.
        engine::Log::clear();
        // Both "levels/water.json" and "water_level.json" contain the word and go to Game6; the
        // other files go to Game4.
        const bool water = std::string(c.file).find("water") != std::string::npos;
        // Beach level 1 is selected every time, even when the fault is in Forest, Jungle or Water
        // data. The scene must therefore check all of its files before it builds, not just the
        // level about to be played.
        load(water ? "Game6" : "Game4", 1, "LevelNumber", 1);
        EXPECT_TRUE(engine::Log::contains(c.message));
        engine::Object* message = at(paths::kErrorMessageText.c_str());
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->get<engine::Text>()->text.find(c.message), std::string::npos);
        EXPECT_EQ(at("/GameManager"), nullptr);  // nothing of the level was built
    }
    std::filesystem::remove_all(dir);

    // A missing directory is tested last, after the copies are gone. The report then gives the
    // full path, with "(file)" where a field would stand.
    setenv("SNAPMIRE_CONTENT_DIR", "/nonexistent/snapmire", 1);
    engine::Log::clear();
    load("Game4", 1, "LevelNumber", 1);
    EXPECT_TRUE(engine::Log::contains("/nonexistent/snapmire/land_level.json: (file): cannot be read"));
}
