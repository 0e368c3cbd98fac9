// The controller and camera with the physics service: bodies, terrain colliders, walls.
#if SNAPMIRE_CHARACTER_PHYSICS
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/testing/run_frames.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/kits/character/third_person_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"

using namespace engine;
using engine::testing::runFor;

namespace {

constexpr float kDt = 1.f / 60.f;

// Sets up flat ground, a Croc with a sphere collider and a rigidbody, and a camera that targets
// it, all run by an engine with the physics system added. Tests steer by changing stick, which the
// axis callback returns for "Vertical"; other axes read 0.
class CharacterPhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine.addSystem(&physics);
        auto flat = std::make_shared<Heightfield>();
        flat->origin = Vec3(-50.f, 0.f, -50.f);
        flat->countX = flat->countZ = 101;
        flat->heights.assign(101 * 101, 0.f);
        engine.world().create("Ground").add<TerrainCollider>(flat);

        croc = &engine.world().create("Croc");
        croc->transform().setPosition(Vec3(0.f, 0.5f, 0.f));
        // Keeps contacts with the ground from rolling the sphere.
        croc->add<Rigidbody>().constraints = Rigidbody::kFreezeRotation;
        croc->add<SphereCollider>();
        controller = &croc->add<ThirdPersonController>();
        Object& camObj = engine.world().create("Camera");
        cam = &camObj.add<ThirdPersonCamera>();
        cam->target = ObjectRef(croc);
        cam->pitch = 0.f;  // level behind the target, looking along +Z
        ThirdPersonController::axisSource = [this](std::string_view a) {
            return a == "Vertical" ? stick : 0.f;
        };
        ThirdPersonController::sprintSource = nullptr;
    }
    // The axis source is static and its lambda captures this fixture, so it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { ThirdPersonController::axisSource = nullptr; }

    float stick = 0.f;
    PhysicsWorld physics;  // declared first: outlives the engine
    Engine engine;
    Object* croc = nullptr;
    ThirdPersonController* controller = nullptr;
    ThirdPersonCamera* cam = nullptr;
};

}  // namespace

TEST_F(CharacterPhysicsTest, BodyIsDrivenThroughItsVelocity) {
    // Lets the body settle on the ground before the starting position is taken.
    runFor(engine, 0.5f, kDt);
    float z0 = croc->transform().position().z;
    stick = 1.f;
    runFor(engine, 1.f, kDt);
    // Full stick without sprint means the default running speed of 2, so one second covers about 2
    // units along +Z, the way the camera looks.
    EXPECT_NEAR(croc->transform().position().z - z0, 2.f, 0.2f);
    EXPECT_NEAR(croc->get<Rigidbody>()->velocity().z, 2.f, 0.05f);
    stick = 0.f;
    runFor(engine, 0.2f, kDt);
    // Twelve frames after the stick is released the body must have stopped, not coast on.
    EXPECT_NEAR(croc->get<Rigidbody>()->velocity().z, 0.f, 0.05f);
}

TEST_F(CharacterPhysicsTest, WallBetweenTargetAndCameraPullsItIn) {
    runFor(engine, 0.1f, kDt);
    // Unobstructed: the full distance behind the target.
    EXPECT_NEAR(cam->transform().position().z, -cam->distance, 0.05f);
    Object& wall = engine.world().create("Wall");
    wall.transform().setPosition(Vec3(0.f, 1.f, -3.f));
    wall.add<BoxCollider>(Vec3(6.f, 4.f, 0.2f));
    runFor(engine, 0.1f, kDt);
    float z = cam->transform().position().z;
    // The wall is 0.2 thick around z = -3, which puts its near face at -2.9; the bound of -2.91
    // leaves 0.01 of slack.
    EXPECT_GT(z, -3.f + 0.09f);  // in front of the wall's near face
    // Still behind the target, which stands at z = 0.
    EXPECT_LT(z, 0.f);
}
#endif
