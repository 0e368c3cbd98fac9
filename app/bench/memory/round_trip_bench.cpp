// Memory over a long session: round trips between a Beach level and the main menu, headless with
// drawing (offscreen, 1280 x 720), as a player going in and out of a level does it. Each trip loads
// the level through its stored progress, dismisses its instruction panel, plays two seconds, loads
// the menu and stays one second on it. The figures are the peak resident size of the process
// (VmHWM) after 10 trips and after 40: a scene that leaves GPU or CPU memory behind when it unloads
// shows as a peak that keeps climbing with the trips, while a game that gives its memory back
// reaches its working size within the first trips and stays there.
//
// SNAPMIRE_ROUND_TRIP_LEVEL picks the Beach level (6 unless set); llvmpipe draws with
// LP_NUM_THREADS threads (2 unless set).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/play_script.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "game/state/environments.h"

namespace {

constexpr int kFirstMark = 10;
constexpr int kSecondMark = 40;

// A line of /proc/self/status in megabytes ("VmHWM", "VmRSS"); 0 when it cannot be read.
double statusMb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::atof(line + n + 1);
            break;
        }
    std::fclose(f);
    return kb / 1024.0;
}

std::string tripScript(int level) {
    const game::state::Environment& beach = *game::state::environmentFor(game::state::kEnvBeach);
    return std::string("set pref env int 1\n") + "set pref " + beach.currentLevelKey + " int " +
           std::to_string(level) + "\n" + "set pref " + beach.helpKey + " int 1\n" + "load " +
           beach.levelScene + "\n" + "press manage.instremove\n" + "wait 2\n" + "load PlayScreen1\n" +
           "wait 1\n";
}

void BM_LevelMenuRoundTrips(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "2", 0);  // before the context exists: llvmpipe reads it once
    const char* chosen = getenv("SNAPMIRE_ROUND_TRIP_LEVEL");
    const int level = chosen ? std::atoi(chosen) : 6;
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    auto game = std::make_unique<app::GameApp>(options);
    std::string error;
    if (!game->init(error) || !game->startFirstScene(error) || !game->startDrawing(error)) {
        state.SkipWithError(("no game to run: " + error).c_str());
        return;
    }
    auto script = app::PlayScript::parse(tripScript(level), "round_trip_bench", error);
    if (!script) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Engine& e = game->engine();
    app::ScriptHooks hooks;
    double peakFirst = 0.0, peakSecond = 0.0;
    for (auto _ : state) {
        for (int trip = 1; trip <= kSecondMark; ++trip) {
            if (!script->run(e, 1.f / 60.f, hooks, error)) {
                state.SkipWithError(("trip " + std::to_string(trip) + ": " + error).c_str());
                return;
            }
            const double peak = statusMb("VmHWM");
            if (trip == kFirstMark) peakFirst = peak;
            if (trip == kSecondMark) peakSecond = peak;
            if (getenv("SNAPMIRE_ROUND_TRIP_TRACE"))
                std::printf("trip %2d: peak %.1f MB, resident %.1f MB\n", trip, peak, statusMb("VmRSS"));
        }
    }
    state.counters["peak_10_mb"] = peakFirst;
    state.counters["peak_40_mb"] = peakSecond;
    state.counters["grown_mb"] = peakSecond - peakFirst;
    state.SetLabel("Beach " + std::to_string(level));
    std::printf("round trips Beach %d <-> menu: peak after %d %.1f MB, after %d %.1f MB (%+.1f MB)\n", level,
                kFirstMark, peakFirst, kSecondMark, peakSecond, peakSecond - peakFirst);
}

}  // namespace

BENCHMARK(BM_LevelMenuRoundTrips)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
