#include <benchmark/benchmark.h>

#include "content/sounds/game_sounds.h"
#include "engine/audio/clip_library.h"

// Building every sound of the game on one thread.
static void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state)
        for (const content::GameSound& s : content::gameSounds())
            benchmark::DoNotOptimize(s.build());
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

// The start-up warm-up as the app runs it: every sound, built on a few threads.
static void BM_BuildClipLibrary(benchmark::State& state) {
    content::addGameSounds();
    for (auto _ : state) {
        state.PauseTiming();
        engine::ClipLibrary::clear();
        state.ResumeTiming();
        engine::ClipLibrary::buildAll();
    }
}
BENCHMARK(BM_BuildClipLibrary)->Unit(benchmark::kMillisecond);
