// The step repeats exactly for the same input, and costs no heap allocation once warmed up.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/testing/allocation_count.h"
#include "engine/physics/tests/physics_fixture.h"

using namespace engine;

namespace {

// Hears every event and keeps only a count.
struct Counter : Component {
    // All four callbacks add to this one total, so it shows how many events came but not of which
    // kind.
    int events = 0;
    void onTriggerEnter(Collider&) override { ++events; }
    void onTriggerStay(Collider&) override { ++events; }
    void onTriggerExit(Collider&) override { ++events; }
    void onCollisionEnter(const Collision&) override { ++events; }
};

// Swimmers going back and forth through a field of triggers and posts, and crates resting on the
// ground.
struct Scene {
    std::vector<Rigidbody*> swimmers;
    std::vector<Object*> all;

    // Everything random comes from the one seeded generator, so adding, removing or reordering a
    // draw moves every object placed after it.
    void build(Engine& engine, uint64_t seed) {
        Random::seed(seed);
        auto field = std::make_shared<Heightfield>();
        field->origin = Vec3(-30.f, 0.f, -30.f);
        field->cellSize = 2.f;
        field->countX = field->countZ = 31;
        // One sample per grid point, 961 in all. The count has to equal countX * countZ or
        // usableField turns the grid down and there is no ground.
        for (int i = 0; i < 31 * 31; ++i)
            field->heights.push_back(Random::range(0.f, 1.f));
        engine.world().create("Ground").add<TerrainCollider>(field);
        for (int i = 0; i < 150; ++i) {
            Object& o = engine.world().create("swimmer");
            // The braces guarantee that x, y and z are drawn left to right; plain function
            // arguments would leave the order to the compiler.
            o.transform().setPosition(
                {Random::range(-25.f, 25.f), Random::range(1.f, 4.f), Random::range(-25.f, 25.f)});
            auto& b = o.add<Rigidbody>();
            b.useGravity = false;
            swimmers.push_back(&b);
            // Odd swimmers are triggers and even ones are solid, 75 of each, so both the trigger
            // and the collision callbacks have bodies to come from.
            if (i % 2)
                o.add<SphereCollider>(0.5f).isTrigger = true;
            else
                o.add<CapsuleCollider>(0.4f, 1.5f, CapsuleCollider::Z);
            o.add<Counter>();
            all.push_back(&o);
        }
        for (int i = 0; i < 150; ++i) {
            Object& o = engine.world().create("post");
            o.transform().setPosition(
                {Random::range(-25.f, 25.f), Random::range(0.f, 5.f), Random::range(-25.f, 25.f)});
            if (i % 3 == 0) {
                o.add<SphereCollider>(1.f).isTrigger = true;
            } else if (i % 3 == 1) {
                o.add<BoxCollider>(Vec3(0.5f, 3.f, 0.5f));
            } else {
                o.add<BoxCollider>(Vec3(1.f));
                o.add<Rigidbody>();  // a crate that falls and rests on the ground
            }
            o.add<Counter>();
            all.push_back(&o);
        }
    }
    // Steps with every swimmer pushed along its own line, turning round every 20 steps.
    void run(PhysicsWorld& physics, int from, int steps) {
        for (int s = from; s < from + steps; ++s) {
            // The step number is absolute, so a later call carries on in phase: steps 0 to 19 go
            // forward, 20 to 39 back, and step 200 starts forward again.
            float dir = (s / 20) % 2 ? -1.f : 1.f;
            // The sine and cosine of the index give a unit direction, so each swimmer is set to
            // speed 3 and would cover 1.2 units in 20 unhindered steps. Setting it before each
            // step overrides what contacts did to the velocity.
            for (size_t i = 0; i < swimmers.size(); ++i)
                swimmers[i]->setVelocity(Vec3(std::sin(float(i)), 0.f, std::cos(float(i))) * (3.f * dir));
            physics.physicsStep(0.02f);
        }
    }
};

}  // namespace

TEST(PhysicsSteadyState, StepAllocatesNothingOnceWarm) {
    resetProcessState();
    // Declared before the engine, which is given its address, so it is destroyed after the engine.
    PhysicsWorld physics;
    Engine engine;
    engine.addSystem(&physics);
    Scene scene;
    scene.build(engine, 5);
    engine.frame(0.f);
    scene.run(physics, 0, 200);  // warm up: two round trips fill every buffer
    ASSERT_GT(physics.pairCount(), 10u);
    // The counter really sees allocations.
    long before = engine::testing::allocationCount();
    // One deliberate allocation has to show up as exactly one; a counter that was not hooked in
    // would read zero and let the last check pass for nothing. The baseline is then read again to
    // leave it out.
    engine::testing::allocateOnce();
    ASSERT_EQ(engine::testing::allocationCount() - before, 1);
    before = engine::testing::allocationCount();
    scene.run(physics, 200, 200);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0);
}

TEST(PhysicsSteadyState, SameInputGivesTheSameResult) {
    std::vector<Vec3> first;
    int firstEvents = 0;
    for (int round = 0; round < 2; ++round) {
        resetProcessState();
        PhysicsWorld physics;
        Engine engine;
        engine.addSystem(&physics);
        Scene scene;
        scene.build(engine, 9);
        engine.frame(0.f);
        scene.run(physics, 0, 120);
        std::vector<Vec3> positions;
        int events = 0;
        for (Object* o : scene.all) {
            positions.push_back(o->transform().position());
            events += o->get<Counter>()->events;
        }
        if (round == 0) {
            first = positions;
            firstEvents = events;
            // Guards against an empty scene, where two rounds would agree without proving much.
            EXPECT_GT(events, 100);
        } else {
            // Compared exactly, with no tolerance, since even a last-bit difference means the step
            // depends on something besides its input.
            EXPECT_EQ(positions, first);
            EXPECT_EQ(events, firstEvents);
        }
    }
}
