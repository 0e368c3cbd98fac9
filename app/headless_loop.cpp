/*
 * Steps the engine by a fixed dt until a signal, a quit request, a limit or the beforeFrame hook
 * ends the run. The signal handler only sets atomics, which the loop polls between frames, so a
 * frame in progress finishes first. Those atomics are process-wide and stay set once a signal
 * arrives, so a later loop runs no frames.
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
    // exchange returns the previous value: the first signal gets false and goes on, the second
    // exits without running destructors.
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

uint64_t runHeadlessLoop(engine::Engine& engine, const HeadlessLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.dt));
    auto next = Clock::now();
    uint64_t frames = 0;
    const double startTime = engine::Time::unscaledTime();
    while (!interrupted() && !engine.quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        // The 1e-9 slack keeps a rounded sum just under the limit from costing one extra frame.
        if (options.seconds && engine::Time::unscaledTime() - startTime >= *options.seconds - 1e-9) break;
        if (options.beforeFrame && !options.beforeFrame()) break;
        engine.frame(options.dt);
        ++frames;
        if (options.realtime) {
            // Deadlines advance from the previous deadline, not from now, so a late frame is made
            // up by shorter sleeps afterwards.
            next += step;
            auto now = Clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::seconds(1))
                next = now;  // fell far behind (a debugger stop): do not try to catch up
        }
    }
    return frames;
}

}  // namespace app
