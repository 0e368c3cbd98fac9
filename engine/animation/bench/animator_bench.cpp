// Frame cost of many animated creatures, and a check that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/testing/steady_frame_bench.h"

namespace {

using namespace engine;

// Target of the "Tail.flick" event, so that the benchmark covers a call that reaches a component.
class Tail : public Component {
  public:
    int flicks = 0;
    void flick() { ++flicks; }
};

// Swim and run swap on triggers; turn is entered when Blend is above 0.5 and leaves by itself
// after one pass. finalize() follows the last state and transition.
std::shared_ptr<const AnimatorController> fishController() {
    auto c = std::make_shared<AnimatorController>("Fish");
    c->addTrigger("Run").addTrigger("Swim").addFloat("Blend");
    c->addState("swim", 1.f, true).events.push_back({0.5f, "Tail.flick"});
    c->addState("run", 0.5f, true);
    c->addState("turn", 0.4f);
    c->addTransition("swim", "run", {AnimatorCondition::trigger("Run")});
    c->addTransition("run", "swim", {AnimatorCondition::trigger("Swim")});
    c->addTransition("swim", "turn", {AnimatorCondition::greater("Blend", 0.5f)});
    c->addExitTransition("turn", "swim", 1.f);
    c->finalize("bench");
    return c;
}

void BM_AnimatorFrame(benchmark::State& state) {
    OperationRegistry::add<Tail>("Tail", {{"flick", &Tail::flick}});
    Engine engine;
    auto controller = fishController();
    std::vector<Ref<Animator>> animators;
    for (int i = 0; i < state.range(0); ++i) {
        Object& o = engine.world().create("Fish");
        o.add<Tail>();
        auto& a = o.add<Animator>(controller);
        // Slightly different speeds spread the events over the frames: the first fish runs at 0.5,
        // the hundredth at 0.599.
        a.setSpeed(0.5f + 0.001f * static_cast<float>(i));
        animators.push_back(&a);
    }
    // 120 frames are 2 seconds, in which the slowest fish, at half speed, covers 1 second of its
    // swim and so passes the flick in the middle.
    for (int i = 0; i < 120; ++i)
        engine.frame(1.f / 60.f);  // warm up: every event looked up once
    long frames = 0;
    // Read after setup and warm-up, so their allocations stay out of the count.
    const long before = engine::testing::allocationCount();
    for (auto _ : state) {
        // Drive the parameters the way the prey do: flee and calm down in turn.
        const bool flee = (frames / 30) % 2 == 0;
        // Frames 0 to 29 set Run, frames 30 to 59 set Swim, and so on.
        for (auto& r : animators)
            if (Animator* a = r.get()) a->setTrigger(flee ? "Run" : "Swim");
        engine.frame(1.f / 60.f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(engine::testing::allocationCount() - before) / static_cast<double>(frames));
    // One item is one animator advanced by one frame, so the rates of the two sizes can be
    // compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000);

void BM_ClipPlayerFrame(benchmark::State& state) {
    Engine engine;
    auto motion = std::make_shared<TransformClip>();
    // Nine keys a second apart, 45 degrees further each time, reach 360 degrees at 8 seconds.
    for (int k = 0; k <= 8; ++k) {
        motion->addPosition(static_cast<float>(k), {static_cast<float>(k), 0.f, 0.f});
        motion->addRotationEuler(static_cast<float>(k), {0.f, 45.f * static_cast<float>(k), 0.f});
    }
    // Must be set before addClip(), which copies the loop flag out of the motion.
    motion->loop = true;
    motion->finalize("bench", "sway");
    for (int i = 0; i < state.range(0); ++i) {
        auto& p = engine.world().create("Palm").add<ClipPlayer>();
        p.addClip("Take 001", motion).speed = 0.3f;
    }
    engine::testing::benchSteadyFrames(state, engine, state.range(0));
}
BENCHMARK(BM_ClipPlayerFrame)->Arg(1000);

}  // namespace
