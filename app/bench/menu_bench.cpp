// The front end's costs in the real scenes: building the main menu up to its first frame, a steady
// menu frame on the start screen and on the level selection, and a reward-screen frame while the
// rows count.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "engine/core/testing/steady_frame_bench.h"
#include "engine/prefs/prefs.h"
#include "game/contracts/level_hand_off.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"

namespace {

namespace keys = game::state::keys;
namespace scenes = game::state::scenes;

std::unique_ptr<app::GameApp> headlessGame() {
    engine::resetProcessState();
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    auto game = std::make_unique<app::GameApp>(options);
    std::string error;
    if (!game->init(error)) return nullptr;
    return game;
}

}  // namespace

// From the load of "PlayScreen1" to the end of its first frame (build, creates, starts, layout).
static void BM_MainMenuLoadToFirstFrame(benchmark::State& state) {
    auto game = headlessGame();
    if (!game) return state.SkipWithError("the game did not start");
    game->engine().startWith(scenes::kMainMenu);  // warm: the sounds and fonts are built once
    game->engine().frame(1.f / 60.f);
    for (auto _ : state) {
        game->engine().startWith(scenes::kMainMenu);
        game->engine().frame(1.f / 60.f);
    }
}
BENCHMARK(BM_MainMenuLoadToFirstFrame)->Unit(benchmark::kMillisecond);

// The same for the first load of a run, as after the splash: nothing of the menu is built yet.
static void BM_MainMenuFirstLoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = headlessGame();
        if (!game) return state.SkipWithError("the game did not start");
        game->engine().startWith(scenes::kSplash);
        game->engine().frame(1.f / 60.f);
        state.ResumeTiming();
        game->engine().startWith(scenes::kMainMenu);
        game->engine().frame(1.f / 60.f);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuFirstLoadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MainMenuSteadyFrame(benchmark::State& state) {
    auto game = headlessGame();
    if (!game) return state.SkipWithError("the game did not start");
    engine::Prefs::setInt(keys::kTotalCoins, 123456);
    if (state.range(0) == 1) {  // the level selection of Water
        engine::Prefs::setInt(keys::kEnv, 3);
        engine::Prefs::setInt(keys::kModeoneselection, 1);
    }
    game->engine().startWith(scenes::kMainMenu);
    engine::testing::benchSteadyFrames(state, game->engine(), 1);
}
BENCHMARK(BM_MainMenuSteadyFrame)->Arg(0)->Arg(1);

static void BM_RewardCountFrame(benchmark::State& state) {
    auto game = headlessGame();
    if (!game) return state.SkipWithError("the game did not start");
    engine::Prefs::setInt(keys::kLevelReward, 2000000);
    engine::Prefs::setInt(keys::kItemReward, 1000);
    game::contracts::LevelHandOff::winsc = true;
    game->engine().startWith(scenes::kReward);
    for (int i = 0; i < 120; ++i)
        game->engine().frame(1.f / 60.f);
    engine::testing::benchSteadyFrames(state, game->engine(), 1);
}
BENCHMARK(BM_RewardCountFrame);
