// Water levels played through the real input path: the steering axes and the on-screen buttons
// pressed and held by the pointer, in the real game. The autoplay bot's Water pilot hunts the
// targets the way a player would; the game's rules do the rest.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/bot/level_pilot.h"
#include "app/game_app.h"
#include "app/script_input.h"
#include "content/scenes/scene_paths.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/contracts/level_hand_off.h"
#include "game/contracts/level_result.h"
#include "game/levels/land/crocanicontrol.h"
#include "game/levels/water/chrocodile_controller.h"
#include "game/levels/water/fish_manager.h"
#include "game/levels/water/manage.h"
#include "game/levels/water/water_predators.h"
#include "game/levels/water/water_prey.h"
#include "game/outcome/game_point.h"
#include "game/state/pref_keys.h"

namespace {

namespace paths = content::paths;

using namespace engine;
namespace keys = game::state::keys;

class WaterPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        app::AppOptions options;
        options.headless = true;
        options.fresh = true;
        game = std::make_unique<app::GameApp>(options);
        std::string error;
        ASSERT_TRUE(game->init(error) && game->startFirstScene(error)) << error;
        dt = options.dt;
    }

    // Starts Water level `level` and presses play on its instruction panel.
    void startLevel(int level) {
        Prefs::setInt(keys::kEnv, 3);
        Prefs::setInt(keys::kLevelNumber2, level);
        Prefs::setInt(keys::kInsthree, 1);
        Scenes::load("Game6");
        frames(2);
        std::string why;
        ASSERT_TRUE(input().press("manage.instremove", why)) << why;
        // The intro camera flies in, then the controls come on.
        for (int i = 0; i < 600 && !controlsOn(); ++i)
            frames(1);
        ASSERT_TRUE(controlsOn());
    }
    bool controlsOn() {
        Object* c = world().findPath(paths::kControls.c_str());
        return c && c->get<Canvas>()->enabled();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine().frame(dt);
    }
    app::ScriptInput input() { return {engine(), dt}; }
    Engine& engine() { return game->engine(); }
    World& world() { return engine().world(); }
    Object* player() { return world().findWithTag("Player"); }
    float health() { return world().findPath(paths::kHudHealthBar.c_str())->get<Slider>()->value(); }

    std::unique_ptr<app::GameApp> game;
    float dt = 1.f / 60.f;
};

TEST_F(WaterPlay, TheCrocodileSwimsToTheFishEatsThemAndWinsLevelOne) {
    startLevel(1);
    auto* fish = world().findPath("/Levels/Level1/FishManager")->get<game::FishManager>();
    ASSERT_EQ(fish->NumberOfFishesToEat, 2);
    int coins = Prefs::getInt(keys::kTempReward);
    int eaten = 0;
    auto pilot = app::bot::makeWaterPilot();
    app::ScriptInput in = input();
    pilot->begin(engine(), 0);
    for (int step = 0; step < 60 * 150 && fish->NumberOfFishesToEat > 0; ++step) {
        const int before = fish->NumberOfFishesToEat;
        pilot->step(engine(), in);
        frames(1);
        if (fish->NumberOfFishesToEat < before) {
            ++eaten;
            // The meal pays 30 coins at once (the level's earnings) and the fish bar counts down.
            EXPECT_EQ(Prefs::getInt(keys::kTempReward), coins + 30);
            coins += 30;
            frames(1);
            EXPECT_EQ(world().findPath(paths::kHudFishRemaining.c_str())->get<Text>()->text,
                      std::to_string(fish->NumberOfFishesToEat));
        }
    }
    EXPECT_EQ(eaten, 2);
    EXPECT_EQ(fish->NumberOfFishesToEat, 0);
    EXPECT_GT(health(), 0.f);
    frames(2);
    EXPECT_TRUE(fish->winkro);
    // The win hands over to the reward scene 4.5 s later, which shows it as a win.
    frames(60 * 5);
    EXPECT_EQ(Scenes::activeName(), "GAME5");
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber2), 2);
}

TEST_F(WaterPlay, ASharkEmptiesTheBarAndTheSwimmingDeathPlaysOnce) {
    startLevel(6);
    Object* rig = world().findPath("/Player/Crocodile1");
    Ref<Animator> anim = rig->get<Animator>();
    int deaths = 0;
    bool dying = false;
    for (int step = 0; step < 60 * 120 && anim.get(); ++step) {
        frames(1);
        const bool now = anim.get() && anim.get()->isInState("swimDeath");
        if (now && !dying) ++deaths;
        dying = now;
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Scenes::activeName(), "GAME5");
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber2), 6);
}

// Every level can be won at a normal pace before the health bar runs out, by the autoplay bot's
// Water pilot: it hunts what the level asks for, biting whales and sharks when they are in reach.
class EveryWaterLevel : public WaterPlay, public ::testing::WithParamInterface<int> {};

TEST_P(EveryWaterLevel, IsWonByThePilot) {
    const int level = GetParam();
    startLevel(level);
    auto pilot = app::bot::makeWaterPilot();
    app::ScriptInput in = input();
    pilot->begin(engine(), static_cast<uint64_t>(level));
    const double started = engine().time().time;
    const auto wallStart = std::chrono::steady_clock::now();
    float lowest = 1.f;
    for (int step = 0; step < 60 * 200 && Scenes::activeName() == "Game6"; ++step) {
        if (game::contracts::LevelResult* r = game::contracts::LevelResult::running(); r && r->LevelFail_)
            break;
        game::manage* director = game::manage::manageobject.get();
        if (!director || !director->tim) break;  // won: the level is no longer live
        pilot->step(engine(), in);
        frames(1);
        lowest = std::min(lowest, health());
    }
    const double played = engine().time().time - started;
    pilot->end(engine(), in);
    auto* result = game::contracts::LevelResult::running();
    ASSERT_NE(result, nullptr);
    game::manage* director = game::manage::manageobject.get();
    const bool won = !result->LevelFail_ && director && !director->tim;
    EXPECT_TRUE(won) << "after " << played << " s, lowest health " << lowest << "; " << pilot->trouble();
    const int stars = game::GamePoint::game.get() ? game::GamePoint::game.get()->StarNumber : 0;
    EXPECT_GE(stars, 1);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("water %d: %s, %d stars, %.1f game s, %.2f real s\n", level, won ? "won" : "lost", stars,
                played, wall);
    for (int i = 0; i < 60 * 6 && Scenes::activeName() == "Game6"; ++i)
        frames(1);
    EXPECT_EQ(Scenes::activeName(), "GAME5");
    EXPECT_TRUE(game::contracts::LevelHandOff::winsc);
    EXPECT_EQ(Prefs::getInt(keys::kLevelNumber2), std::min(level + 1, 15));
}

INSTANTIATE_TEST_SUITE_P(WaterPlay, EveryWaterLevel, ::testing::Range(1, 16));

}  // namespace
