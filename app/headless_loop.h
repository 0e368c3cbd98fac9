// The headless loop: runs the engine at a fixed frame time with no window, as fast as the machine
// allows or paced to real time, until a stop condition or Ctrl-C.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/engine.h"

namespace app {

struct HeadlessLoopOptions {
    float dt = 1.f / 60.f;
    bool realtime = false;
    std::optional<double> seconds;  // of unscaled time, so a paused game still stops
    std::optional<uint64_t> frames;
    // Called before each frame (the autoplay bot decides there); returning false ends the loop.
    std::function<bool()> beforeFrame;
};

// Returns the number of frames run.
uint64_t runHeadlessLoop(engine::Engine& engine, const HeadlessLoopOptions& options);

// Installs the SIGINT (Ctrl-C) and SIGTERM handler the loops and play scripts poll; a second signal
// ends the process at once.
void installInterruptHandler();
bool interrupted();
// "SIGINT" or "SIGTERM": the signal that asked to stop, for messages.
const char* interruptName();

}  // namespace app
