// Frame helpers shared by the tests: run an engine for a number of frames, or for as many frames
// as make up a span of time, each with the same fixed frame time.
//
//   engine::testing::runFor(engine, 2.5);       // 150 frames of 1/60 s
//   engine::testing::runFrames(engine, 3);      // 3 frames of 1/60 s
//   engine::testing::runFor(engine, 1.0, 0.02f); // 50 frames of 0.02 s
#pragma once

#include "engine/core/engine.h"

namespace engine::testing {

// The frame time of the headless game, and the default of every helper here.
inline constexpr float kFrameTime = 1.f / 60.f;

inline void runFrames(Engine& engine, int frames, float dt = kFrameTime) {
    for (int i = 0; i < frames; ++i)
        engine.frame(dt);
}

// The number of frames of `dt` nearest to `seconds`.
inline int framesIn(double seconds, float dt = kFrameTime) {
    return static_cast<int>(seconds / static_cast<double>(dt) + 0.5);
}

inline void runFor(Engine& engine, double seconds, float dt = kFrameTime) {
    runFrames(engine, framesIn(seconds, dt), dt);
}

}  // namespace engine::testing
