// Cost of one physics step with many moving spheres (bodies with solid sphere colliders, a tenth of
// them triggers), at a constant density so that the per-collider cost can be compared across counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

void BM_PhysicsStepMovingSpheres(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PhysicsWorld physics;
    Engine engine;
    engine.addSystem(&physics);
    physics.setGravity(Vec3(0.f));
    Random::seed(7);
    // About one sphere per 8 cubic metres: each touches a few neighbours now and then.
    const float side = std::cbrt(static_cast<float>(n) * 8.f);
    std::vector<Rigidbody*> bodies;
    std::vector<Vec3> start;
    for (int i = 0; i < n; ++i) {
        Object& o = engine.world().create("s");
        Vec3 p(Random::range(0.f, side), Random::range(0.f, side), Random::range(0.f, side));
        o.transform().setPosition(p);
        start.push_back(p);
        auto& body = o.add<Rigidbody>();
        body.setVelocity({Random::range(-2.f, 2.f), Random::range(-2.f, 2.f), Random::range(-2.f, 2.f)});
        bodies.push_back(&body);
        o.add<SphereCollider>(0.5f).isTrigger = Random::value() < 0.1f;
    }
    engine.frame(0.f);
    int steps = 0;
    for (auto _ : state) {
        physics.physicsStep(0.02f);
        // Every few seconds put the spheres back so the density stays what it was.
        if (++steps % 250 == 0) {
            state.PauseTiming();
            for (int i = 0; i < n; ++i)
                bodies[i]->transform().setPosition(start[i]);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["us_per_collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pairs"] = static_cast<double>(physics.pairCount());
}
BENCHMARK(BM_PhysicsStepMovingSpheres)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PhysicsWorld physics;
    Engine engine;
    engine.addSystem(&physics);
    Random::seed(11);
    for (int i = 0; i < n; ++i) {
        Object& o = engine.world().create("s");
        o.transform().setPosition(
            {Random::range(-50.f, 50.f), Random::range(0.f, 5.f), Random::range(-50.f, 50.f)});
        o.add<SphereCollider>(0.5f);
    }
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(physics.raycast({-60.f, 2.f, 0.f}, {1.f, 0.f, 0.02f}, 200.f, hit));
}
BENCHMARK(BM_Raycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
