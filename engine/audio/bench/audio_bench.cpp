#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

using namespace engine;

// Building every built-in clip, as the app does once at start-up.
static void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : Synth::clipNames())
            benchmark::DoNotOptimize(Synth::make(name));
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

// One frame of mixing (1/60 s) with N looping voices.
static void BM_MixFrame(benchmark::State& state) {
    Engine engine;
    Mixer mixer;
    engine.addSystem(&mixer);
    ClipRef clip = ClipLibrary::find("ambience_forest");
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = engine.world().create("S").add<AudioSource>();
        s.playOnAwake = false;
        s.loop = true;
        s.volume = 0.1f;
        s.setClip(clip);
    }
    engine.frame(1.f / 60.f);
    for (auto& r : engine.world().roots())
        r->get<AudioSource>()->play();
    for (auto _ : state)
        mixer.advance(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(32);

// The start-up warm-up as the app runs it: every built-in clip, built on a few threads.
static void BM_LoadBuiltInLibrary(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ClipLibrary::clear();
        state.ResumeTiming();
        ClipLibrary::loadBuiltIns();
    }
}
BENCHMARK(BM_LoadBuiltInLibrary)->Unit(benchmark::kMillisecond);
