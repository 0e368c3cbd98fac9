// The agent step runs every physics step: once agents are under way it must not touch the heap.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/testing/allocation_count.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/navigation/tests/nav_test_geometry.h"

using namespace engine;

TEST(NavAgentSteadyState, StepsWithoutHeapAllocations) {
    resetProcessState();
    NavMeshSystem nav;
    Engine engine;
    engine.addSystem(&nav);
    NavMeshSettings s;
    s.tileSize = 32;
    ASSERT_TRUE(nav.buildMesh(test::hillWithBlock(), s));
    std::vector<Ref<NavAgent>> agents;
    for (int i = 0; i < 20; ++i) {
        Object& o = engine.world().create("w");
        o.transform().setPosition(Vec3(4.f + (i % 5) * 2.f, 0.f, 4.f + (i / 5) * 2.f));
        agents.emplace_back(&o.add<NavAgent>());
    }
    auto aim = [&](int step) {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavAgent* a = agents[i].get();
            // Chasers re-aim at a moving point, walkers at a fixed one, every step.
            Vec3 goal = i % 2 ? Vec3(34.f, 0.f, 10.f + step * 0.01f) : Vec3(30.f, 0.f, 34.f);
            a->setDestination(goal);
            a->speed = i % 3 ? 2.5f : 3.f;
        }
    };
    for (int step = 0; step < 50; ++step) {
        aim(step);
        nav.physicsStep(0.02f);
    }
    long before = engine::testing::allocationCount();
    for (int step = 50; step < 250; ++step) {
        aim(step);
        nav.physicsStep(0.02f);
    }
    EXPECT_EQ(engine::testing::allocationCount() - before, 0);
}
