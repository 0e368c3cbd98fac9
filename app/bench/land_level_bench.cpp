// Costs of the land levels as the game runs them headless (no rendering): one logic frame of the
// heaviest level of each environment with every civilian running its loop on the mesh and every
// predator hunting (its heap allocations are checked by the land steady-frame test), and the building of each
// environment's navigation mesh (no cache).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/contracts/level_director.h"
#include "game/levels/land/agent_script.h"
#include "game/levels/land/land_predator.h"
#include "game/state/pref_keys.h"

using namespace engine;

namespace {

namespace keys = game::state::keys;

const char* levelKey(int env) {
    return env == 1 ? keys::kLevelNumber : env == 2 ? keys::kLevelNumber1 : keys::kLevelNumber3;
}

std::unique_ptr<app::GameApp> startLand(int env, int level) {
    resetProcessState();
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    auto game = std::make_unique<app::GameApp>(options);
    std::string error;
    if (!game->init(error)) return nullptr;
    Prefs::setInt(keys::kEnv, env);
    Prefs::setInt(levelKey(env), level);
    game->engine().startWith("Game4");
    game->engine().frame(1.f / 60.f);
    return game;
}

// Every civilian woken and every predator hunting from anywhere on the map.
void wakeEveryone(Engine& engine) {
    engine.world().forEachActive([](Object& obj) {
        Object* o = &obj;
        if (auto* c = o->get<game::agent_script>()) {
            if (NavAgent* a = c->agent.get()) a->setEnabled(true);
            c->setEnabled(true);
        }
        if (auto* p = o->get<game::LandPredator>()) {
            p->MovingDistance_ = 1000.f;
            p->DamageToPlayer_ = 0.f;
        }
        return false;
    });
}

void BM_LandLevelFrame(benchmark::State& state) {
    const int env = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    auto game = startLand(env, level);
    if (!game) {
        state.SkipWithError("the game did not start");
        return;
    }
    Engine& engine = game->engine();
    wakeEveryone(engine);
    for (int i = 0; i < 120; ++i)
        engine.frame(1.f / 60.f);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    long frames = 0;
    for (auto _ : state) {
        // Keep the level alive: the health bar stays full, so no frame ends it.
        if (Slider* bar = game::contracts::LevelDirector::running()->healthBar()) bar->setValue(1.f);
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.f / 60.f);
        const auto t1 = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++frames;
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    (void)frames;  // allocations are counted by the land steady-frame test
    if (NavMeshSystem* nav = NavMeshSystem::current())
        state.counters["agents"] = static_cast<double>(nav->agentCount());
}
// The heaviest level of each environment: Beach 10 and Forest 10 (20 creatures), Jungle 10 (14).
BENCHMARK(BM_LandLevelFrame)
    ->Args({1, 1})
    ->Args({1, 10})
    ->Args({2, 10})
    ->Args({4, 10})
    ->Unit(benchmark::kMicrosecond);

// The mesh of each land environment built from the level data, with no cache to load from.
void BM_LandMeshBuild(benchmark::State& state) {
    const int env = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snapmire_land_bench_" + std::to_string(getpid()));
    double seconds = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        Log::clear();
        auto game = startLand(env, 1);
        for (const std::string& line : Log::history())
            // "navmesh: built N tiles, M polygons in S s (Recast/Detour)".
            if (line.find("navmesh: built ") != std::string::npos)
                if (auto in = line.rfind(" in "); in != std::string::npos)
                    seconds = std::atof(line.c_str() + in + 4);
    }
    std::filesystem::remove_all(dir);
    state.counters["mesh_build_s"] = seconds;
}
BENCHMARK(BM_LandMeshBuild)->Arg(1)->Arg(2)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
