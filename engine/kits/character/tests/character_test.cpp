// The third-person controller steering from the axes, and the camera orbiting over the terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/testing/run_frames.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/kits/character/third_person_controller.h"

using namespace engine;
using engine::testing::runFor;

namespace {

constexpr float kDt = 1.f / 60.f;

// Freezes the controller on its object the way an eating crocodile does: after the controller's
// own update, zero its speed and turning but leave the free sprint speed alone.
struct Freezer : Component {
    bool on = true;
    void update() override {
        auto* c = object().get<ThirdPersonController>();
        if (!c || !on) return;
        c->moveSpeed = 0.f;
        c->freeTurningSpeed = c->strafeTurningSpeed = 0.f;
        c->walkingSpeed = c->freeRunningSpeed = c->strafeRunningSpeed = c->strafeSprintSpeed = 0.f;
    }
};

// A slope rising along +X with a ridge across it at x = 10.
std::shared_ptr<Heightfield> slopeWithRidge() {
    auto hf = std::make_shared<Heightfield>();
    hf->origin = Vec3(-50.f, 0.f, -50.f);
    hf->cellSize = 1.f;
    hf->countX = hf->countZ = 101;
    hf->heights.resize(101 * 101);
    for (int z = 0; z < 101; ++z)
        for (int x = 0; x < 101; ++x) {
            float wx = x - 50.f;
            hf->heights[static_cast<size_t>(z * 101 + x)] =
                0.1f * wx + (std::abs(wx - 10.f) < 2.f ? 6.f : 0.f);
        }
    return hf;
}

class CharacterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        axes.clear();
        sprint = false;
        ThirdPersonController::axisSource = [this](std::string_view a) {
            auto it = axes.find(std::string(a));
            return it == axes.end() ? 0.f : it->second;
        };
        ThirdPersonController::sprintSource = [this] { return sprint; };
        terrain = slopeWithRidge();

        Object& croc = engine.world().create("Croc");
        croc.transform().setPosition(Vec3(-20.f, terrain->heightAt(-20.f, 0.f), 0.f));
        controller = &croc.add<ThirdPersonController>();
        controller->terrain = terrain;
        Object& camObj = engine.world().create("Camera");
        cam = &camObj.add<ThirdPersonCamera>();
        cam->target = ObjectRef(&croc);
        cam->terrain = terrain;
        cam->yaw = 90.f;  // looking along +X, so "forward" for the stick is +X
    }
    void TearDown() override {
        ThirdPersonController::axisSource = nullptr;
        ThirdPersonController::sprintSource = nullptr;
    }
    Vec3 crocPos() const { return controller->transform().position(); }

    std::map<std::string, float> axes;
    bool sprint = false;
    std::shared_ptr<Heightfield> terrain;
    Engine engine;
    ThirdPersonController* controller = nullptr;  // test-local: the objects live as long as the test
    ThirdPersonCamera* cam = nullptr;
};

}  // namespace

TEST_F(CharacterTest, MovementValueFollowsTheStickAndSprint) {
    struct Case {
        float h, v;
        bool sprint;
        float movement;
        float speed;
    };
    // Speeds with the defaults: walking 0.5, running 2, sprint 4.
    const Case cases[] = {
        {0.f, 0.f, false, 0.f, 0.f}, {0.f, 0.5f, false, 0.5f, 0.5f}, {0.3f, -0.2f, false, 0.5f, 0.5f},
        {0.f, 1.f, false, 1.f, 2.f}, {0.8f, 0.8f, false, 1.f, 2.f},  {0.f, 1.f, true, 1.5f, 4.f},
        {0.f, 0.5f, true, 1.f, 2.f}, {0.f, 0.f, true, 0.f, 0.f},     {-3.f, 0.f, false, 1.f, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.h << "," << c.v << (c.sprint ? " sprint" : ""));
        axes["Horizontal"] = c.h;
        axes["Vertical"] = c.v;
        sprint = c.sprint;
        engine.frame(kDt);
        EXPECT_NEAR(controller->movementValue, c.movement, 1e-5f);
        EXPECT_NEAR(controller->moveSpeed, c.speed, 1e-4f);
    }
    // The sprint button operations work without the sprint input.
    axes["Vertical"] = 1.f;
    axes["Horizontal"] = 0.f;
    sprint = false;
    controller->startSprint();
    engine.frame(kDt);
    EXPECT_NEAR(controller->movementValue, 1.5f, 1e-5f);
    controller->stopSprint();
    engine.frame(kDt);
    EXPECT_NEAR(controller->movementValue, 1.f, 1e-5f);
}

TEST_F(CharacterTest, MovesForwardRelativeToTheCameraAndFacesItsWay) {
    runFor(engine, 0.1f, kDt);  // the camera settles behind the crocodile, looking along +X
    Vec3 before = crocPos();
    axes["Vertical"] = 1.f;
    runFor(engine, 1.f, kDt);
    Vec3 moved = crocPos() - before;
    EXPECT_NEAR(moved.x, 2.f, 0.1f);  // running speed for one second
    EXPECT_NEAR(moved.z, 0.f, 0.01f);
    EXPECT_GT(glm::dot(controller->transform().forward(), vec3::right), 0.99f);
    // Standing on the slope.
    EXPECT_NEAR(crocPos().y, terrain->heightAt(crocPos().x, crocPos().z), 1e-3f);

    // Turn the view a quarter to the left (yaw 0 looks along +Z): the same stick walks along +Z.
    cam->yaw = 0.f;
    runFor(engine, 0.1f, kDt);
    before = crocPos();
    runFor(engine, 1.f, kDt);
    moved = crocPos() - before;
    EXPECT_NEAR(moved.z, 2.f, 0.1f);
    EXPECT_NEAR(moved.x, 0.f, 0.05f);
}

TEST_F(CharacterTest, ZeroSpeedSettingsHoldItStillWhileTheMovementValueFollowsTheStick) {
    axes["Vertical"] = 1.f;
    axes["Horizontal"] = 0.6f;
    sprint = true;
    runFor(engine, 0.2f, kDt);
    controller->walkingSpeed = controller->freeRunningSpeed = controller->strafeRunningSpeed = 0.f;
    controller->freeSprintSpeed = controller->strafeSprintSpeed = 0.f;
    controller->freeTurningSpeed = controller->strafeTurningSpeed = 0.f;
    Vec3 held = crocPos();
    Quat facing = controller->transform().rotation();
    axes["Horizontal"] = -1.f;  // would turn it round
    runFor(engine, 1.f, kDt);
    EXPECT_LT(glm::length(crocPos() - held), 1e-4f);
    EXPECT_LT(angleBetween(controller->transform().rotation(), facing), 1e-3f);
    EXPECT_NEAR(controller->movementValue, 1.5f, 1e-5f);

    // Settings put back: it moves again.
    controller->walkingSpeed = 0.5f;
    controller->freeRunningSpeed = 2.f;
    controller->freeSprintSpeed = 4.f;
    controller->freeTurningSpeed = 1.f;
    runFor(engine, 0.5f, kDt);
    EXPECT_GT(glm::length(crocPos() - held), 0.5f);

    // Frozen from a later component's update while sprinting with the free sprint speed kept.
    auto& freezer = controller->object().add<Freezer>();
    held = crocPos();
    runFor(engine, 1.f, kDt);
    EXPECT_LT(glm::length(crocPos() - held), 1e-4f);
    EXPECT_NEAR(controller->movementValue, 1.5f, 1e-5f);
    freezer.on = false;
    controller->freeRunningSpeed = 2.f;
    controller->freeTurningSpeed = 1.f;
    runFor(engine, 0.5f, kDt);
    EXPECT_GT(glm::length(crocPos() - held), 0.5f);
}

TEST_F(CharacterTest, FallsOntoTheTerrainAndClimbsWithIt) {
    controller->transform().setPosition(Vec3(-20.f, 5.f, 0.f));
    runFor(engine, 1.5f, kDt);
    EXPECT_TRUE(controller->grounded);
    EXPECT_NEAR(crocPos().y, terrain->heightAt(-20.f, 0.f), 1e-3f);
}

TEST_F(CharacterTest, CameraStaysAboveTheTerrain) {
    // Look up from low (pitch at its minimum) and walk the crocodile over the slope and the ridge:
    // the camera is never below the ground, and it is pulled in rather than buried behind the ridge.
    cam->rotate(0.f, 1000.f);
    EXPECT_FLOAT_EQ(cam->pitch, cam->minVerticalAngle);
    axes["Vertical"] = 1.f;
    sprint = true;
    bool pulledIn = false;
    for (int i = 0; i < 60 * 12; ++i) {
        engine.frame(kDt);
        Vec3 p = cam->transform().position();
        ASSERT_GE(p.y, terrain->heightAt(p.x, p.z) + cam->groundClearance - 1e-3f) << "frame " << i;
        Vec3 pivot = crocPos() + Vec3(0.f, cam->height, 0.f);
        pulledIn |= glm::length(p - pivot) < cam->distance - 0.5f;
        // Always looking at the pivot.
        EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(pivot - p)), 0.999f);
    }
    EXPECT_TRUE(pulledIn);
    EXPECT_GT(crocPos().x, 20.f);  // it crossed the ridge
}

TEST_F(CharacterTest, RotateTurnsTheOrbitAndClampsThePitch) {
    struct Case {
        float h, v;
        float yaw, pitch;
    };
    cam->yaw = 0.f;
    cam->pitch = 15.f;
    // Speeds of 3 degrees per unit; pitch limits -30..70.
    const Case steps[] = {
        {10.f, 0.f, 30.f, 15.f},      {0.f, -5.f, 30.f, 30.f},  {0.f, -100.f, 30.f, 70.f},
        {-20.f, 100.f, 330.f, -30.f}, {0.f, 3.f, 330.f, -30.f}, {130.f, -10.f, 0.f, 0.f},
    };
    for (const Case& s : steps) {
        cam->rotate(s.h, s.v);
        EXPECT_NEAR(cam->yaw, s.yaw, 1e-3f);
        EXPECT_NEAR(cam->pitch, s.pitch, 1e-3f);
    }
    cam->rotate(std::nanf(""), 1.f);  // garbage input is ignored
    EXPECT_NEAR(cam->pitch, 0.f, 1e-3f);

    // A disabled camera stays put; enabled again it resumes the orbit from where it is.
    runFor(engine, 0.1f, kDt);
    cam->setEnabled(false);
    Vec3 parked = cam->transform().position();
    axes["Vertical"] = 1.f;
    runFor(engine, 0.5f, kDt);
    EXPECT_EQ(cam->transform().position(), parked);
    // Moved away meanwhile (by a follow camera, say) to the crocodile's +X side, level with the
    // pivot: the orbit resumes from there, yaw 270, pitch 0.
    Vec3 pivot = crocPos() + Vec3(0.f, cam->height, 0.f);
    cam->transform().setPosition(pivot + Vec3(4.f, 0.f, 0.f));
    cam->setEnabled(true);
    EXPECT_NEAR(cam->yaw, 270.f, 0.01f);
    EXPECT_NEAR(cam->pitch, 0.f, 0.01f);
    engine.frame(kDt);
    EXPECT_GT(cam->transform().position().x, crocPos().x + 3.f);
}
