// Offscreen frame times at 1280 x 720 on the machine's OpenGL (software Mesa on the build box):
// a typical level and a busy scene (terrain, water, 200 creatures, a full screen of UI). Each frame
// ends with glFinish so the figure is the whole frame, not just submission.
//
// The typical scene (engine/render/testing/typical_level_scene.h) stands for a land level as
// level_frame_bench measures the real ones (Beach 6 in play, creatures, trees and the corner map
// view, a level's HUD). Both benchmarks print triangles, draw_calls, ui_quads, overdraw and
// ui_overdraw, and app/tests/typical_scene_test.cpp holds the typical scene's counts to the real
// level's, so the two cannot drift apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/typical_level_scene.h"

using namespace engine;

namespace {

void runFrames(benchmark::State& state, bool busy) {
    std::string error;
    auto scene = testing::buildSyntheticScene(busy, error);
    if (!scene) {
        state.SkipWithError(("no offscreen OpenGL context: " + error).c_str());
        return;
    }
    std::vector<double> ms;
    ms.reserve(4096);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene->engine->frame(1.f / 60.f);
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    double median = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["fps"] = median > 0.0 ? 1000.0 / median : 0.0;
    state.counters["triangles"] = static_cast<double>(scene->render->stats().triangles);
    state.counters["draw_calls"] = scene->render->stats().drawCalls;
    state.counters["ui_quads"] = scene->render->stats().uiQuads;
    scene->render->measureOverdraw = true;  // one more, untimed frame counts the pixels written
    scene->engine->frame(1.f / 60.f);
    scene->render->measureOverdraw = false;
    state.counters["overdraw"] = scene->render->stats().overdraw;
    state.counters["ui_overdraw"] = scene->render->stats().uiOverdraw;
}

void BM_TypicalLevelFrame(benchmark::State& state) {
    runFrames(state, false);
}
void BM_BusySceneFrame(benchmark::State& state) {
    runFrames(state, true);
}

}  // namespace

BENCHMARK(BM_TypicalLevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
