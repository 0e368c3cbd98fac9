// The scene paths the bot and the tests find objects by exist in the scenes the game builds: each
// fixed path in the scene it names, the crocodile rigs and store stands, every level's tile on the
// level selection and every colour scheme's price tag. A renamed or moved object fails here.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/tests/headless_game.h"
#include "content/scenes/scene_paths.h"
#include "engine/prefs/prefs.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace {

namespace paths = content::paths;
namespace scenes = game::state::scenes;
namespace keys = game::state::keys;

static_assert(std::string_view(paths::kHudKillRemainingText.name()) == "Text");
static_assert(paths::kHudKillRemainingText.path() == "/HUD/KillCounter/Remaining/Text");
static_assert(std::string_view(paths::kHud.name()) == "HUD");

class ScenePathsTest : public HeadlessGame {
  protected:
    void start(const char* scene) {
        startScene(scene);
        ASSERT_EQ(game_->engine().world().findPath(paths::kErrorCanvas), nullptr) << scene;
    }
    // Every fixed path of `scene` is there.
    void expectFixedPaths(const char* scene) {
        int checked = 0;
        for (const paths::Entry& e : paths::all()) {
            if (std::string_view(e.scene) != scene) continue;
            EXPECT_NE(game_->engine().world().findPath(e.path), nullptr) << e.path << " in " << scene;
            ++checked;
        }
        EXPECT_GT(checked, 0) << "no path names " << scene;
    }
    bool has(const std::string& path) { return game_->engine().world().findPath(path) != nullptr; }
};

TEST_F(ScenePathsTest, LevelScenesHoldTheirPaths) {
    struct Level {
        int env;
        const char* levelKey;
        const char* scene;
    };
    for (const Level& l : {Level{game::state::kEnvBeach, keys::kLevelNumber, scenes::kLandLevel},
                           Level{game::state::kEnvWater, keys::kLevelNumber2, scenes::kWaterLevel}}) {
        SCOPED_TRACE(l.scene);
        engine::Prefs::setInt(keys::kEnv, l.env);
        engine::Prefs::setInt(l.levelKey, 1);
        start(l.scene);
        expectFixedPaths(l.scene);
        for (int crocodile = 1; crocodile <= 3; ++crocodile)
            EXPECT_TRUE(has(paths::crocodileRig(crocodile))) << paths::crocodileRig(crocodile);
    }
}

TEST_F(ScenePathsTest, TheMainMenuHoldsItsScreensTilesAndPriceTags) {
    start(scenes::kMainMenu);
    expectFixedPaths(scenes::kMainMenu);
    for (int crocodile = 1; crocodile <= 3; ++crocodile)
        EXPECT_TRUE(has(paths::storeStand(crocodile))) << paths::storeStand(crocodile);
    for (int scheme = 2; scheme <= 5; ++scheme)
        EXPECT_TRUE(has(paths::croc2SchemePriceText(scheme))) << paths::croc2SchemePriceText(scheme);
    // Each level's tile sits on one page of its environment.
    for (const game::state::Environment& e : game::state::environments()) {
        EXPECT_TRUE(has(paths::levelEnvironment(e.env))) << paths::levelEnvironment(e.env);
        for (int level = 1; level <= e.levelCount; ++level) {
            int pages = 0;
            for (int page = 1; has(paths::levelPage(e.env, page)); ++page)
                pages += has(paths::levelTile(e.env, page, level));
            EXPECT_EQ(pages, 1) << e.name << " level " << level;
        }
    }
}

TEST_F(ScenePathsTest, TheRewardSceneHoldsItsPanels) {
    start(scenes::kReward);
    expectFixedPaths(scenes::kReward);
}

}  // namespace
