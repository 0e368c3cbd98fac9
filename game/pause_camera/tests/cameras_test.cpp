// The level cameras: follow and free look with the camera button, the chase and spectator motions,
// the orbit and swipe cameras driven by a finger, the camera switcher and the map button.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/kits/character/chase_look.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "game/pause_camera/another_camera.h"
#include "game/pause_camera/camerasc.h"
#include "game/pause_camera/parking_anim1.h"
#include "game/pause_camera/pause_operations.h"
#include "game/pause_camera/su_camera_follow.h"
#include "game/pause_camera/swipe.h"
#include "game/state/pref_keys.h"

using namespace engine;
using game::SU_CameraFollow;

namespace {

// Answers to the hint operations the camera button calls by name.
struct FakeHints : Component {
    // Shared by all instances and kept between tests in the process, so SetUp clears it.
    static inline std::vector<std::string> calls;
    void cli() { calls.push_back("cli"); }
    void cli11() { calls.push_back("cli11"); }
};

class CamerasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        Prefs::use(nullptr);
        FakeHints::calls.clear();
        game::registerPauseOperations();
        constexpr OperationRow<FakeHints> kHints[] = {{"cli", &FakeHints::cli}, {"cli11", &FakeHints::cli11}};
        OperationRegistry::add("instructionscript", kHints);
        engine.addSystem(&input);
        engine.scenes().add("Empty", [] {});
        engine.startWith("Empty");
    }
    void TearDown() override {
        engine.removeSystem(&input);
        Prefs::use(nullptr);
    }
    void frame() { engine.frame(1.f / 60.f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Declared before the engine, so it is destroyed after it and outlives the system list that
    // points to it.
    Input input;
    Engine engine;
};

struct FollowRig {
    Object* target = nullptr;
    Object* cam = nullptr;
    SU_CameraFollow* follow = nullptr;
    ThirdPersonCamera* orbit = nullptr;
};

// Puts the target at the origin and the camera about 30.4 units away, at (0, 5, -30). The orbit
// starts disabled, so a test that finds it enabled knows the follow component did it. withTarget =
// false leaves just the follow component without a target; the orbit still has one.
FollowRig followRig(SU_CameraFollow::FollowMode mode, bool withTarget = true) {
    FollowRig r;
    r.target = createObject("Target");
    r.target->transform().setPosition({0.f, 0.f, 0.f});
    r.cam = createObject("Camera");
    r.cam->transform().setPosition({0.f, 5.f, -30.f});
    r.orbit = &r.cam->add<ThirdPersonCamera>();
    r.orbit->target = r.target;
    r.orbit->setEnabled(false);
    r.follow = &r.cam->add<SU_CameraFollow>();
    r.follow->followMode = mode;
    r.follow->updateMode = SU_CameraFollow::UpdateMode::UPDATE;
    if (withTarget) r.follow->target = r.target;
    return r;
}

}  // namespace

TEST_F(CamerasTest, ButtonSwitchesFollowAndFreeLookAndTheHints) {
    createObject("Hints")->add<FakeHints>();
    FollowRig r = followRig(SU_CameraFollow::FollowMode::CHASE);
    frames(2);
    EXPECT_TRUE(r.follow->LockCamera);
    EXPECT_FALSE(r.orbit->enabled());

    // The press flips LockCamera at once, but the orbit is checked after a frame, because the
    // follow component passes the change on in its update.
    r.follow->camera1rotataiononoff();
    EXPECT_FALSE(r.follow->LockCamera);
    frame();
    EXPECT_TRUE(r.orbit->enabled());  // free look hands the camera to the orbit
    r.follow->camera1rotataiononoff();
    frame();
    EXPECT_TRUE(r.follow->LockCamera);
    EXPECT_FALSE(r.orbit->enabled());
    // Unlocking calls cli11 and locking again calls cli, one call per press, so the order matters
    // here.
    EXPECT_EQ(FakeHints::calls, (std::vector<std::string>{"cli11", "cli"}));
}

TEST_F(CamerasTest, FreeLookTurnsWithTheDragAxesEvenWithoutATarget) {
    FollowRig r = followRig(SU_CameraFollow::FollowMode::CHASE, false);
    r.follow->LockCamera = false;
    frames(2);
    Vec3 before = r.cam->transform().position();
    float yaw = r.orbit->yaw;
    // The scripted axis keeps its value until it is set again, so all three frames turn the orbit.
    input.setScriptAxis("Mouse X", 1.f);
    frames(3);
    input.setScriptAxis("Mouse X", 0.f);
    EXPECT_GT(r.orbit->yaw, yaw);

    // Follow mode with no target leaves the camera where it is.
    r.follow->LockCamera = true;
    // The orbit kept its own target until now. Clearing it leaves neither component anything to
    // follow, so the exact comparisons below can hold.
    r.orbit->target = nullptr;
    before = r.cam->transform().position();
    Quat turn = r.cam->transform().rotation();
    frames(10);
    EXPECT_EQ(r.cam->transform().position(), before);
    EXPECT_EQ(r.cam->transform().rotation(), turn);
}

TEST_F(CamerasTest, FreeLookBeginsBehindTheTarget) {
    // Built as a scene is, so the orbit is first enabled by the free look.
    static FollowRig r;
    // The builder captures nothing and fills the static rig, which the test reads once the scene
    // has loaded.
    engine.scenes().add("Rig", [] {
        r = followRig(SU_CameraFollow::FollowMode::CHASE);
        r.target->transform().setEulerAngles({0.f, 295.f, 0.f});
        r.follow->LockCamera = false;
    });
    Scenes::load("Rig");
    frames(3);
    EXPECT_NEAR(r.orbit->yaw, 295.f, 1e-3f);
    // Points from the camera to the target. Its height is dropped before the comparison, so just
    // the heading counts; a dot product above 0.99 means within about 8 degrees of the target's
    // forward direction.
    Vec3 behind = r.target->transform().position() - r.cam->transform().position();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(behind.x, 0.f, behind.z)), r.target->transform().forward()),
              0.99f);
}

TEST_F(CamerasTest, SpectatorOnlyTurnsWithinItsDistanceAndClosesInBeyondIt) {
    FollowRig r = followRig(SU_CameraFollow::FollowMode::SPECTATOR);
    // 60 is more than the 30.4 between camera and target, so the camera has no reason to move and
    // its position must stay exactly equal.
    r.follow->distance = 60.f;  // the camera is about 30 away
    frames(2);
    Vec3 start = r.cam->transform().position();
    frames(30);
    EXPECT_EQ(r.cam->transform().position(), start);
    Vec3 look = r.cam->transform().forward();
    // The target stands at the origin, so -start is the direction from the camera to it.
    EXPECT_GT(glm::dot(look, glm::normalize(-start)), 0.99f);  // turned towards the target

    // Now the same 30.4 is beyond the distance, and the camera must end up nearer the origin than
    // it began.
    r.follow->distance = 10.f;
    frames(30);
    EXPECT_LT(glm::length(r.cam->transform().position()), glm::length(start));
}

TEST_F(CamerasTest, FreezeKeyStopsChaseEntirelyAndSpectatorOnlyInPosition) {
    struct Case {
        SU_CameraFollow::FollowMode mode;
        bool turns;
    };
    for (Case c : {Case{SU_CameraFollow::FollowMode::CHASE, false},
                   Case{SU_CameraFollow::FollowMode::SPECTATOR, true}}) {
        SCOPED_TRACE(c.turns ? "spectator" : "chase");
        FollowRig r = followRig(c.mode);
        r.follow->distance = 5.f;
        r.follow->freezeKey = Key::F;
        // Turning the target by 90 degrees moves the point behind it to the side, so an unfrozen
        // chase camera has somewhere to go and a held position proves the key works.
        r.target->transform().setEulerAngles({0.f, 90.f, 0.f});
        frames(2);
        // The key stays down until it is released below, so the whole run of 20 frames is frozen.
        input.injectKey(Key::F, true);
        Vec3 pos = r.cam->transform().position();
        Quat rot = r.cam->transform().rotation();
        frames(20);
        EXPECT_EQ(r.cam->transform().position(), pos);
        // The chase camera must keep its exact rotation, while the spectator must have turned by
        // some amount.
        EXPECT_EQ(r.cam->transform().rotation() != rot, c.turns);
        input.injectKey(Key::F, false);
        frames(20);
        EXPECT_NE(r.cam->transform().position(), pos);
        // Removes this rig and runs a frame, so the next mode is tested with its own camera and
        // target alone.
        destroy(r.cam);
        destroy(r.target);
        frame();
    }
}

TEST_F(CamerasTest, ChaseBlendSnapsWhenTheFactorPassesOne) {
    FollowRig r = followRig(SU_CameraFollow::FollowMode::CHASE);
    r.follow->distance = 4.f;
    r.follow->chaseHeight = 2.f;
    // 100 times the 0.02 step passed to DoCamera is 2, past one, so the camera is expected exactly
    // on its goal instead of part of the way there or beyond it: 4 behind and 2 above the target
    // at the origin, which is (0, 2, -4).
    r.follow->followDamping = 100.f;
    r.follow->lookAtDamping = 1000.f;
    frames(2);
    r.follow->DoCamera(0.02f);
    Vec3 p = r.cam->transform().position();
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    EXPECT_NEAR(p.y, 2.f, 1e-4f);
    EXPECT_NEAR(p.z, -4.f, 1e-4f);
}

TEST_F(CamerasTest, ChaseCameraStaysOnTheTargetsSideOfAWall) {
    PhysicsWorld physics;
    engine.addSystem(&physics);
    FollowRig r = followRig(SU_CameraFollow::FollowMode::CHASE);
    r.follow->distance = 10.f;
    r.follow->chaseHeight = 0.f;
    r.follow->followDamping = 100.f;  // snap to the goal behind the target (z = -10)
    r.orbit->height = 0.f;
    Object* wall = createObject("Wall");
    // The box is 1 thick, so it spans z from -5.5 to -4.5, between the target at 0 and the
    // unobstructed goal at -10.
    wall->transform().setPosition({0.f, 0.f, -5.f});
    wall->add<BoxCollider>(Vec3(20.f, 20.f, 1.f));
    frames(3);
    float z = r.cam->transform().position().z;
    EXPECT_GT(z, -4.5f);  // in front of the wall's near face
    EXPECT_LT(z, 0.f);
    // physics is local to this test and is destroyed before the fixture's engine, so the engine
    // must let go of it first.
    engine.removeSystem(&physics);
}

// The play camera hangs under the crocodile in the level scenes; the chase still trails a turn of
// its parent instead of swinging round with it, and settles behind it.
TEST_F(CamerasTest, ChaseUnderItsTargetTrailsATurnAndSettlesBehind) {
    Object* target = createObject("Target");
    Object* cam = createObject("Camera", target);
    cam->transform().setLocalPosition({0.f, 2.f, -7.f});
    auto& follow = cam->add<SU_CameraFollow>();
    follow.target = target;
    follow.followMode = SU_CameraFollow::FollowMode::CHASE;
    follow.updateMode = SU_CameraFollow::UpdateMode::LATE_UPDATE;
    follow.distance = 7.f;
    follow.chaseHeight = 2.f;
    follow.followDamping = 0.4f;
    frames(3);
    target->transform().setEulerAngles({0.f, 90.f, 0.f});
    frame();
    const float yawAfterOneFrame = cam->transform().eulerAngles().y;
    EXPECT_LT(std::abs(deltaAngle(yawAfterOneFrame, 0.f)), 20.f) << "swung round rigidly";
    frames(120);
    EXPECT_LT(std::abs(deltaAngle(cam->transform().eulerAngles().y, 90.f)), 1.f);
    EXPECT_LT(glm::distance(cam->transform().position(), Vec3(-7.f, 2.f, 0.f)), 0.1f);
}

// In follow mode a drag turns the view round the target for a while and, let go, the view eases
// back behind it within two seconds; in free look the orbit owns the drag and the offset is dropped.
TEST_F(CamerasTest, ADragInFollowModeTurnsTheViewAndItEasesBackBehind) {
    FollowRig r = followRig(SU_CameraFollow::FollowMode::CHASE);
    r.follow->updateMode = SU_CameraFollow::UpdateMode::LATE_UPDATE;
    r.follow->distance = 7.f;
    r.follow->chaseHeight = 2.f;
    auto& look = r.cam->add<ChaseLook>();
    look.target = r.target;
    frames(120);  // settled behind the target, looking along +z
    const Vec3 behind = r.cam->transform().position();

    input.setScriptAxis("Mouse X", 1.f);
    frames(10);
    input.setScriptAxis("Mouse X", 0.f);
    frame();
    EXPECT_GT(look.yaw(), 40.f);
    EXPECT_GT(std::abs(deltaAngle(r.cam->transform().eulerAngles().y, 0.f)), 40.f);
    // Still aimed at the target while turned.
    Vec3 toTarget = glm::normalize(r.target->transform().position() + Vec3(0.f, look.height, 0.f) -
                                   r.cam->transform().position());
    EXPECT_GT(glm::dot(toTarget, r.cam->transform().forward()), 0.95f);

    frames(120);
    EXPECT_LT(std::abs(look.yaw()), 1.f);
    EXPECT_LT(std::abs(deltaAngle(r.cam->transform().eulerAngles().y, 0.f)), 1.f);
    EXPECT_LT(glm::distance(r.cam->transform().position(), behind), 0.2f);

    r.follow->camera1rotataiononoff();  // free look
    input.setScriptAxis("Mouse X", 1.f);
    frames(5);
    input.setScriptAxis("Mouse X", 0.f);
    EXPECT_EQ(look.yaw(), 0.f);
}

TEST_F(CamerasTest, OrbitCameraMovesOnlyWithAMovingFingerAndStopsAtItsPitchLimit) {
    Object* target = createObject("Target");
    target->transform().setPosition({1.f, 2.f, 3.f});
    Object* cam = createObject("Orbit");
    auto& orbit = cam->add<game::AnotherCamera>();
    orbit.target = target;
    frames(2);
    Vec3 untouched = cam->transform().position();
    EXPECT_EQ(untouched, Vec3(0.f));  // nothing without a finger

    input.injectPointer(TouchPhase::Began, {600.f, 300.f}, 1);
    frames(3);  // resting finger: placed on the orbit, angles unchanged
    EXPECT_EQ(orbit.x, 0.f);
    EXPECT_EQ(orbit.y, 0.f);
    // The resting finger places the camera 10 units from the target, though both angles are still
    // 0.
    EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(1.f, 2.f, 3.f)), 10.f, 1e-3f);

    input.injectPointer(TouchPhase::Moved, {610.f, 200.f}, 1);  // right and down: yaw up, pitch up
    frame();
    // 10 pixels to the right times 250 times 0.02 gives 50 degrees of yaw.
    EXPECT_NEAR(orbit.x, 10.f * 250.f * 0.02f, 1e-3f);
    EXPECT_EQ(orbit.y, 80.f);  // 100 px down would be 240 degrees; stops at yMaxLimit
    input.injectPointer(TouchPhase::Ended, {610.f, 200.f}, 1);
    frames(2);
}

// -370 comes in by one turn to -10 and 370 to 10, both inside the limits. -30 needs no turn and
// stops at the lower limit, -20.
TEST_F(CamerasTest, ClampAngleWrapsOnceThenClamps) {
    EXPECT_EQ(game::AnotherCamera::ClampAngle(-370.f, -20.f, 80.f), -10.f);
    EXPECT_EQ(game::AnotherCamera::ClampAngle(370.f, -20.f, 80.f), 10.f);
    EXPECT_EQ(game::AnotherCamera::ClampAngle(-30.f, -20.f, 80.f), -20.f);
}

TEST_F(CamerasTest, SwipePitchStaysWithinFortyFiveDegreesYawIsFree) {
    Object* cam = createObject("SwipeCam");
    Object* holder = createObject("Swipe");
    auto& s = holder->add<game::swipe>();
    s.cam = cam;
    // One physics step a frame, so every phase of the finger is seen.
    auto step = [&] { engine.frame(0.02f); };
    // Runs the component's start before the finger arrives, so pitch and yaw are already taken
    // from the unturned camera.
    step();
    step();
    input.injectPointer(TouchPhase::Began, {600.f, 300.f}, 1);
    step();
    // From (600, 300) this is 500 pixels in x and 400 in y. With the default speed a 0.02 step
    // turns the yaw by 3 degrees and the pitch by 2.4, so the pitch meets its limit after 19 steps
    // while the yaw passes 360 after about 120.
    input.injectPointer(TouchPhase::Moved, {100.f, 700.f}, 1);  // held far away: keeps turning
    step();
    for (int i = 0; i < 200; ++i) {
        // The x position alternates between 100 and 101, so each event differs from the one before
        // and the turn per step hardly changes.
        input.injectPointer(TouchPhase::Moved, {100.f + (i % 2), 700.f}, 1);
        step();
    }
    EXPECT_GE(s.rotX, -45.f);
    EXPECT_LE(s.rotX, 45.f);
    // Exact equality works because the clamp returns the limit itself.
    EXPECT_EQ(std::abs(s.rotX), 45.f);
    EXPECT_GT(std::abs(s.rotY), 360.f);
    input.injectPointer(TouchPhase::Ended, {100.f, 700.f}, 1);
    step();
    // Lifting the finger replaces the stored touch with a blank one, so the old starting point is
    // gone.
    EXPECT_EQ(s.intiTouch.position, Vec2(0.f));
}

TEST_F(CamerasTest, SwipeMeasuresFromWhereTheFingerWentDownEvenInAFrameWithoutAPhysicsStep) {
    Object* cam = createObject("SwipeCam");
    auto& s = cam->add<game::swipe>();
    s.cam = cam;
    engine.frame(0.02f);
    engine.frame(0.02f);  // one step each: nothing owed
    input.injectPointer(TouchPhase::Began, {600.f, 300.f}, 1);
    engine.frame(0.01f);  // half a step: no physics step sees the finger go down
    input.injectPointer(TouchPhase::Moved, {610.f, 300.f}, 1);
    engine.frame(0.01f);  // one step: 10 pixels right of where it went down
    EXPECT_NEAR(s.rotY, 10.f * 0.02f * 0.3f, 1e-5f);
    EXPECT_NEAR(s.rotX, 0.f, 1e-5f);
    // Lifted in a frame without a step: the record is cleared all the same.
    input.injectPointer(TouchPhase::Ended, {610.f, 300.f}, 1);
    engine.frame(0.01f);
    EXPECT_EQ(s.intiTouch.position, Vec2(0.f));
}

TEST_F(CamerasTest, SwitcherCyclesThreeCamerasAndDoesNothingWithNoneActive) {
    Object* a = createObject("Cam1");
    Object* b = createObject("Cam2");
    Object* c = createObject("Cam3");
    auto& sc = createObject("Switch")->add<game::camerasc>();
    sc.cam1 = a;
    sc.cam2 = b;
    sc.cam3 = c;
    a->setActive(false);
    b->setActive(false);
    c->setActive(false);
    frame();
    // With no camera active there is no place in the cycle to go on from, so the call must leave
    // all three off.
    sc.cam();
    EXPECT_FALSE(a->activeSelf() || b->activeSelf() || c->activeSelf());
    a->setActive(true);
    sc.cam();
    EXPECT_TRUE(b->activeSelf() && !a->activeSelf());
    sc.cam();
    EXPECT_TRUE(c->activeSelf() && !b->activeSelf());
    sc.cam();
    EXPECT_TRUE(a->activeSelf() && !c->activeSelf());

    a->setActive(false);
    // Level 2 goes first, while camera 1 is still off, and must leave it so; level 6 then switches
    // it on.
    for (int level : {2, 6}) {
        Prefs::setInt(game::state::keys::kLevelNumber, level);
        sc.cameracall();
        EXPECT_EQ(a->activeSelf(), level == 6) << level;
    }
}

TEST_F(CamerasTest, MapButtonTwiceReturnsTheMapViewToItsState) {
    Object* mapObject = createObject("Map");
    Camera& map = mapObject->add<Camera>();
    // Off before the first frame, so finding it on afterwards shows that the button's start
    // enabled it.
    map.setEnabled(false);
    auto& button = createObject("MapButton")->add<game::ParkingAnim1>();
    button.rccamera = &map;
    frame();
    EXPECT_TRUE(map.enabled());  // on when the button starts
    button.MapBtn();
    EXPECT_FALSE(map.enabled());
    button.MapBtn();
    EXPECT_TRUE(map.enabled());
}
