/*
 * Drives ClipPlayer on objects in a real Engine through runFor, checking playback by what can be
 * seen from outside: normalized time, the object's local position and the calls an event makes.
 * One test uses a clip known only by name and length, the other a keyframed TransformClip.
 */
#include "engine/animation/clip_player.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/testing/run_frames.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

class ClipProbe : public Component {
  public:
    int arrivals = 0;
    void arrived() { ++arrivals; }
};

using engine::testing::runFor;

TEST(ClipPlayerTest, SceneryClipLoopsAtItsOwnSpeed) {
    // Speed scales clip time, so a 2 s clip at 0.5 takes 4 s per loop. After 1 s it has covered
    // 0.5 s, or 0.25 of its length; after 4.5 s it has covered 2.25 s, which wraps to 0.125.
    Engine engine;
    Object& palm = engine.world().create("Palm");
    auto& player = palm.add<ClipPlayer>();
    player.addClip("Take 001", 2.f);
    ASSERT_TRUE(player.setSpeed("Take 001", 0.5f));
    EXPECT_FALSE(player.setSpeed("Take 002", 0.5f));
    runFor(engine, 1.f);  // plays by itself from its start, a quarter of the clip at half speed
    EXPECT_TRUE(player.isPlaying("Take 001"));
    EXPECT_NEAR(player.normalizedTime(), 0.25f, 0.01f);
    runFor(engine, 3.5f);  // 4.5 s at half speed: past one loop, a eighth into the next
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.normalizedTime(), 0.125f, 0.01f);
    // Zero speed freezes the clip where it stands, so another second leaves the normalized time at
    // 0.125.
    player.clip("Take 001")->speed = 0.f;
    runFor(engine, 1.f);
    EXPECT_NEAR(player.normalizedTime(), 0.125f, 0.01f);
}

TEST(ClipPlayerTest, TransformClipMovesOnceAndCallsItsEvent) {
    // The type name and operation name given here must join to "ClipProbe.arrived", the text the
    // clip's event carries.
    OperationRegistry::add<ClipProbe>("ClipProbe", {{"arrived", &ClipProbe::arrived}});
    auto motion = std::make_shared<TransformClip>();
    motion->addPosition(0.f, {0.f, 0.f, 0.f});
    motion->addPosition(1.f, {10.f, 0.f, 0.f});
    motion->addEvent(1.f, "ClipProbe.arrived");
    // The clip sets no length, so finalize takes 1 s from its last key and event.
    motion->finalize("test", "door");

    Engine engine;
    Object& door = engine.world().create("Door");
    auto& probe = door.add<ClipProbe>();
    auto& player = door.add<ClipPlayer>();
    player.playAutomatically = false;
    player.addClip("open", motion);
    runFor(engine, 0.5f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(door.transform().localPosition().x, 0.f);

    player.play("open");
    runFor(engine, 0.5f);
    // Halfway through the 1 s clip, linear interpolation from 0 to 10 gives 5; the tolerance
    // allows for whole frames.
    EXPECT_NEAR(door.transform().localPosition().x, 5.f, 0.2f);
    runFor(engine, 1.f);
    EXPECT_FALSE(player.isPlaying());  // holds its last pose
    EXPECT_FLOAT_EQ(door.transform().localPosition().x, 10.f);
    // The event sits exactly at the clip's end, and must be called once although time runs on past
    // it.
    EXPECT_EQ(probe.arrivals, 1);

    // A stop before any frame runs means the restarted clip never reaches its event, so the count
    // stays at 1.
    player.play("open");
    player.stop();
    runFor(engine, 0.5f);
    EXPECT_EQ(probe.arrivals, 1);
    EXPECT_FALSE(player.play("close"));
}

}  // namespace
}  // namespace engine
