// The controller and camera with the physics service: bodies, terrain colliders, walls.
#if SNAPMIRE_CHARACTER_PHYSICS
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/testing/run_frames.h"
#include "engine/kits/character/clear_view_camera.h"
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
    EXPECT_GT(z, -3.f + 0.09f);  // in front of the wall's near face
    EXPECT_LT(z, 0.f);
}

// A fixed camera switched on in front of the target finds a clear view: around a trunk the
// physics does not know, around a solid wall, and in front of the nearest hit when every way is shut.
TEST_F(CharacterPhysicsTest, ClearViewCameraLooksPastWhatStandsBetween) {
    runFor(engine, 0.1f, kDt);
    const Vec3 focus = croc->transform().position() + Vec3(0.f, 0.8f, 0.f);
    auto viewFrom = [&](Vec3 place, std::shared_ptr<std::vector<ClearViewCamera::Trunk>> trunks) {
        Object& o = engine.world().create("WinCamera");
        o.transform().setPosition(place);
        o.setActive(false);
        auto& view = o.add<ClearViewCamera>();
        view.target = ObjectRef(croc);
        view.trunks = std::move(trunks);
        o.setActive(true);
        return &view;
    };
    const Vec3 front = focus + Vec3(0.f, 1.5f, 7.f);

    // Nothing between: the camera stays where it was put, looking at the target.
    ClearViewCamera* open = viewFrom(front, nullptr);
    EXPECT_NEAR(glm::distance(open->object().transform().position(), front), 0.f, 1e-3f);
    EXPECT_GT(glm::dot(open->object().transform().forward(), glm::normalize(focus - front)), 0.999f);

    // A trunk straight between: it turns about the target to a place the trunk does not hide.
    auto palm = std::make_shared<std::vector<ClearViewCamera::Trunk>>(
        std::vector<ClearViewCamera::Trunk>{{Vec3(0.f, 0.f, 3.5f), 0.4f, 6.f}});
    ClearViewCamera* turned = viewFrom(front, palm);
    const Vec3 p = turned->object().transform().position();
    EXPECT_NEAR(glm::distance(p, focus), glm::distance(front, focus), 1e-3f);
    EXPECT_GT(glm::distance(p, front), 1.f);
    EXPECT_NEAR(turned->clearDistance(focus, p), glm::distance(p, focus), 1e-3f);

    // A wall all round: in front of the nearest hit, still looking at the target.
    for (int side = 0; side < 4; ++side) {
        Object& wall = engine.world().create("Wall");
        wall.transform().setPosition(Vec3(0.f, 1.f, 0.f) +
                                     fromEuler({0.f, 90.f * side, 0.f}) * Vec3(0.f, 0.f, 3.f));
        wall.transform().setEulerAngles({0.f, 90.f * side, 0.f});
        wall.add<BoxCollider>(Vec3(8.f, 6.f, 0.2f));
    }
    runFor(engine, 0.1f, kDt);
    ClearViewCamera* boxed = viewFrom(front, nullptr);
    const float reach = glm::distance(boxed->object().transform().position(), focus);
    EXPECT_LT(reach, 4.5f);  // within the walls, at most at their corners
    EXPECT_GT(reach, 0.4f);
    EXPECT_GE(boxed->clearDistance(focus, boxed->object().transform().position()), reach - 1e-3f);
}
#endif
