// A win that comes with the health bar nearly empty, in the whole game: the win's health penalty
// empties the bar, so the frame check's loss steps start as well, yet the reward screen shows the
// win, and what is stored (coins paid, next level current) matches what it shows.
#include <gtest/gtest.h>

#include <string>

#include "app/tests/headless_game.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_script_driver.h"
#include "game/contracts/level_director.h"
#include "game/contracts/level_hand_off.h"
#include "game/contracts/level_result.h"
#include "game/levels/land/thirdpe.h"
#include "game/outcome/game_point.h"
#include "game/state/pref_keys.h"

namespace {

namespace paths = content::paths;

using namespace engine;
namespace keys = game::state::keys;
constexpr float kDt = 1.f / 60.f;

class LowBarWinTest : public HeadlessGame {
  protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game_->engine().frame(kDt);
    }
    bool active(const char* path) {
        Object* o = game_->engine().world().findPath(path);
        return o && o->activeInHierarchy();
    }
    std::string scene() { return game_->engine().scenes().activeName(); }
    // Starts `level` of `env` from the instruction panel's Play button and waits for the controls.
    void play(int env, const char* levelKey, int level, const char* sceneName) {
        Prefs::setInt(keys::kEnv, env);
        Prefs::setInt(levelKey, level);
        Prefs::setInt(keys::kInsone, 1);
        Prefs::setInt(keys::kInstwo, 1);
        Prefs::setInt(keys::kInsthree, 1);
        startScene(sceneName);
        std::string why;
        ASSERT_TRUE(UiScriptDriver::press("manage.instremove", why)) << why;
        frames(2);
        auto* director = game::contracts::LevelDirector::running();
        for (int i = 0; i < 600 && !(director && director->levelLive()); ++i)
            frames(1);
        ASSERT_TRUE(director && director->levelLive());
        frames(60);
    }
};

}  // namespace

TEST_F(LowBarWinTest, AWinOnANearlyEmptyBarShowsTheWinAndStoresIt) {
    struct Case {
        int env;
        const char* levelKey;
        int level;
        const char* scene;
    };
    const Case cases[] = {{1, keys::kLevelNumber, 3, "Game4"}, {3, keys::kLevelNumber2, 4, "Game6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Prefs::setInt(keys::kTotalCoins, 100);
        Prefs::setInt(keys::kLevelReward, 0);
        play(c.env, c.levelKey, c.level, c.scene);
        game::contracts::LevelDirector::running()->healthBar()->setValue(0.05f);
        game::contracts::LevelResult::running()->EndCanWin();
        const int paid = Prefs::getInt(keys::kLevelReward);
        EXPECT_GT(paid, 0);
        frames(2);
        EXPECT_TRUE(game::GamePoint::fail) << "the emptied bar still runs the loss steps";
        for (int i = 0; i < 60 * 8 && scene() == c.scene; ++i)
            frames(1);
        ASSERT_EQ(scene(), "GAME5");
        EXPECT_TRUE(game::contracts::LevelHandOff::winsc);
        frames(60 * 3);
        EXPECT_EQ(scene(), "GAME5");
        EXPECT_TRUE(active(paths::kRewardWinPanel.c_str()));
        EXPECT_FALSE(active(paths::kRewardLosePanel.c_str()));
        EXPECT_EQ(Prefs::getInt(keys::kTotalCoins), 100 + paid);
        EXPECT_EQ(Prefs::getInt(c.levelKey), c.level + 1);
    }
}

// The bar runs out while the crocodile holds its last meal: the loss steps start, and the meal that
// completes the target lands a moment later. The level counts as won, so the reward screen must show
// the win the game has already paid for, not the loss that started first.
TEST_F(LowBarWinTest, AMealThatWinsAfterTheBarRanOutShowsTheWin) {
    Prefs::setInt(keys::kTotalCoins, 100);
    play(1, keys::kLevelNumber, 2, "Game4");
    game::thirdpe* croc = game::thirdpe::th.get();
    ASSERT_NE(croc, nullptr);
    croc->kills = croc->b - 1;
    game::contracts::LevelDirector::running()->healthBar()->setValue(0.005f);
    frames(1);
    ASSERT_TRUE(game::contracts::LevelResult::running()->LevelFail_);
    frames(90);  // the bite hold ends 1.5 s into the loss
    croc->bitef();
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber), 3) << "the meal completed the target";
    for (int i = 0; i < 60 * 8 && scene() == "Game4"; ++i)
        frames(1);
    ASSERT_EQ(scene(), "GAME5");
    EXPECT_TRUE(game::contracts::LevelHandOff::winsc);
    frames(60 * 3);
    EXPECT_TRUE(active(paths::kRewardWinPanel.c_str()));
    EXPECT_FALSE(active(paths::kRewardLosePanel.c_str()));
}
