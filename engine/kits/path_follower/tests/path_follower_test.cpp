#include "engine/kits/path_follower/path_follower.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/testing/run_frames.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 50.f;

using engine::testing::runFor;

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A 10 x 10 square, closed, starting at the origin and heading +Z first; a fish on it at 5 units/s.
class PathFollowerTest : public ::testing::Test {
  protected:
    Engine engine;
    Object& route = engine.world().create("Path");
    WaypointPath& path = route.add<WaypointPath>(
        std::vector<Vec3>{{0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, {10.f, 0.f, 10.f}, {10.f, 0.f, 0.f}}, true);
    Object& fish = engine.world().create("Fish");
    PathFollower& follower = fish.add<PathFollower>();

    void SetUp() override {
        follower.moveSpeed = 5.f;
        follower.setPath(&path);
    }
};

TEST_F(PathFollowerTest, LoopsAClosedPathFacingItsTravel) {
    EXPECT_FLOAT_EQ(path.length(), 40.f);
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 5.f});
    expectNear(fish.transform().forward(), vec3::forward);
    runFor(engine, 2.f, kFrame);  // 15 units: 5 along the second side, heading +X
    expectNear(fish.transform().position(), {5.f, 0.f, 10.f});
    expectNear(fish.transform().forward(), vec3::right);
    runFor(engine, 4.f, kFrame);  // 35 units: on the closing side, heading -X back to the start
    expectNear(fish.transform().position(), {5.f, 0.f, 0.f});
    expectNear(fish.transform().forward(), -vec3::right);
    runFor(engine, 1.f, kFrame);  // one lap: at the start again and carrying on
    expectNear(fish.transform().position(), {0.f, 0.f, 0.f});
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 5.f});
    EXPECT_TRUE(follower.isMoving());
}

TEST_F(PathFollowerTest, DoublingThenHalvingTheSpeedRestoresIt) {
    for (float first : {3.f, 5.f, 0.7f}) {
        follower.changeSpeed(first);
        follower.changeSpeed(follower.speed() * 2.f);  // flight
        EXPECT_FLOAT_EQ(follower.speed(), first * 2.f);
        follower.changeSpeed(follower.speed() * 0.5f);  // back to its pace
        EXPECT_FLOAT_EQ(follower.speed(), first);
    }
    follower.changeSpeed(2.f);
    runFor(engine, 1.f, kFrame);
    follower.changeSpeed(4.f);
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 6.f});
}

TEST_F(PathFollowerTest, PauseResumeAndStop) {
    runFor(engine, 1.f, kFrame);
    follower.pause();
    EXPECT_TRUE(follower.isPaused());
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 5.f});
    follower.resume();
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 10.f});

    runFor(engine, 1.f, kFrame);  // on the second side, heading for point 2
    EXPECT_EQ(follower.targetIndex(), 2u);
    follower.stop();
    EXPECT_FALSE(follower.isMoving());
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {5.f, 0.f, 10.f});
    follower.resume();  // after a stop the route begins again: straight back to point 0
    EXPECT_EQ(follower.targetIndex(), 0u);
    runFor(engine, 0.2f, kFrame);
    EXPECT_LT(fish.transform().position().x, 5.f);
}

TEST_F(PathFollowerTest, OperationsCanBeCalledByName) {
    registerPathFollowerOperations();
    const Operation* pause = OperationRegistry::find("PathFollower.pause");
    const Operation* resume = OperationRegistry::find("PathFollower.resume");
    ASSERT_TRUE(pause && resume && OperationRegistry::find("PathFollower.stop"));
    OperationRegistry::call(*pause, follower);
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), vec3::zero);
    OperationRegistry::call(*resume, follower);
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 5.f});
}

TEST_F(PathFollowerTest, DisabledFollowerHoldsAndPauseBeforeStartIsKept) {
    follower.pause();  // a resting diver pauses its follower when it starts
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 0.f});
    follower.resume();
    follower.setEnabled(false);
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 0.f});
    follower.setEnabled(true);
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 5.f});
}

TEST_F(PathFollowerTest, DestroyingThePathOrTheFollowerMidPathIsSafe) {
    runFor(engine, 1.f, kFrame);
    engine.destroy(&route);
    engine.frame(kFrame);  // the destroy takes effect at the end of this frame
    EXPECT_EQ(follower.currentPath(), nullptr);
    const Vec3 held = fish.transform().position();
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), held);

    // A path assigned at run time, made of child points, then the follower eaten mid-path.
    Object& other = engine.world().create("Path2");
    engine.world().create("P0", &other).transform().setPosition(held);
    engine.world().create("P1", &other).transform().setPosition(held + Vec3(0.f, 10.f, 0.f));
    auto& childPath = other.add<WaypointPath>();
    follower.setPath(&childPath);
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), held + Vec3(0.f, 5.f, 0.f));
    expectNear(fish.transform().forward(), vec3::up);
    engine.destroy(&follower);
    engine.frame(kFrame);
    const Vec3 eaten = fish.transform().position();
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), eaten);
    EXPECT_EQ(fish.get<PathFollower>(), nullptr);
}

TEST_F(PathFollowerTest, LoopModesAtTheEndOfAnOpenPath) {
    path.closed = false;
    struct Case {
        PathLoopMode mode;
        Vec3 after;  // after 36 units from the start: the end of the route is 30 units away
        bool finished;
    };
    const Case cases[] = {
        {PathLoopMode::Once, {10.f, 0.f, 0.f}, true},
        {PathLoopMode::PingPong, {10.f, 0.f, 6.f}, false},
        {PathLoopMode::Loop, {4.f, 0.f, 0.f}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.mode));
        fish.transform().setPosition(vec3::zero);
        follower.loopMode = k.mode;
        follower.startMove();
        runFor(engine, 36.f / 5.f, kFrame);
        expectNear(fish.transform().position(), k.after, 1e-2f);
        EXPECT_EQ(follower.finished(), k.finished);
    }
}

TEST_F(PathFollowerTest, SameInputSameTrack) {
    auto track = [] {
        Engine e;
        Object& r = e.world().create("Path");
        auto& p = r.add<WaypointPath>(std::vector<Vec3>{{0, 0, 0}, {3, 1, 7}, {-4, 2, 9}, {1, -3, 2}}, true);
        Object& f = e.world().create("Fish");
        auto& pf = f.add<PathFollower>();
        pf.moveSpeed = 7.f;
        pf.turnSpeed = 90.f;
        pf.setPath(&p);
        for (int i = 0; i < 500; ++i)
            e.frame(1.f / 60.f);
        return std::pair(f.transform().position(), f.transform().rotation());
    };
    const auto a = track();
    const auto b = track();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

// The follower keeps its parent's frame and its goal point between frames; whatever moves (the
// parent, the path object, a waypoint object, the follower's own parent changing), the creature
// still follows the route where it is now, and its world pose reads exactly as the transform's.
TEST_F(PathFollowerTest, FollowsTheRouteWhereverThingsAboveItMove) {
    Object& school = engine.world().create("School");
    school.transform().setPosition({100.f, 0.f, 0.f});
    school.transform().setEulerAngles({0.f, 90.f, 0.f});
    fish.setParent(&school, true);
    follower.turnSpeed = 360.f;
    auto same = [&](const char* when) {
        EXPECT_EQ(follower.worldPosition(), fish.transform().position()) << when;
        EXPECT_EQ(follower.worldRotation(), fish.transform().rotation()) << when;
    };
    runFor(engine, 1.f, kFrame);
    same("under a turned parent");
    expectNear(fish.transform().position(), {0.f, 0.f, 5.f});

    school.transform().setPosition({100.f, 3.f, 40.f});  // the school carries the fish off the route
    same("after the parent moved");
    expectNear(fish.transform().position(), {0.f, 3.f, 45.f});
    runFor(engine, 12.f, kFrame);  // back on the route, which stayed where it was
    EXPECT_NEAR(fish.transform().position().y, 0.f, 1e-3f);
    same("moving under the moved parent");

    route.transform().setPosition({0.f, 4.f, 0.f});  // the route moves up: the goal with it
    runFor(engine, 4.f, kFrame);
    EXPECT_NEAR(fish.transform().position().y, 4.f, 1e-3f);
    same("after the route moved");

    fish.setParent(nullptr, true);  // out of the school
    runFor(engine, 0.5f, kFrame);
    same("at the root");

    // A route of waypoint objects: moving the one it heads for moves its goal.
    Object& marked = engine.world().create("Marked");
    marked.add<WaypointPath>();
    Object& a = engine.world().create("A", &marked);
    Object& b = engine.world().create("B", &marked);
    a.transform().setPosition({0.f, 0.f, 0.f});
    b.transform().setPosition({0.f, 0.f, 20.f});
    fish.transform().setPosition({0.f, 0.f, 0.f});
    follower.setPath(marked.get<WaypointPath>());
    follower.startIndex = 1;
    follower.startMove();
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 5.f});
    b.transform().setPosition({0.f, 0.f, -20.f});
    runFor(engine, 1.f, kFrame);
    expectNear(fish.transform().position(), {0.f, 0.f, 0.f});
    same("on a route of objects");
}

}  // namespace
}  // namespace engine
