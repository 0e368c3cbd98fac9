/*
 * Runs the animator inside a real engine and checks states, parameters, triggers and events as
 * frames go by. The fixture supplies one engine and one object; a test builds a controller in
 * code, finalizes it, adds an Animator to the object, sets parameters and steps time with
 * engine.frame() or runFor(). A parameter set between frames takes effect in the next one, so the
 * state checks follow a step. EventProbe counts calls, which tells a missed event from a repeated
 * one.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/testing/run_frames.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Counts the animation events that reach it.
class EventProbe : public Component {
  public:
    int pings = 0;
    void ping() { ++pings; }
};

using engine::testing::runFor;

// swim (default, looping) --"Bite"--> bite --exit 1.0--> swim
std::shared_ptr<const AnimatorController> biteController() {
    auto c = std::make_shared<AnimatorController>("Croc");
    c->addTrigger("Bite");
    c->addState("swim", 1.f, true);
    c->addState("bite", 1.f);
    c->addTransition("swim", "bite", {AnimatorCondition::trigger("Bite")});
    c->addExitTransition("bite", "swim", 1.f);
    c->finalize("croc.json");
    return c;
}

// The engine must be declared before the object, because members are initialised in that order and
// the object is created in the engine's world. GoogleTest builds a new fixture for each test, so
// the object starts without components from another test.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override { OperationRegistry::add<EventProbe>("EventProbe", {{"ping", &EventProbe::ping}}); }
    Engine engine;
    Object& object = engine.world().create("Croc");
};

TEST_F(AnimatorTest, TriggeredStateReturnsToDefaultAfterItsExitTimeScaledBySpeed) {
    struct Case {
        float speed;
        float back;  // seconds until the default state again
    };
    // Bite lasts 1 second, so at speed 2 it is over after 0.5 seconds. Checking at 90 and 110
    // percent of that time looks at both sides of the exit without depending on the exact frame.
    for (Case c : {Case{1.f, 1.f}, Case{2.f, 0.5f}, Case{0.5f, 2.f}}) {
        SCOPED_TRACE(c.speed);
        auto& anim = object.add<Animator>(biteController());
        anim.setSpeed(c.speed);
        anim.setTrigger("Bite");
        engine.frame(kFrame);
        ASSERT_TRUE(anim.isInState("bite"));
        EXPECT_FALSE(anim.getTrigger("Bite"));  // consumed by the transition
        runFor(engine, c.back * 0.9f);
        EXPECT_TRUE(anim.isInState("bite"));
        // At speed 2 one frame moves the fraction by 2 / 60, about 0.033, so the tolerance leaves
        // room for one frame of offset.
        EXPECT_NEAR(anim.normalizedTime(), 0.9f, 0.05f);
        runFor(engine, c.back * 0.2f);
        EXPECT_TRUE(anim.isInState("swim"));
        EXPECT_EQ(anim.currentStateName(), "swim");
        // The cases share one object, so the old animator is removed before the next case adds its
        // own.
        engine.destroy(&anim);
        engine.frame(kFrame);
    }
}

TEST_F(AnimatorTest, FloatAndBoolConditions) {
    struct Case {
        AnimatorCondition condition;
        bool setBool;
        float setFloat;
        bool moves;
    };
    // Greater and less are strict: the rows with Blend at exactly 0.5 expect no move.
    const Case cases[] = {
        {AnimatorCondition::greater("Blend", 0.5f), false, 0.6f, true},
        {AnimatorCondition::greater("Blend", 0.5f), false, 0.5f, false},
        {AnimatorCondition::less("Blend", 0.5f), false, 0.4f, true},
        {AnimatorCondition::less("Blend", 0.5f), false, 0.5f, false},
        {AnimatorCondition::isTrue("swim"), true, 0.f, true},
        {AnimatorCondition::isTrue("swim"), false, 0.f, false},
        {AnimatorCondition::isFalse("swim"), false, 0.f, true},
        {AnimatorCondition::isFalse("swim"), true, 0.f, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& k = cases[i];
        auto c = std::make_shared<AnimatorController>();
        // Blend starts on the threshold, which satisfies neither comparison, and the bool starts
        // opposite to what its condition wants: true for IsFalse, false otherwise.
        c->addFloat("Blend", 0.5f).addBool("swim", k.condition.mode == ConditionMode::IsFalse);
        c->addState("idle", 1.f, true);
        c->addState("walk", 1.f, true);
        c->addTransition("idle", "walk", {k.condition});
        c->finalize("cases");
        auto& anim = object.add<Animator>(c);
        engine.frame(kFrame);
        ASSERT_TRUE(anim.isInState("idle"));  // the defaults never satisfy the condition
        anim.setBool("swim", k.setBool);
        anim.setFloat("Blend", k.setFloat);
        EXPECT_EQ(anim.getBool("swim"), k.setBool);
        EXPECT_FLOAT_EQ(anim.getFloat("Blend"), k.setFloat);
        engine.frame(kFrame);
        EXPECT_EQ(anim.isInState("walk"), k.moves);
        engine.destroy(&anim);
        engine.frame(kFrame);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsTarget) {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Run").addBool("death");
    c->addState("swim", 1.f, true);
    c->addState("run", 1.f, true);
    c->addState("Death", 2.f);
    c->addTransition("swim", "run", {AnimatorCondition::trigger("Run")});
    c->addAnyStateTransition("Death", {AnimatorCondition::isTrue("death")});
    c->finalize("any");
    for (const char* from : {"swim", "run"}) {
        SCOPED_TRACE(from);
        auto& anim = object.add<Animator>(c);
        // Enters the starting state directly, so the run case does not depend on the Run trigger.
        anim.play(from);
        anim.setBool("death", true);
        engine.frame(kFrame);
        EXPECT_TRUE(anim.isInState("Death"));
        // Half a second is well short of Death's 2 seconds. Had the held bool entered the state
        // again on each frame, the time in it would stay near zero.
        runFor(engine, 0.5f);
        EXPECT_TRUE(anim.isInState("Death"));
        EXPECT_NEAR(anim.stateTime(), 0.5f, 0.02f);  // the held bool does not restart it
        engine.destroy(&anim);
        engine.frame(kFrame);
    }
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionTestsIt) {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Swim").addTrigger("LeftSwim");
    c->addState("swim", 1.f, true);
    c->addState("LeftTurn", 0.5f);
    c->addState("LeftStay", 1.f, true);
    c->addTransition("swim", "LeftTurn", {AnimatorCondition::trigger("LeftSwim")});
    c->addExitTransition("LeftTurn", "LeftStay", 1.f);
    c->addTransition("LeftStay", "swim", {AnimatorCondition::trigger("Swim")});
    c->finalize("turn");
    auto& anim = object.add<Animator>(c);

    anim.setTrigger("Swim");  // nothing in "swim" tests it: it waits
    anim.setTrigger("LeftSwim");
    engine.frame(kFrame);
    EXPECT_TRUE(anim.isInState("LeftTurn"));
    EXPECT_TRUE(anim.getTrigger("Swim"));
    EXPECT_FALSE(anim.getTrigger("LeftSwim"));
    // Half a second is the whole length of "LeftTurn", which is what its exit time of 1 waits for.
    runFor(engine, 0.5f);  // "LeftStay" is entered and takes the waiting trigger next frame
    engine.frame(kFrame);
    EXPECT_TRUE(anim.isInState("swim"));
    EXPECT_FALSE(anim.getTrigger("Swim"));

    anim.setTrigger("LeftSwim");
    // Setting and clearing between two frames leaves nothing for the transition to test.
    anim.resetTrigger("LeftSwim");
    engine.frame(kFrame);
    EXPECT_TRUE(anim.isInState("swim"));
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozen) {
    auto& anim = object.add<Animator>(biteController());
    engine.frame(kFrame);
    anim.setTrigger("Bite");
    engine.frame(kFrame);
    runFor(engine, 0.25f);
    const float frozenAt = anim.normalizedTime();
    anim.setEnabled(false);
    // A quarter of the 1 second bite has passed, so 2 more seconds would end it if time still ran.
    // Once enabled again, 0.25 + 1 seconds carry it past the exit.
    runFor(engine, 2.f);
    EXPECT_TRUE(anim.isInState("bite"));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), frozenAt);
    anim.setEnabled(true);
    runFor(engine, 1.f);
    EXPECT_TRUE(anim.isInState("swim"));
}

TEST_F(AnimatorTest, FlyInClipMovesTheCameraAndEndsInNewState) {
    auto c = std::make_shared<AnimatorController>("IntroCamera");
    TransformClip& fly = c->addClip("flyIn");
    fly.addPosition(0.f, {0.f, 10.f, -20.f});
    fly.addPosition(2.f, {0.f, 2.f, -4.f});
    fly.addRotationEuler(0.f, {40.f, 0.f, 0.f});
    fly.addRotationEuler(2.f, {10.f, 0.f, 0.f});
    // Clip events are timed in seconds, unlike the fractions used for state events, so this one
    // falls on the very end of the clip.
    fly.addEvent(2.f, "EventProbe.ping");
    // Length 0 leaves the state's length to the clip, whose last keys are at 2 seconds.
    c->addState("fly", 0.f).clip = "flyIn";
    c->addState("New State");
    c->addExitTransition("fly", "New State", 1.f);
    c->finalize("intro.json");

    auto& probe = object.add<EventProbe>();
    auto& anim = object.add<Animator>(c);
    anim.setEnabled(false);  // until play begins
    runFor(engine, 1.f);
    EXPECT_TRUE(anim.isInState("fly"));
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.f);

    anim.setEnabled(true);
    runFor(engine, 1.f);
    // Halfway through, y is 6, midway between 10 and 2, and the x angle is 25, midway between 40
    // and 10. The height changes by 4 units a second, about 0.067 a frame, so 0.2 allows for
    // roughly three frames.
    EXPECT_NEAR(object.transform().localPosition().y, 6.f, 0.2f);
    EXPECT_NEAR(object.transform().localEulerAngles().x, 25.f, 1.f);
    runFor(engine, 1.1f);
    EXPECT_TRUE(anim.isInState("New State"));
    EXPECT_TRUE(anim.isActiveAndEnabled());
    // "New State" plays no clip, so the object stays where the last keys put it.
    const Vec3 end = object.transform().localPosition();
    EXPECT_NEAR(end.y, 2.f, 1e-4f);
    EXPECT_NEAR(end.z, -4.f, 1e-4f);
    EXPECT_NEAR(object.transform().localEulerAngles().x, 10.f, 0.01f);
    EXPECT_EQ(probe.pings, 1);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    auto c = std::make_shared<AnimatorController>();
    c->addTrigger("Bite");
    AnimatorState& swim = c->addState("swim", 1.f, true);
    swim.events.push_back({0.5f, "EventProbe.ping"});
    AnimatorState& bite = c->addState("bite", 0.5f);
    // State events are timed as fractions of the length, so 0 and 1 are the start and end of this
    // half-second state. The exit time of 2 holds it for two lengths, 1 second, which leaves time
    // for a wrongly repeated event to show.
    bite.events.push_back({0.f, "EventProbe.ping"});
    bite.events.push_back({1.f, "EventProbe.ping"});
    c->addTransition("swim", "bite", {AnimatorCondition::trigger("Bite")});
    c->addExitTransition("bite", "swim", 2.f);
    c->finalize("events");

    auto& probe = object.add<EventProbe>();
    auto& anim = object.add<Animator>(c);
    // The event is passed at 0.5, 1.5 and 2.5 seconds; the next pass would be at 3.5.
    runFor(engine, 3.25f);  // the loop passes 0.5 three times
    EXPECT_EQ(probe.pings, 3);

    probe.pings = 0;
    anim.setTrigger("Bite");
    runFor(engine, 0.9f);  // start and end of "bite", not repeated while it holds past its end
    EXPECT_TRUE(anim.isInState("bite"));
    EXPECT_EQ(probe.pings, 2);

    // One long step spanning several loops fires an event once, not once per loop skipped.
    anim.play("swim");
    probe.pings = 0;
    // 2.6 seconds cross the event's place at 0.5, 1.5 and 2.5, yet one call is expected.
    anim.advance(2.6f);
    EXPECT_EQ(probe.pings, 1);
}

TEST_F(AnimatorTest, EventWithoutATargetIsSkipped) {
    auto c = std::make_shared<AnimatorController>();
    // With a 0.1 second loop both events come round about five times in the half second below.
    AnimatorState& s = c->addState("idle", 0.1f, true);
    s.events.push_back({0.5f, "EventProbe.ping"});
    s.events.push_back({0.5f, "Nobody.nothing"});
    c->finalize("orphan");
    auto& anim = object.add<Animator>(c);
    runFor(engine, 0.5f);  // no probe on the object, no such operation: nothing happens
    EXPECT_TRUE(anim.isInState("idle"));
}

TEST_F(AnimatorTest, AnEventMayReplaceTheController) {
    // The event swaps the controller mid-step; the animator carries on with the new one.
    struct Swapper : Component {
        std::shared_ptr<const AnimatorController> next;
        void swap() { object().get<Animator>()->setController(next); }
    };
    OperationRegistry::add<Swapper>("Swapper", {{"swap", &Swapper::swap}});
    auto c = std::make_shared<AnimatorController>();
    // Half of 0.1 seconds puts the swap at 0.05, well inside the 0.2 seconds that are run.
    c->addState("a", 0.1f, true).events.push_back({0.5f, "Swapper.swap"});
    c->finalize("a");
    auto& swapper = object.add<Swapper>();
    swapper.next = biteController();
    // Moving the pointer in leaves the test without a reference to the old controller, so the swap
    // may release it while its own event is still being handled.
    auto& anim = object.add<Animator>(std::move(c));
    runFor(engine, 0.2f);
    EXPECT_TRUE(anim.isInState("swim"));
}

// Covers an animator without a controller first, then names that are unknown or of another type:
// setting them changes nothing, and reading them gives false or 0.
TEST_F(AnimatorTest, UnknownParametersAndNoControllerAreHarmless) {
    auto& anim = object.add<Animator>();
    anim.setTrigger("Nothing");
    engine.frame(kFrame);
    EXPECT_EQ(anim.currentStateName(), "");
    EXPECT_FALSE(anim.isInState("swim"));
    anim.setController(biteController());
    anim.setBool("Bite", true);  // a trigger, not a bool
    anim.setFloat("Missing", 1.f);
    EXPECT_FALSE(anim.getTrigger("Bite"));
    EXPECT_EQ(anim.getFloat("Missing"), 0.f);
}

}  // namespace
}  // namespace engine
