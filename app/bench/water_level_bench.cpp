// Logic cost of one frame of the heaviest Water levels in the real game, without rendering: every
// wave spawned, every predator hunting the crocodile. Reports the median and the 99th percentile of
// the frame time and the heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/game_app.h"
#include "engine/core/engine.h"
// The counter itself lives in menu_bench.cpp; this file only reads it.
#define SNAPMIRE_ALLOCATION_COUNT_READ_ONLY
#include "engine/core/testing/allocation_count.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/levels/water/manage.h"

namespace {

using namespace engine;

void BM_WaterLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    resetProcessState();
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    app::GameApp game(options);
    std::string error;
    if (!game.init(error) || !game.startFirstScene(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine& engine = game.engine();
    Prefs::setInt("env", 3);
    Prefs::setInt("LevelNumber2", level);
    Prefs::setInt("insthree", 1);
    Scenes::load("Game6");
    engine.frame(options.dt);
    engine.frame(options.dt);
    game::manage* director = game::manage::manageobject.get();
    director->instremove();
    // Play long enough for every wave to come and every predator to reach the crocodile; the bar is
    // kept full so the level stays live.
    auto keepAlive = [&] {
        if (Slider* bar = director->mainSlider.get(); bar && bar->value() < 0.5f) bar->setValue(1.f);
    };
    for (int i = 0; i < 60 * 40; ++i) {
        keepAlive();
        engine.frame(options.dt);
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    const long before = testing::allocationCount();
    for (auto _ : state) {
        keepAlive();
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(options.dt);
        const auto t1 = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(testing::allocationCount() - before) / frames);
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    state.counters["objects"] = static_cast<double>(engine.world().objectCount());
}
BENCHMARK(BM_WaterLevelFrame)->Arg(1)->Arg(10)->Arg(12)->Arg(13)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace
