// The headless loop: runs the engine at a fixed frame time with no window, as fast as the machine
// allows or paced to real time, until a stop condition or Ctrl-C.
#pragma once

#include <chrono>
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

// Paces frames of a fixed frame time to real time: wait() after each frame sleeps until the next
// one is due. A loop that fell far behind (a debugger stop) starts over instead of catching up.
class FramePacer {
  public:
    explicit FramePacer(float dt);
    void wait();

  private:
    std::chrono::steady_clock::duration step_;
    std::chrono::steady_clock::time_point next_;
};

// Returns the number of frames run.
uint64_t runHeadlessLoop(engine::Engine& engine, const HeadlessLoopOptions& options);

// Installs the SIGINT (Ctrl-C) and SIGTERM handler the loops and play scripts poll; a second signal
// ends the process at once.
void installInterruptHandler();
bool interrupted();
// "SIGINT" or "SIGTERM": the signal that asked to stop, for messages.
const char* interruptName();
// The exit status of a run the signal stopped early, as a shell reports one: 128 + the signal.
int interruptExitCode();

}  // namespace app
