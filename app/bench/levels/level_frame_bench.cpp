// Whole frames of real levels, as a player runs them: the game with every service, the level loaded
// through its stored progress, the instruction panel dismissed and play running for six seconds (the
// intro camera has handed over). Then every frame is timed in two parts, measured by the engine: the
// logic (everything but drawing) and the drawing to completion (offscreen, 1280 x 720, each frame
// finished before the next). Median and 99th percentile over 400 frames, of each part and of the
// whole frame (frame_*_ms, which ./x bench divides by its anchor's frame), and the CPU time of all the
// process's threads per frame (cpu_ms: logic and drawing together, less disturbed by a busy machine).
// After them, 60 untimed frames drawn pass by pass, each pass waited for, give the median of each
// (pass_*_ms: clear, culling and sorting, opaque, sky, transparent, UI).
//
// The levels: Beach 6, Forest 5, Jungle 10, Water 10 and Water 1, then the heaviest level of each
// environment by its roster once levels hold creatures; SNAPMIRE_BENCH_LEVELS=all runs every level of
// every environment instead. llvmpipe draws with LP_NUM_THREADS threads (2 unless set).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/play_script.h"
#include "content/scenes/level_records.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/state/environments.h"

namespace {

using game::state::Environment;

constexpr int kFrames = 400;     // SNAPMIRE_BENCH_FRAMES=N times N instead (a run under callgrind)
constexpr int kPassFrames = 60;  // frames timed pass by pass, after the timed ones

struct Game {
    std::unique_ptr<app::GameApp> app;
    engine::RenderSystem* renderer = nullptr;
    std::string error;
};

std::unique_ptr<Game>& held() {
    static std::unique_ptr<Game> g;
    return g;
}

Game& runningGame() {
    std::unique_ptr<Game>& g = held();
    if (g) return *g;
    g = std::make_unique<Game>([] {
        setenv("LP_NUM_THREADS", "2", 0);  // before the context exists: llvmpipe reads it once
        Game made;
        app::AppOptions options;
        options.headless = true;
        options.fresh = true;
        made.app = std::make_unique<app::GameApp>(options);
        if (!made.app->init(made.error) || !made.app->startFirstScene(made.error)) return made;
        made.renderer = made.app->startDrawing(made.error);
        if (made.renderer) made.renderer->finishEachFrame = true;
        // The 3D view's scale chosen from its measured time, as a window or the browser draws it;
        // SNAPMIRE_BENCH_SCALE=S (0.25-1) draws every level at S instead.
        if (made.renderer) {
            const char* scale = getenv("SNAPMIRE_BENCH_SCALE");
            made.renderer->viewScaleMode = scale ? engine::RenderSystem::ViewScaleMode::Fixed
                                                 : engine::RenderSystem::ViewScaleMode::Automatic;
            if (scale) made.renderer->viewScale = static_cast<float>(std::atof(scale));
        }
        // SNAPMIRE_BENCH_SMALL=1 draws at 320 x 180: what of a pass shrinks with it is pixel work.
        if (made.renderer && getenv("SNAPMIRE_BENCH_SMALL")) made.renderer->resize(320, 180);
        // SNAPMIRE_BENCH_DRAW=0 keeps the renderer but draws nothing: the same frames' logic alone.
        const char* draw = getenv("SNAPMIRE_BENCH_DRAW");
        if (made.renderer && draw && std::string(draw) == "0") made.renderer->drawEnabled = false;
        return made;
    }());
    return *g;
}

// The play-script lines that bring a level on screen as a player would reach it.
std::string levelScript(const Environment& env, int level) {
    return std::string("set pref env int ") + std::to_string(env.env) + "\n" + "set pref " +
           env.currentLevelKey + " int " + std::to_string(level) + "\n" + "set pref " + env.helpKey +
           " int 1\n" + "load " + env.levelScene + "\n" + "press manage.instremove\n" + "wait 6\n" +
           "expect active /Player/PlayCamera\n";
}

// CPU time of every thread of the process (the rasteriser's included): steadier than wall time on a
// shared machine, where other builds take the cores.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

int timedFrames() {
    const char* n = getenv("SNAPMIRE_BENCH_FRAMES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : kFrames;
}

// SNAPMIRE_BENCH_BETWEEN: what the main thread does between two timed frames, to tell apart why a
// frame's logic costs more when it is drawn. "thrash" walks 32 MB (the caches hold nothing of the
// game when the next frame starts), "sleep" sleeps 7 ms (as the thread does while the rasteriser
// finishes), "spin" stays busy for 7 ms of CPU on the same core touching nothing. Unset: nothing.
class Between {
  public:
    Between() {
        const char* m = getenv("SNAPMIRE_BENCH_BETWEEN");
        mode_ = m ? m : "";
        if (mode_ == "thrash") junk_.assign(32u << 20, 1);
    }
    void run() {
        if (mode_ == "thrash") {
            for (size_t i = 0; i < junk_.size(); i += 64)
                sink_ += junk_[i]++;
        } else if (mode_ == "sleep") {
            timespec t{0, 7'000'000};
            nanosleep(&t, nullptr);
        } else if (mode_ == "spin") {
            const double start = processCpuMs();
            while (processCpuMs() - start < 7.0) {
            }
        }
        benchmark::DoNotOptimize(sink_);
    }

  private:
    std::string mode_;
    std::vector<unsigned char> junk_;
    unsigned sink_ = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    const Environment* env = game::state::environmentFor(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(1));
    Game& g = runningGame();
    if (!g.renderer || !env) {
        state.SkipWithError(("no game to run: " + g.error).c_str());
        return;
    }
    engine::Engine& e = g.app->engine();
    std::string error;
    auto script = app::PlayScript::parse(levelScript(*env, level), "level_frame_bench", error);
    app::ScriptHooks hooks;
    if (!script || !script->run(e, 1.f / 60.f, hooks, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One untimed frame counts the pixels the frame writes.
    g.renderer->measureOverdraw = true;
    e.frame(1.f / 60.f);
    g.renderer->measureOverdraw = false;
    const engine::RenderStats measured = g.renderer->stats();
    std::vector<double> logic, draw, whole;
    logic.reserve(static_cast<size_t>(state.max_iterations));
    draw.reserve(static_cast<size_t>(state.max_iterations));
    whole.reserve(static_cast<size_t>(state.max_iterations));
    Between between;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        between.run();
        e.frame(1.f / 60.f);
        logic.push_back(e.time().logicSeconds * 1000.0);
        draw.push_back(e.time().drawSeconds * 1000.0);
        whole.push_back(logic.back() + draw.back());
    }
    const double cpuPerFrame = (processCpuMs() - cpuStart) / static_cast<double>(logic.size());
    const engine::RenderStats stats = g.renderer->stats();
    // Then, untimed, where the drawing goes: each pass waited for and timed on its own.
    std::vector<double> passes[6];
    g.renderer->measurePasses = true;
    for (int f = 0; f < kPassFrames; ++f) {
        e.frame(1.f / 60.f);
        const engine::RenderStats::Passes& p = g.renderer->stats().passMs;
        const double each[6] = {p.clear, p.collect, p.opaque, p.sky, p.transparent, p.ui};
        for (int k = 0; k < 6; ++k)
            passes[k].push_back(each[k]);
    }
    g.renderer->measurePasses = false;
    const char* passNames[6] = {"pass_clear_ms", "pass_collect_ms", "pass_opaque_ms",
                                "pass_sky_ms",   "pass_transp_ms",  "pass_ui_ms"};
    for (int k = 0; k < 6; ++k)
        state.counters[passNames[k]] = percentile(passes[k], 0.5);
    state.SetLabel(std::string(env->name) + " " + std::to_string(level));
    state.counters["logic_med_ms"] = percentile(logic, 0.5);
    state.counters["logic_p99_ms"] = percentile(logic, 0.99);
    state.counters["draw_med_ms"] = percentile(draw, 0.5);
    state.counters["draw_p99_ms"] = percentile(draw, 0.99);
    state.counters["frame_med_ms"] = percentile(whole, 0.5);
    state.counters["frame_p99_ms"] = percentile(whole, 0.99);
    state.counters["cpu_ms"] = cpuPerFrame;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["cameras"] = stats.cameras;
    state.counters["view_scale"] = g.renderer->drawnViewScale();
    state.counters["ui_quads"] = stats.uiQuads;
    state.counters["overdraw"] = measured.overdraw;
    state.counters["ui_overdraw"] = measured.uiOverdraw;
}

// The fixed set, then each environment's level with the most creatures when it is not already there
// (read once the game has registered its creature kinds). SNAPMIRE_BENCH_LEVELS=all: every level.
void levels(benchmark::internal::Benchmark* b) {
    const char* which = getenv("SNAPMIRE_BENCH_LEVELS");
    if (which && std::string(which) == "all") {
        try {
            content::level::installLevelCounts();
        } catch (const content::DataError&) {
            return;  // the run names the broken file when it builds the scene
        }
        for (const Environment& env : game::state::environments())
            for (int level = 1; level <= env.levelCount(); ++level)
                b->Args({env.env, level});
        return;
    }
    std::vector<std::pair<int, int>> list = {{game::state::kEnvBeach, 6},
                                             {game::state::kEnvForest, 5},
                                             {game::state::kEnvJungle, 10},
                                             {game::state::kEnvWater, 10},
                                             {game::state::kEnvWater, 1}};
    const content::level::Bounds anywhere{{-1e6f, -1e6f}, {1e6f, 1e6f}};
    for (const Environment& env : game::state::environments()) {
        try {
            content::level::EnvironmentLevelData data = content::level::readEnvironmentLevels(env, anywhere);
            int best = 0, most = 0;
            for (size_t i = 0; i < data.levels.size(); ++i) {
                int creatures = 0;
                for (const auto& entry : data.levels[i].roster)
                    creatures += entry.count;
                if (creatures > most) most = creatures, best = static_cast<int>(i) + 1;
            }
            if (best && std::find(list.begin(), list.end(), std::pair{env.env, best}) == list.end())
                list.emplace_back(env.env, best);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "level_frame_bench: %s\n", error.what());
        }
    }
    for (auto [env, level] : list)
        b->Args({env, level});
}

}  // namespace

// The game goes before the process's statics, which its scenes and services still use.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    static_cast<void>(
        runningGame());  // the game first: the level list reads the rosters with the game's creature kinds
    benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)
        ->Apply(levels)
        ->ArgNames({"env", "level"})
        ->Iterations(timedFrames())
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    held().reset();
    benchmark::Shutdown();
    return 0;
}
