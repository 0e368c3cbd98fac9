// Solid contacts: bodies are stopped by fences, pushed apart, kept on the terrain; triggers push
// nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/tests/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Recorder;

namespace {

// Walks along +Z or -Z by setting its velocity every step and turns around when it bumps into
// anything that is not the ground.
struct Walker : Component {
    float speed = 3.f;
    float direction = 1.f;
    int bumps = 0;
    void physicsStep() override {
        if (auto* b = object().get<Rigidbody>()) b->setVelocity({0.f, 0.f, speed * direction});
    }
    void onCollisionEnter(const Collision& c) override {
        if (c.object().compareTag("terrian1")) return;
        ++bumps;
        direction = -direction;
    }
};

std::shared_ptr<Heightfield> slopeField() {
    auto f = std::make_shared<Heightfield>();
    f->origin = Vec3(-10.f, 0.f, -10.f);
    f->cellSize = 1.f;
    f->countX = f->countZ = 21;
    f->heights.resize(21 * 21);
    for (int z = 0; z < 21; ++z)
        for (int x = 0; x < 21; ++x)
            f->heights[z * 21 + x] = 0.1f * x;  // rises towards +X, 0 at x = -10
    return f;
}

}  // namespace

TEST_F(PhysicsTest, WalkerTurnsAroundAtTheFence) {
    Object& fence = make("Fence", {0, 0.5f, 3.f});
    fence.add<BoxCollider>(Vec3(4.f, 1.f, 0.2f));
    fence.add<Recorder>().label = "fence";
    Object& walker = make("Goat", {0, 0.5f, 0});
    auto& body = walker.add<Rigidbody>();
    body.useGravity = false;
    walker.add<CapsuleCollider>(0.4f, 1.f, CapsuleCollider::Z);
    auto& walk = walker.add<Walker>();
    float furthest = 0.f;
    for (int i = 0; i < 100; ++i) {
        step();
        furthest = std::max(furthest, walker.transform().position().z);
    }
    EXPECT_EQ(walk.bumps, 1);
    EXPECT_LT(walk.direction, 0.f);
    // Never through the fence: its near face is at z 2.9, the capsule reaches 0.5 ahead.
    EXPECT_LE(furthest, 2.9f - 0.5f + 0.01f);
    EXPECT_LT(walker.transform().position().z, 0.f);  // walking back
    // The fence (no body) heard the bump too, once.
    auto log = take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "fence.hit:Goat"), 1);
}

TEST_F(PhysicsTest, BodyComesToRestOnTheTerrain) {
    Object& ground = make("Ground", {0, 0, 0});
    ground.setTag("terrian1");
    ground.add<TerrainCollider>(slopeField());
    ground.add<Recorder>().label = "ground";
    Object& ball = make("Ball", {0.f, 5.f, 0.f});  // ground height 1 under x = 0
    ball.add<Rigidbody>().constraints = Rigidbody::kFreezePositionX | Rigidbody::kFreezePositionZ;
    ball.add<SphereCollider>(0.5f);
    step(150);
    float h;
    ASSERT_TRUE(physics_.terrainHeight(0.f, 0.f, h));
    EXPECT_NEAR(h, 1.f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 1.5f, 0.02f);
    EXPECT_NEAR(ball.get<Rigidbody>()->velocity().y, 0.f, 0.25f);
    // One landing, one collision enter, although the ball touches the ground every step.
    auto log = take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ground.hit:Ball"), 1);
}

TEST_F(PhysicsTest, BodyBelowTheTerrainIsLiftedOntoIt) {
    make("Ground", {0, 0, 0}).add<TerrainCollider>(slopeField());
    Object& box = make("Crate", {5.f, -3.f, 0.f});  // ground height 1.5 under x = 5
    box.add<Rigidbody>().useGravity = false;
    box.add<BoxCollider>(Vec3(1.f));
    step();
    // No corner stays under the ground: the uphill corners (x 5.5, ground 1.55) rest on it.
    EXPECT_NEAR(box.transform().position().y, 1.55f + 0.5f, 0.01f);
    // Off the grid there is no ground.
    Object& outside = make("Far", {50.f, -3.f, 0.f});
    outside.add<Rigidbody>().useGravity = false;
    outside.add<SphereCollider>(0.5f);
    step();
    EXPECT_FLOAT_EQ(outside.transform().position().y, -3.f);
}

TEST_F(PhysicsTest, DynamicBodiesArePushedApartByMass) {
    Object& light = make("Light", {0, 0, 0});
    auto& lb = light.add<Rigidbody>();
    lb.useGravity = false;
    lb.mass = 1.f;
    light.add<SphereCollider>(0.5f);
    Object& heavy = make("Heavy", {0.6f, 0, 0});
    auto& hb = heavy.add<Rigidbody>();
    hb.useGravity = false;
    hb.mass = 3.f;
    heavy.add<SphereCollider>(0.5f);
    step();
    Vec3 a = light.transform().position(), b = heavy.transform().position();
    EXPECT_NEAR(glm::distance(a, b), 1.f, 1e-4f);
    // The light one moved three times as far.
    EXPECT_NEAR(-a.x, 3.f * (b.x - 0.6f), 1e-4f);
}

TEST_F(PhysicsTest, KinematicPushesAndTriggersDoNot) {
    Object& pusher = make("Pusher", {0, 0, 0});
    pusher.add<Rigidbody>().isKinematic = true;
    pusher.add<BoxCollider>(Vec3(1.f));
    Object& ghost = make("Ghost", {0, 0, 0.8f});
    ghost.add<Rigidbody>().useGravity = false;
    ghost.add<SphereCollider>(0.5f).isTrigger = true;
    Object& ball = make("Ball", {0, 0, 0.9f});
    ball.add<Rigidbody>().useGravity = false;
    ball.add<SphereCollider>(0.5f);
    step();
    // The trigger overlaps both and stays put; the kinematic box did not move; the ball was pushed.
    EXPECT_EQ(ghost.transform().position(), Vec3(0, 0, 0.8f));
    EXPECT_EQ(pusher.transform().position(), Vec3(0, 0, 0));
    EXPECT_NEAR(ball.transform().position().z, 1.f, 1e-3f);
    // A kinematic body's velocity is measured from how it was moved.
    pusher.get<Rigidbody>()->movePosition({0, 0, 0.1f});
    step();
    EXPECT_NEAR(pusher.get<Rigidbody>()->velocity().z, 5.f, 1e-3f);
    EXPECT_NEAR(ball.transform().position().z, 1.1f, 1e-3f);
}

TEST_F(PhysicsTest, BodyIntegratesVelocityDragAndConstraints) {
    Object& o = make("Fish", {0, 0, 0});
    auto& b = o.add<Rigidbody>();
    b.useGravity = false;
    b.drag = 1.f;
    b.constraints = Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotationX | Rigidbody::kFreezeRotationZ;
    b.setVelocity({0, 2, 1});
    b.setAngularVelocity({90, 90, 90});
    step(50);  // one second
    Vec3 p = o.transform().position();
    EXPECT_EQ(p.y, 0.f);
    EXPECT_GT(p.z, 0.6f);  // drag slowed it: undamped it would be at 1
    EXPECT_LT(p.z, 0.8f);
    Vec3 euler = o.transform().eulerAngles();
    EXPECT_NEAR(deltaAngle(0.f, euler.x), 0.f, 1e-3f);
    EXPECT_NEAR(deltaAngle(0.f, euler.z), 0.f, 1e-3f);
    EXPECT_GT(euler.y, 80.f);  // only the yaw turned (about 87 degrees with angular drag)
    // Gravity, when on, is the world's setting.
    physics_.setGravity({0, 0, -1});
    b.useGravity = true;
    b.drag = 0.f;
    b.setVelocity({0, 0, 0});
    step(50);
    EXPECT_NEAR(b.velocity().z, -1.f, 1e-4f);
}
