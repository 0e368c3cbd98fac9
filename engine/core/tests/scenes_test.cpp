// Scene loading: at the end of the frame, by name or position, in the background, and survivors.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Checks when a scene switch takes effect and which objects it removes. Scenes A and B each build
// one object with a Marker, whose static counter tells how many marked objects were destroyed. A
// test starts in A or in a scene of its own, asks for a load, and runs a frame, since the switch
// happens only at the end of one. The counter is shared by all tests, so SetUp sets it to zero.
struct Marker : Component {
    static inline int destroyed = 0;
    void onDestroy() override { ++destroyed; }
};

struct LoadThenKeepGoing : Component {
    // Static because the component is destroyed with scene A, before the test reads the flag.
    static inline bool ranAfterLoad = false;
    void update() override {
        Scenes::load("B");
        ranAfterLoad = true;  // the load waits for the end of the frame
    }
};

class ScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Marker::destroyed = 0;
        // The order of adding gives the build positions: A is 0 and B is 1, which the load by
        // position relies on.
        engine.scenes().add("A", [] { createObject("InA")->add<Marker>(); });
        engine.scenes().add("B", [] { createObject("InB")->add<Marker>(); });
    }
    Engine engine;
};

}  // namespace

TEST_F(ScenesTest, LoadTakesEffectAtEndOfFrame) {
    engine.startWith("A");
    EXPECT_EQ(engine.scenes().activeName(), "A");
    EXPECT_EQ(engine.scenes().activeIndex(), 0);
    Object* driver = createObject("Driver");
    driver->add<LoadThenKeepGoing>();
    ObjectRef driverRef = driver->ref();
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(LoadThenKeepGoing::ranAfterLoad);
    EXPECT_EQ(engine.scenes().activeName(), "B");
    // Only InA carried a Marker; the driver has none, so its own end shows in driverRef instead.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_NE(engine.world().findPath("/InB"), nullptr);
    EXPECT_EQ(engine.world().findPath("/InA"), nullptr);
    EXPECT_FALSE(driverRef);
}

TEST_F(ScenesTest, LoadByBuildPositionAndUnknownScenes) {
    engine.startWith("A");
    Scenes::load(1);
    engine.frame(0.f);
    EXPECT_EQ(engine.scenes().activeName(), "B");
    Scenes::load("Nope");
    // Only positions 0 and 1 exist. Neither an unknown name nor a position out of range changes
    // the active scene.
    Scenes::load(7);
    engine.frame(0.f);
    EXPECT_EQ(engine.scenes().activeName(), "B");
    EXPECT_TRUE(Log::contains("no scene named \"Nope\""));
}

TEST_F(ScenesTest, KeptObjectsSurviveLoads) {
    engine.startWith("A");
    Object* keeper = createObject("Keeper");
    // With this there are two markers alive, InA's and the keeper's, so a count of 1 proves that
    // one survived.
    keeper->add<Marker>();
    keepAcrossLoads(*keeper);
    ObjectRef ref = keeper->ref();
    Scenes::load("B");
    engine.frame(0.f);
    EXPECT_TRUE(ref);
    EXPECT_EQ(Marker::destroyed, 1);  // only the scene's own marker
}

TEST_F(ScenesTest, BackgroundLoadHoldsAtNinetyPercentUntilReleased) {
    engine.startWith("A");
    auto op = Scenes::loadAsync("B");
    // Cleared before the first frame, as the end of that frame could otherwise make the switch.
    op->allowSwitch = false;
    EXPECT_FLOAT_EQ(op->progress, 0.9f);  // built, waiting for the switch
    engine.frame(1.f / 60.f);
    // Ten more frames show that the hold does not run out by itself.
    for (int i = 0; i < 10; ++i)
        engine.frame(1.f / 60.f);
    EXPECT_EQ(engine.scenes().activeName(), "A");
    EXPECT_EQ(engine.world().findPath("/InB"), nullptr);  // staged objects stay hidden
    EXPECT_EQ(Marker::destroyed, 0);
    op->allowSwitch = true;
    // One frame is enough after the release, as the scene was built already.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(engine.scenes().activeName(), "B");
    EXPECT_TRUE(op->done);
    EXPECT_NE(engine.world().findPath("/InB"), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);
}

TEST_F(ScenesTest, BackgroundLoadStartedDuringABuildKeepsBothScenesApart) {
    std::shared_ptr<SceneLoad> op;
    engine.scenes().add("C", [&op] {
        createObject("BeforeLoad");
        // B is built while C's own build function is still running. AfterLoad must still go to C
        // and not to the staged B, so it is visible at once and goes away with C in the switch.
        op = Scenes::loadAsync("B");
        op->allowSwitch = false;
        createObject("AfterLoad");
    });
    engine.startWith("C");
    EXPECT_NE(engine.world().findPath("/BeforeLoad"), nullptr);
    EXPECT_NE(engine.world().findPath("/AfterLoad"), nullptr);
    EXPECT_EQ(engine.world().findPath("/InB"), nullptr);
    op->allowSwitch = true;
    engine.frame(0.f);
    EXPECT_EQ(engine.scenes().activeName(), "B");
    EXPECT_EQ(engine.world().findPath("/AfterLoad"), nullptr);
}
