/*
 * Measures the cost of mixing one 1/60 s block with 1, 8 and 32 looping sources that share one
 * clip.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

using namespace engine;

// A few seconds of chords, as long as an ambience loop.
static std::vector<float> chordLoop() {
    std::vector<float> b(synth::frames(8.0));
    // Sixteen tones, one every 0.5 s, fill the 8 s buffer.
    for (int k = 0; k < 16; ++k)
        synth::addTone(b, k * 0.5, 0.5, synth::noteHz(57 + k % 5), 0.3f, 0.01, 0.2, 3);
    return b;
}

// One frame of mixing (1/60 s) with N looping voices.
static void BM_MixFrame(benchmark::State& state) {
    Engine engine;
    Mixer mixer;
    engine.addSystem(&mixer);
    ClipLibrary::addRecipe("bench_chords", chordLoop);
    // The lookup builds the clip, keeping synthesis out of the timed loop.
    ClipRef clip = ClipLibrary::find("bench_chords");
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = engine.world().create("S").add<AudioSource>();
        s.playOnAwake = false;
        s.loop = true;
        s.volume = 0.1f;
        s.setClip(clip);
    }
    // play() refuses a source that is not active and enabled, so a frame runs first.
    engine.frame(1.f / 60.f);
    for (auto& r : engine.world().roots())
        r->get<AudioSource>()->play();
    for (auto _ : state)
        mixer.advance(1.0 / 60.0);
    // Counting voices times iterations makes the reported rate per voice, comparable across the
    // three sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(32);
