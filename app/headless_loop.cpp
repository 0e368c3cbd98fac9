/*
 * Steps the engine by a fixed frame time until a signal, a quit request, a limit or the hook ends
 * the loop. The signal handler just sets atomics that the loop polls between frames, so a first
 * signal lets the current frame finish. Without installInterruptHandler, the signals keep their
 * previous handling.
 */
#include "app/headless_loop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "engine/core/process_reset.h"

namespace app {

namespace {
std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};

void onInterrupt(int signal) {
    // exchange returns the old flag: false for the first signal, true for a second, which exits
    // without cleanup.
    if (stopRequested.exchange(true)) std::_Exit(130);
    stopSignal.store(signal);
}

// Tests that send themselves a signal start the next test without it.
SNAPMIRE_ON_PROCESS_RESET([] {
    stopRequested.store(false);
    stopSignal.store(0);
});
}  // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

bool interrupted() {
    return stopRequested.load();
}

const char* interruptName() {
    switch (stopSignal.load()) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a stop signal";
    }
}

int interruptExitCode() {
    const int signal = stopSignal.load();
    // SIGTERM (15) gives 143; with no signal stored, SIGINT (2) gives 130.
    return 128 + (signal > 0 ? signal : SIGINT);
}

FramePacer::FramePacer(float dt)
    : step_(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dt))),
      next_(std::chrono::steady_clock::now()) {}

void FramePacer::wait() {
    // Advances from the last due time, not from now, so shorter sleeps make up a late frame.
    next_ += step_;
    const auto now = std::chrono::steady_clock::now();
    if (next_ > now)
        std::this_thread::sleep_until(next_);
    else if (now - next_ > std::chrono::seconds(1))
        next_ = now;
}

uint64_t runHeadlessLoop(engine::Engine& engine, const HeadlessLoopOptions& options) {
    FramePacer pacer(options.dt);
    uint64_t frames = 0;
    const double startTime = engine::Time::unscaledTime();
    while (!interrupted() && !engine.quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        // The tolerance keeps rounding in the summed time from adding a frame.
        if (options.seconds && engine::Time::unscaledTime() - startTime >= *options.seconds - 1e-9) break;
        if (options.beforeFrame && !options.beforeFrame()) break;
        engine.frame(options.dt);
        ++frames;
        if (options.realtime) pacer.wait();
    }
    return frames;
}

}  // namespace app
