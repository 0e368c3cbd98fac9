// Frame cost of a shoal of fish on their paths, and a check that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/testing/steady_frame_bench.h"
#include "engine/kits/path_follower/path_follower.h"

namespace {

using namespace engine;

void BM_PathFollowerFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Vec3> ring;
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * 2.f * kPi / 16.f;
        ring.push_back({20.f * std::cos(a), 2.f * std::sin(3.f * a), 20.f * std::sin(a)});
    }
    Object& route = engine.world().create("Path");
    auto& path = route.add<WaypointPath>(ring, true);
    // Half the shoal uses a path of child points, as authored in the scenes.
    Object& route2 = engine.world().create("Path2");
    for (const Vec3& p : ring)
        engine.world().create("P", &route2).transform().setPosition(p * 0.5f);
    auto& childPath = route2.add<WaypointPath>();
    for (int i = 0; i < state.range(0); ++i) {
        auto& f = engine.world().create("Fish").add<PathFollower>();
        f.moveSpeed = 3.f + 0.01f * static_cast<float>(i);
        f.turnSpeed = i % 2 ? 180.f : 0.f;
        f.setPath(i % 2 ? &path : &childPath);
    }
    engine::testing::benchSteadyFrames(state, engine, state.range(0));
}
BENCHMARK(BM_PathFollowerFrame)->Arg(100)->Arg(1000);

}  // namespace
