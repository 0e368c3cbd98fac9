// The reward screen as the content builds it: the win and loss count-ups ending on the stored
// balance, the replay buttons, and where the next button leads after the last level of an
// environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/headless_game.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_script_driver.h"
#include "game/contracts/level_hand_off.h"
#include "game/outcome/finalscene.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace {

namespace paths = content::paths;

using namespace engine;
namespace keys = game::state::keys;
namespace scenes = game::state::scenes;

// Drives the reward scene in a headless game at a fixed 60 frames a second, so a wait in seconds
// is really a frame count. A test first stores its coins, rewards and level in Prefs, then calls
// open, steps frames until the panel or count it wants is there, and reads rows, balance, scene
// name and Prefs back. Prefs live on between several open calls in one test, so looped cases write
// again the keys they depend on.
class RewardScreenTest : public HeadlessGame {
  protected:
    // The outcome flag is set before the scene starts, because it decides whether the win or the
    // loss panel comes up. One frame is already spent here, so a following run(1.45) ends at frame
    // 88, not 87.
    void open(bool win) {
        game::contracts::LevelHandOff::winsc = win;
        game_->engine().startWith(scenes::kReward);
        frame();
    }
    void frame() { game_->engine().frame(1.f / 60.f); }
    void run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product such as 0.1 * 60
        // cannot lose a frame to floating-point error.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i)
            frame();
    }
    // A failed ASSERT returns from this helper only, skipping the two frames; the calling test
    // carries on.
    void press(const char* operation) {
        std::string why;
        ASSERT_TRUE(UiScriptDriver::press(operation, why)) << operation << ": " << why;
        frame();
        frame();
    }
    std::string text(const std::string& path) {
        return game_->engine().world().findPath(path)->get<Text>()->text;
    }
    std::string balance() { return text(paths::kRewardBalanceValue.c_str()); }
    // Looks the component up on each call, so it follows the scene that open has just loaded. It
    // dereferences the result and therefore needs the reward scene to be active.
    game::finalscene& screen() {
        return *game_->engine().world().findPath("/Final")->get<game::finalscene>();
    }
    std::string scene() { return game_->engine().scenes().activeName(); }
};

}  // namespace

TEST_F(RewardScreenTest, WinCountsLevelAndItemRewardsUpAndEndsOnTheStoredBalance) {
    // Beach level 1 won: 500 and 60 were already paid into the balance.
    Prefs::setInt(keys::kTotalCoins, 1560);
    Prefs::setInt(keys::kLevelReward, 500);
    Prefs::setInt(keys::kItemReward, 60);
    open(true);
    // Frame 88 is about 1.47 s in, with the loading panel still up; six more frames reach 1.57 s,
    // when the win panel has replaced it.
    run(1.45);
    EXPECT_TRUE(game_->engine().world().findPath("/RewardCanvas/LoadingPanel")->activeSelf());
    run(0.1);
    EXPECT_TRUE(game_->engine().world().findPath(paths::kRewardWinPanel.c_str())->activeSelf());
    // 1560 stored less 500 + 60 gives 1000.
    EXPECT_EQ(balance(), "1000");  // the balance before the count
    // Each step shows one more unit in the level and item rows and two in the total while the
    // item row is still counting.
    game::finalscene& f = screen();
    const int start = f.Initval_;
    f.NextFrame2();
    EXPECT_EQ(f.Initval_ - start, 2);
    // onlyOnce_ marks the end of the row count; the 4000-frame cap keeps a count that never ends
    // from hanging the test.
    for (int i = 0; i < 4000 && !f.onlyOnce_; ++i)
        frame();
    EXPECT_EQ(text("/RewardCanvas/WinPanel/LevelReward/Value/Text"), "500");
    EXPECT_EQ(text("/RewardCanvas/WinPanel/ItemReward/Value/Text"), "60");
    EXPECT_EQ(text("/RewardCanvas/WinPanel/TotalReward/Value/Text"), "560");
    // The balance stays put until the rows are done, then climbs to the stored value within the
    // next 1.25 s.
    EXPECT_EQ(balance(), "1000");
    run(1.25);
    EXPECT_EQ(balance(), "1560");
}

TEST_F(RewardScreenTest, WinCountStepsAt180ASecondWhateverTheFrameRate) {
    for (const float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Prefs::setInt(keys::kTotalCoins, 5000);
        // Large enough that the count is still running after the measured second, which uses up
        // only about 180 of the 1000.
        Prefs::setInt(keys::kLevelReward, 1000);
        Prefs::setInt(keys::kItemReward, 0);
        open(true);
        while (!game_->engine().world().findPath("/RewardCanvas/WinPanel")->activeSelf())
            game_->engine().frame(1.f / fps);
        const int before = screen().counter1_;
        for (int i = 0; i < static_cast<int>(fps); ++i)  // one second
            game_->engine().frame(1.f / fps);
        // At 30 fps a frame is worth 6 steps and at 60 fps 3, but at 144 fps 1.25, so fractions
        // have to carry over between frames. The tolerance of 2 covers rounding at both ends.
        EXPECT_NEAR(screen().counter1_ - before, 180, 2);
    }
}

TEST_F(RewardScreenTest, WinTotalStopsOnExactlyTheSumOfBothRewards) {
    struct Case {
        int level, item;
    };
    // The pairs cover either reward being the larger, both equal, and either one being zero, so
    // the rows finish in different orders.
    for (const Case c : {Case{500, 60}, Case{100, 150}, Case{60, 60}, Case{0, 5}, Case{5, 0}}) {
        SCOPED_TRACE(std::to_string(c.level) + " + " + std::to_string(c.item));
        Prefs::setInt(keys::kTotalCoins, 10000);
        Prefs::setInt(keys::kLevelReward, c.level);
        Prefs::setInt(keys::kItemReward, c.item);
        open(true);
        for (int i = 0; i < 1200 && !screen().onlyOnce_; ++i)
            frame();
        // Tells a finished count from one that merely ran into the 1200-frame cap.
        ASSERT_TRUE(screen().onlyOnce_);
        EXPECT_EQ(text("/RewardCanvas/WinPanel/TotalReward/Value/Text"), std::to_string(c.level + c.item));
        EXPECT_EQ(text("/RewardCanvas/WinPanel/LevelReward/Value/Text"), std::to_string(c.level));
        EXPECT_EQ(text("/RewardCanvas/WinPanel/ItemReward/Value/Text"), std::to_string(c.item));
    }
}

TEST_F(RewardScreenTest, LossCountsWhatTheLevelEarnedAndEndsOnTheStoredBalance) {
    Prefs::setInt(keys::kTotalCoins, 100);
    Prefs::setInt(keys::kTempReward, 40);
    open(false);
    run(1.05);
    EXPECT_TRUE(game_->engine().world().findPath(paths::kRewardLosePanel.c_str())->activeSelf());
    // 100 stored less the 40 earned.
    EXPECT_EQ(balance(), "60");
    EXPECT_EQ(text("/RewardCanvas/LosePanel/LevelReward/Value/Text"), "0");
    for (int i = 0; i < 600 && !screen().onlyOnce_; ++i)
        frame();
    EXPECT_EQ(text("/RewardCanvas/LosePanel/ItemReward/Value/Text"), "40");
    EXPECT_EQ(text("/RewardCanvas/LosePanel/TotalReward/Value/Text"), "40");
    run(1.25);
    EXPECT_EQ(balance(), "100");
}

TEST_F(RewardScreenTest, NothingEarnedEndsAtOnceAndHugeStoredRewardsDoNotWrap) {
    Prefs::setInt(keys::kTotalCoins, 7);
    open(false);  // "TempReward" 0: every row shows 0
    run(3.5);
    EXPECT_EQ(text("/RewardCanvas/LosePanel/TotalReward/Value/Text"), "0");
    EXPECT_EQ(balance(), "7");

    Prefs::setInt(keys::kTotalCoins, -20);
    Prefs::setInt(keys::kLevelReward, 2147483647);
    Prefs::setInt(keys::kItemReward, 2147483647);
    open(true);
    run(1.6);
    // The two rewards add up to 4294967294, which is held at the largest int.
    EXPECT_EQ(screen().initialVal_of_Coins, 2147483647);
    // -20 - 2147483647 lies below the smallest 32-bit int, so the starting balance needs wider
    // arithmetic.
    EXPECT_EQ(balance(), "-2147483667");
}

TEST_F(RewardScreenTest, NextButtonAfterTheLastLevelOfAnEnvironment) {
    struct Case {
        int env;
        const char* levelKey;
        int level;
        int lockNumb2;
        int envAfter;
        int modeoneselection;
        int selection;
    };
    // Level 10 moves environment 1 to 2 and 2 to 3, while level 9, environment 4 and the unknown 7
    // leave it alone. In environment 3 the level and LockNumb2 settle the two selection flags
    // instead: 15 with 15 sets neither, 11 with 10 sets both, 5 with 4 sets only modeoneselection.
    const Case cases[] = {
        {1, "LevelNumber", 9, 0, 1, 1, 0},    {1, "LevelNumber", 10, 0, 2, 1, 0},
        {2, "LevelNumber1", 10, 0, 3, 1, 0},  {4, "LevelNumber3", 10, 0, 4, 1, 0},
        {3, "LevelNumber2", 15, 15, 3, 0, 0}, {3, "LevelNumber2", 11, 10, 3, 1, 1},
        {3, "LevelNumber2", 5, 4, 3, 1, 0},   {7, "LevelNumber", 10, 0, 7, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.env) + " " + c.levelKey + " " + std::to_string(c.level));
        // Clears what the previous case left, so a flag expected to be 0 cannot pass or fail on an
        // old value.
        for (const char* key : {keys::kModeoneselection, keys::kSelection})
            Prefs::setInt(key, 0);
        Prefs::setInt(keys::kEnv, c.env);
        Prefs::setInt(c.levelKey, c.level);
        Prefs::setInt(keys::kLockNumb2, c.lockNumb2);
        open(true);
        run(1.6);
        press("finalscene.NextButton");
        EXPECT_EQ(scene(), scenes::kMainMenu);
        EXPECT_EQ(Prefs::getInt(keys::kEnv), c.envAfter);
        EXPECT_EQ(Prefs::getInt(keys::kModeoneselection), c.modeoneselection);
        EXPECT_EQ(Prefs::getInt(keys::kSelection), c.selection);
    }
}

TEST_F(RewardScreenTest, ReplaySetsTheLevelBackAndReloadsAfterTwoSeconds) {
    Prefs::setInt(keys::kEnv, 3);
    Prefs::setInt(keys::kLevelNumber2, 5);
    open(true);
    run(1.6);
    press("finalscene.Restart1");
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber2), 4);
    // With the two frames in press this is 116 frames, about 1.93 s; the next six cross the
    // two-second mark.
    run(1.9);
    EXPECT_EQ(scene(), scenes::kReward);
    run(0.1);
    EXPECT_EQ(scene(), scenes::kWaterLevel);

    // Level 1 is the floor: replay leaves it at 1 instead of going to 0.
    Prefs::setInt(keys::kLevelNumber2, 1);
    open(true);
    screen().Restart1();
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber2), 1);

    // The loss panel's replay steps back only Jungle's level.
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kLevelNumber, 6);
    open(false);
    run(1.1);
    press("finalscene.Restart");
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber), 6);
    run(2.1);
    EXPECT_EQ(scene(), scenes::kLandLevel);
    // Environment 4 is the one the loss replay does step back, here from 3 to 2.
    Prefs::setInt(keys::kEnv, 4);
    Prefs::setInt(keys::kLevelNumber3, 3);
    open(false);
    screen().Restart();
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber3), 2);
}

TEST_F(RewardScreenTest, MainMenuGoesThroughTheLoadingScene) {
    open(false);
    run(1.1);
    press("finalscene.MainMenu");
    // 56 frames after the press, about 0.93 s, the reward scene is still active; by 1.13 s the
    // loading scene has taken over.
    run(0.9);
    EXPECT_EQ(scene(), scenes::kReward);
    run(0.2);
    EXPECT_EQ(scene(), scenes::kLoading);
}
