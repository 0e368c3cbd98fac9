// Raycasts, sphere overlaps and terrain height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/tests/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, RaycastFindsTheFirstSolidHit) {
    auto field = std::make_shared<Heightfield>();
    field->origin = Vec3(-50.f, 0.f, -50.f);
    field->cellSize = 2.f;
    field->countX = field->countZ = 51;
    field->heights.assign(51 * 51, 0.f);
    make("Ground", {0, 0, 0}).add<TerrainCollider>(field);
    make("Ball", {0, 1, 10}).add<SphereCollider>(1.f);
    Object& box = make("Crate", {10, 1, 0});
    box.add<BoxCollider>(Vec3(2.f));
    box.transform().setEulerAngles({0, 45, 0});
    make("Pole", {-10, 1, 0}).add<CapsuleCollider>(0.5f, 2.f, CapsuleCollider::Y);
    make("Mist", {0, 1, 5}).add<SphereCollider>(1.f).isTrigger = true;

    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        const char* hit;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    const float diag = std::sqrt(2.f);
    const Case cases[] = {
        {"sphere through trigger", {0, 1, 0}, {0, 0, 1}, 100.f, "Ball", 9.f, {0, 0, -1}},
        {"turned box face", {0, 1, 0.3f}, {1, 0, 0}, 100.f, "Crate", 10.3f - diag, {-1 / diag, 0, 1 / diag}},
        {"capsule side", {0, 1, 0}, {-2, 0, 0}, 100.f, "Pole", 9.5f, {1, 0, 0}},
        {"capsule cap from above", {-10, 10, 0}, {0, -1, 0}, 100.f, "Pole", 8.f, {0, 1, 0}},
        {"terrain", {0, 5, 0}, {0.f, -1.f, 0.f}, 100.f, "Ground", 5.f, {0, 1, 0}},
        {"slanted to terrain", {20, 4, 20}, {1, -1, 0}, 100.f, "Ground", 4.f * diag, {0, 1, 0}},
        {"too short", {0, 1, 0}, {0, 0, 1}, 8.f, nullptr, 0.f, {}},
        {"up into the sky", {0, 1, 0}, {0, 1, 0}, 1000.f, nullptr, 0.f, {}},
        {"from inside the ball", {0, 1, 10}, {0, 0, 1}, 100.f, nullptr, 0.f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = physics_.raycast(c.origin, c.direction, c.maxDistance, hit);
        ASSERT_EQ(found, c.hit != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->object().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.f, 2e-3f);
        EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance), 0.f,
                    3e-3f);
    }
    // Triggers only when asked for.
    RaycastHit hit;
    ASSERT_TRUE(physics_.raycast({0, 1, 0}, {0, 0, 1}, 100.f, hit, {true}));
    EXPECT_EQ(hit.collider->object().name(), "Mist");
    // A deactivated collider is not there.
    physics_.raycast({0, 1, 0}, {0, 0, 1}, 100.f, hit);
    hit.collider->object().setActive(false);
    EXPECT_FALSE(physics_.raycast({0, 1, 0}, {0, 0, 1}, 100.f, hit));
}

TEST_F(PhysicsTest, OverlapSphereAndTerrainHeight) {
    auto field = std::make_shared<Heightfield>();
    field->origin = Vec3(0.f);
    field->cellSize = 1.f;
    field->countX = field->countZ = 3;
    field->heights = {0, 0, 0, 0, 2, 0, 0, 0, 0};
    make("Hill", {10, 0, 0}).add<TerrainCollider>(field);  // the grid moves with its object
    make("A", {0, 0, 0}).add<SphereCollider>(0.5f);
    make("B", {1.4f, 0, 0}).add<BoxCollider>(Vec3(1.f));
    make("C", {0, 0, 3}).add<SphereCollider>(0.5f).isTrigger = true;
    std::vector<Collider*> found;
    EXPECT_EQ(physics_.overlapSphere({0.5f, 0, 0}, 0.5f, found), 2);
    EXPECT_EQ(physics_.overlapSphere({0, 0, 2.4f}, 0.2f, found), 1);
    EXPECT_EQ(physics_.overlapSphere({0, 0, 2.4f}, 0.2f, found, {false}), 0);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2]->object().name(), "C");
    found.clear();
    EXPECT_EQ(physics_.overlapSphere({11, 1.5f, 1}, 0.6f, found), 1);  // touches the hilltop
    float h = 0.f;
    ASSERT_TRUE(physics_.terrainHeight(11.f, 1.f, h));
    EXPECT_FLOAT_EQ(h, 2.f);
    ASSERT_TRUE(physics_.terrainHeight(10.5f, 1.f, h));
    EXPECT_FLOAT_EQ(h, 1.f);
    EXPECT_FALSE(physics_.terrainHeight(1.f, 1.f, h));
}

TEST_F(PhysicsTest, MalformedTerrainIsNoGround) {
    auto field = std::make_shared<Heightfield>();
    field->countX = field->countZ = 4;
    field->heights = {1.f, 1.f, 1.f};  // too few samples
    make("Ground", {0, 0, 0}).add<TerrainCollider>(field);
    Object& ball = make("Ball", {1, -1, 1});
    ball.add<Rigidbody>().useGravity = false;
    ball.add<SphereCollider>(0.5f);
    step();
    float h;
    EXPECT_FALSE(physics_.terrainHeight(1.f, 1.f, h));
    EXPECT_FLOAT_EQ(ball.transform().position().y, -1.f);
    RaycastHit hit;
    EXPECT_FALSE(physics_.raycast({2.5f, 5, 2.5f}, {0, -1, 0}, 10.f, hit));
}

// The queries run through a spatial hash; testing every collider is the oracle. Random scenes of
// every shape (turned, scaled, some triggers, some on another layer, a few huge ones that the hash
// keeps apart, one terrain), random short and long rays and balls, with the filters. Then the scene
// changes between queries without a physics step (moves, reparenting, a disabled collider, a new
// one) and the queries must see it at once.
TEST_F(PhysicsTest, QueriesThroughTheHashMatchTestingEveryCollider) {
    Random::seed(23);
    auto field = std::make_shared<Heightfield>();
    field->origin = Vec3(-60.f, -2.f, -60.f);
    field->cellSize = 4.f;
    field->countX = field->countZ = 31;
    field->heights.resize(31 * 31);
    for (float& h : field->heights)
        h = Random::range(-1.f, 1.f);
    make("Ground", {0, 0, 0}).add<TerrainCollider>(field);
    std::vector<Object*> objects;
    for (int i = 0; i < 1000; ++i) {
        Object& o = make("c" + std::to_string(i),
                         {Random::range(-50.f, 50.f), Random::range(0.f, 12.f), Random::range(-50.f, 50.f)});
        o.transform().setEulerAngles({Random::range(0.f, 90.f), Random::range(0.f, 360.f), 0.f});
        Collider* c = nullptr;
        switch (i % 3) {
            case 0:
                c = &o.add<SphereCollider>(Random::range(0.1f, 1.5f));
                break;
            case 1:
                c = &o.add<BoxCollider>(Vec3(Random::range(0.2f, 3.f), Random::range(0.2f, 3.f), 1.f));
                break;
            default:
                c = &o.add<CapsuleCollider>(Random::range(0.1f, 0.6f), Random::range(1.f, 4.f),
                                            CapsuleCollider::Z);
                break;
        }
        c->isTrigger = i % 10 == 0;
        if (i % 7 == 0) o.setLayer(3);
        if (i % 250 == 0) o.transform().setLocalScale(Vec3(30.f));  // far larger than a cell
        objects.push_back(&o);
    }
    Object& mover = make("Mover", {0, 0, 0});
    mover.add<Rigidbody>().useGravity = false;
    std::vector<Collider*> a, b;
    const QueryFilter filters[] = {{}, {true}, {false, ~(1u << 3), nullptr}};
    auto compare = [&](const std::string& phase, int probes = 300) {
        SCOPED_TRACE(phase);
        for (int k = 0; k < probes; ++k) {
            Vec3 from(Random::range(-70.f, 70.f), Random::range(-5.f, 20.f), Random::range(-70.f, 70.f));
            Vec3 dir(Random::range(-1.f, 1.f), Random::range(-1.f, 1.f), Random::range(-1.f, 1.f));
            float reach = k % 2 ? Random::range(0.5f, 6.f) : Random::range(20.f, 300.f);
            const QueryFilter& filter = filters[k % 3];
            RaycastHit h1, h2;
            bool f1 = physics_.raycast(from, dir, reach, h1, filter);
            bool f2 = physics_.raycastEveryCollider(from, dir, reach, h2, filter);
            ASSERT_EQ(f1, f2) << "ray " << k;
            if (f1) {
                EXPECT_EQ(h1.collider, h2.collider) << "ray " << k;
                EXPECT_EQ(h1.distance, h2.distance) << "ray " << k;
            }
            a.clear();
            b.clear();
            float radius = k % 2 ? Random::range(0.1f, 2.f) : Random::range(5.f, 40.f);
            EXPECT_EQ(physics_.overlapSphere(from, radius, a, filter),
                      physics_.overlapSphereEveryCollider(from, radius, b, filter));
            EXPECT_EQ(a, b) << "ball " << k;
        }
    };
    compare("at rest");
    step();
    compare("after a step");
    // Changes without a step: moves, a parent carrying children, a collider gone, one added.
    for (int i = 0; i < 1000; i += 9)
        objects[i]->transform().setPosition({Random::range(-50.f, 50.f), 3.f, Random::range(-50.f, 50.f)});
    for (int i = 1; i < 60; i += 3)
        objects[i]->setParent(&mover);
    mover.transform().setPosition({15.f, 2.f, -8.f});
    objects[5]->get<Collider>()->setEnabled(false);
    make("Late", {1.f, 2.f, 3.f}).add<SphereCollider>(2.f);
    compare("moved without a step");
    // Creatures: some colliders move before every query for a while (the index keeps them loose
    // while the others stay hashed), then stand still long enough to be hashed again where they
    // are, then move once more.
    auto wander = [&] {
        for (int i = 2; i < 1000; i += 13)
            objects[i]->transform().setPosition(
                {Random::range(-50.f, 50.f), Random::range(0.f, 12.f), Random::range(-50.f, 50.f)});
    };
    for (int round = 0; round < 40; ++round) {
        wander();
        objects[4]->transform().setPosition({0.f, 0.f, static_cast<float>(round)});  // any change refreshes
        compare("wandering, round " + std::to_string(round), 10);
    }
    for (int round = 0; round < 40; ++round) {
        objects[4]->transform().setPosition({0.f, 0.f, static_cast<float>(round)});
        compare("standing, round " + std::to_string(round), 10);
    }
    wander();
    compare("wandering again");
    // A ray straight at a collider that has just moved in front of it.
    Object& wall = *objects[3];
    wall.transform().setPosition({0.f, 300.f, 0.f});
    RaycastHit hit;
    ASSERT_TRUE(physics_.raycast({0.f, 300.f, -20.f}, {0.f, 0.f, 1.f}, 30.f, hit));
    EXPECT_EQ(&hit.collider->object(), &wall);
}
