// Navigation costs on a land map the size of the game's: mesh build, cached load, agent steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_system.h"

using namespace engine;

namespace {

// 200 x 500 m of rolling ground sampled every metre, with a lake bed, 400 trees and 40 houses.
const NavGeometry& landMap() {
    static const NavGeometry g = [] {
        NavGeometry m;
        Heightfield& hf = m.terrain;
        hf.cellSize = 1.f;
        hf.countX = 201;
        hf.countZ = 501;
        hf.heights.resize(static_cast<size_t>(hf.countX * hf.countZ));
        for (int z = 0; z < hf.countZ; ++z)
            for (int x = 0; x < hf.countX; ++x) {
                float h =
                    2.f * std::sin(x * 0.05f) * std::cos(z * 0.03f) + 0.5f * std::sin(x * 0.31f + z * 0.17f);
                float lake = std::hypot(x - 120.f, z - 300.f);
                if (lake < 40.f) h -= 3.f * (1.f - lake / 40.f);
                hf.heights[static_cast<size_t>(z * hf.countX + x)] = h;
            }
        Random::seed(7);
        for (int i = 0; i < 400; ++i) {
            float x = Random::range(5.f, 195.f), z = Random::range(5.f, 495.f);
            m.cylinders.push_back({Vec3(x, hf.heightAt(x, z) - 0.5f, z), 0.4f, 6.f});
        }
        for (int i = 0; i < 40; ++i) {
            float x = Random::range(10.f, 190.f), z = Random::range(10.f, 490.f);
            m.boxes.push_back({Vec3(x, hf.heightAt(x, z) + 1.5f, z), Vec3(4.f, 2.5f, 3.f),
                               angleAxis(Random::range(0.f, 90.f), vec3::up), false});
        }
        return m;
    }();
    return g;
}

void BM_BuildLandMesh(benchmark::State& state) {
    NavMeshSettings s;
    int polys = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::build(landMap(), s);
        polys = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildLandMesh)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadLandMeshFromCache(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "snapmire-navbench-cache";
    std::filesystem::remove_all(dir);
    NavMeshSettings s;
    NavMesh::build(landMap(), s, dir);
    for (auto _ : state) {
        NavBuildReport rep;
        auto mesh = NavMesh::build(landMap(), s, dir, &rep);
        if (!rep.fromCache) state.SkipWithError("cache not used");
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLandMeshFromCache)->Unit(benchmark::kMillisecond);

// One physics step of the agent service with N agents walking across the map.
void BM_AgentStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    NavMeshSystem nav;
    Engine engine;
    engine.addSystem(&nav);
    NavMeshSettings s;
    nav.reserveAgents(n);  // as a scene does from its levels' data when it loads
    if (!nav.buildMesh(landMap(), s)) {
        state.SkipWithError("mesh build failed");
        return;
    }
    Random::seed(11);
    std::vector<Ref<NavAgent>> agents;
    std::vector<Vec3> goals;
    auto pick = [] { return Vec3(Random::range(10.f, 190.f), 0.f, Random::range(10.f, 490.f)); };
    for (int i = 0; i < n; ++i) {
        Object& o = engine.world().create("walker");
        // Spawned in loose groups so that they meet and avoid one another: rows of 16 across the
        // map, 24 m apart, so 300 agents still stand on it (the last row at z = 452 of 500).
        Vec3 at(12.f + (i % 16) * 11.5f, 0.f, 20.f + (i / 16) * 24.f);
        Vec3 snapped;
        if (nav.nearestPoint(at, snapped, Vec3(5.f, 20.f, 5.f))) at = snapped;
        o.transform().setPosition(at);
        auto& a = o.add<NavAgent>();
        a.speed = 2.5f;
        goals.push_back(pick());
        a.setDestination(goals.back());
        agents.emplace_back(&a);
    }
    engine.frame(0.f);
    for (int i = 0; i < 50; ++i)
        nav.physicsStep(0.02f);  // paths found, everyone under way
    int step = 0;
    for (auto _ : state) {
        nav.physicsStep(0.02f);
        if (++step % 50 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < agents.size(); ++i)
                if (NavAgent* a = agents[i].get(); a && a->remainingDistance() < 1.f)
                    a->setDestination(goals[i] = pick());
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
    // Seconds per agent and step (printed with a unit prefix, "2.5u" = 2.5 microseconds).
    state.counters["per_agent"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["crowd"] = nav.crowdCapacity();
    int placed = 0;
    for (auto& r : agents)
        if (NavAgent* a = r.get(); a && a->isOnNavMesh()) ++placed;
    state.counters["on_mesh"] = placed;
    int moving = 0;
    for (auto& r : agents)
        if (NavAgent* a = r.get(); a && glm::length(a->velocity()) > 0.5f) ++moving;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_AgentStep)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
