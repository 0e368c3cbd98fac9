// Raycasts, sphere overlaps and terrain height.
#include <gtest/gtest.h>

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
