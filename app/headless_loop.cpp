#include "app/headless_loop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace app {

namespace {
std::atomic<bool> stopRequested{false};

void onInterrupt(int) {
    if (stopRequested.exchange(true)) std::_Exit(130);
}
}  // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

bool interrupted() {
    return stopRequested.load();
}

uint64_t runHeadlessLoop(engine::Engine& engine, const HeadlessLoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.dt));
    auto next = Clock::now();
    uint64_t frames = 0;
    const double startTime = engine::Time::unscaledTime();
    while (!interrupted() && !engine.quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine::Time::unscaledTime() - startTime >= *options.seconds - 1e-9) break;
        engine.frame(options.dt);
        ++frames;
        if (options.realtime) {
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
