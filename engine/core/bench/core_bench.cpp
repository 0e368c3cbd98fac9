// Frame dispatch and timer costs of the engine core.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/operation_registry.h"

using namespace engine;

namespace {

// Overrides update, so hooks::of gives it the kUpdate bit; Idle overrides nothing and gets 0.
struct Spinner : Component {
    float angle = 0.f;
    void update() override { angle += 0.5f; }
};
struct Idle : Component {};

void BM_FrameDispatch(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Object& o = engine.world().create("s");
        o.add<Spinner>();
        o.add<Idle>();  // never visited
    }
    // A zero delta owes no physics step; this frame gets the starts over with before timing
    // begins.
    engine.frame(0.f);  // starts
    // Dispatch is called directly, bypassing Engine::frame, so physics, timers and systems stay
    // out of the figure.
    for (auto _ : state)
        engine.world().dispatchUpdate();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

// The yardstick: a hand-written loop of virtual calls over the same components.
void BM_HandWrittenVirtualLoop(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Component*> items;
    for (int i = 0; i < n; ++i) {
        Object& o = engine.world().create("s");
        items.push_back(&o.add<Spinner>());
        o.add<Idle>();
    }
    for (auto _ : state)
        for (Component* c : items)
            c->update();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HandWrittenVirtualLoop)->Arg(10000);

struct Target : Component {
    void ping() {}
};

void BM_ScheduleAndCancel(benchmark::State& state) {
    Engine engine;
    // invoke looks the name up in the registry; without this entry it would log an error and
    // schedule nothing.
    OperationRegistry::add<Target>("Target", {{"ping", &Target::ping}});
    const int pending = static_cast<int>(state.range(0));
    std::vector<Target*> owners;
    for (int i = 0; i < 64; ++i)
        owners.push_back(&engine.world().create("t").add<Target>());
    // Background load: calls spread over the next hour.
    for (int i = 0; i < pending; ++i)
        owners[static_cast<size_t>(i % 64)]->invoke("ping", 60.f + static_cast<float>(i % 3600));
    Target& t = engine.world().create("me").add<Target>();
    // No frame runs here, so the background calls never fire, and cancelling concerns only t's own
    // call: the load stays pending throughout. At 100000 pending, each of the 64 owners holds
    // about 1560 calls.
    for (auto _ : state) {
        t.invoke("ping", 1.f);
        t.cancelInvoke("ping");
    }
}
BENCHMARK(BM_ScheduleAndCancel)->Arg(1000)->Arg(100000);

void BM_EmptyTimerFrame(benchmark::State& state) {
    Engine engine;
    OperationRegistry::add<Target>("Target", {{"ping", &Target::ping}});
    Target& t = engine.world().create("me").add<Target>();
    for (int i = 0; i < state.range(0); ++i)
        t.invoke("ping", 1000.f + static_cast<float>(i));
    // The earliest call is due after 1000 s, so runDue(0.5) has nothing to run whatever the load;
    // the figure is the cost of finding that out.
    for (auto _ : state)
        engine.timers().runDue(0.5);
}
BENCHMARK(BM_EmptyTimerFrame)->Arg(1000)->Arg(100000);

struct Looper : Component {
    Sequence run() {
        for (;;)
            co_await waitSeconds(0.f);
    }
};

void BM_SequenceResume(benchmark::State& state) {
    Engine engine;
    Looper& l = engine.world().create("l").add<Looper>();
    // Runs up to the first wait here, so the loop below times resumes and not the start.
    l.startSequence(l.run());
    double now = 0;
    // Engine time stands still without Engine::frame, so now is stepped by hand; a whole second
    // makes the zero-second wait due.
    for (auto _ : state)
        engine.timers().runDue(now += 1.0);
}
BENCHMARK(BM_SequenceResume);

}  // namespace
