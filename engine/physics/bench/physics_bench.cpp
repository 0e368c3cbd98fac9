// Cost of one physics step with many moving spheres (bodies with solid sphere colliders, a tenth of
// them triggers), at a constant density so that the per-collider cost can be compared across counts;
// and the raycast and sphere queries through the spatial hash at 1,000 and 10,000 colliders.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// Scenery at a level's density (one collider per 10 square metres, as trees, rocks and creatures
// stand), queried by short rays (10 m, the camera's reach) and small balls (a bite's 1.5 m) from
// random places, as the game asks them: many queries between two moves. The brute-force variants
// test every collider, for comparison.
struct QueryScene {
    PhysicsWorld physics;
    Engine engine;
    float side = 0.f;
    explicit QueryScene(int n) {
        engine.addSystem(&physics);
        Random::seed(11);
        side = std::sqrt(static_cast<float>(n) * 10.f);
        for (int i = 0; i < n; ++i) {
            Object& o = engine.world().create("s");
            o.transform().setPosition(
                {Random::range(0.f, side), Random::range(0.f, 5.f), Random::range(0.f, side)});
            o.add<SphereCollider>(0.5f);
        }
        engine.frame(0.02f);
    }
    Vec3 somewhere() { return {Random::range(0.f, side), Random::range(0.f, 5.f), Random::range(0.f, side)}; }
    static Vec3 anyDirection() {
        return {Random::range(-1.f, 1.f), Random::range(-0.2f, 0.2f), Random::range(-1.f, 1.f)};
    }
};

void BM_Raycast(benchmark::State& state) {
    QueryScene scene(static_cast<int>(state.range(0)));
    const bool everyCollider = state.range(1) != 0;
    std::vector<Vec3> from(256), dir(256);
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = scene.somewhere(), dir[i] = QueryScene::anyDirection();
    RaycastHit hit;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        size_t k = i++ & 255;
        bool found = everyCollider ? scene.physics.raycastEveryCollider(from[k], dir[k], 10.f, hit)
                                   : scene.physics.raycast(from[k], dir[k], 10.f, hit);
        hits += found;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(i, 1));
}
BENCHMARK(BM_Raycast)
    ->ArgNames({"colliders", "brute"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    QueryScene scene(static_cast<int>(state.range(0)));
    const bool everyCollider = state.range(1) != 0;
    std::vector<Vec3> at(256);
    for (Vec3& p : at)
        p = scene.somewhere();
    std::vector<Collider*> found;
    found.reserve(64);
    size_t i = 0;
    for (auto _ : state) {
        found.clear();
        const Vec3& p = at[i++ & 255];
        if (everyCollider)
            scene.physics.overlapSphereEveryCollider(p, 1.5f, found);
        else
            scene.physics.overlapSphere(p, 1.5f, found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_OverlapSphere)
    ->ArgNames({"colliders", "brute"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
