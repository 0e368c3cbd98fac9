// Times steady engine frames in a benchmark and reports the heap allocations each frame makes.
// Include it in exactly one source file of the benchmark binary (it brings the allocation counter,
// which replaces the global operator new).
#pragma once

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/testing/allocation_count.h"

namespace engine::testing {

// Warms the engine up for a few frames, then runs one frame per benchmark iteration and reports
// "allocs_per_frame" and `itemsPerFrame` items per frame.
inline void benchSteadyFrames(benchmark::State& state, Engine& engine, int64_t itemsPerFrame,
                              float dt = 1.f / 60.f) {
    for (int i = 0; i < 10; ++i)
        engine.frame(dt);
    long frames = 0;
    const long before = allocationCount();
    for (auto _ : state) {
        engine.frame(dt);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocationCount() - before) / static_cast<double>(frames));
    state.SetItemsProcessed(state.iterations() * itemsPerFrame);
}

}  // namespace engine::testing
