// Delayed calls, repeating calls and timed sequences on scaled time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/operation_registry.h"
#include "engine/core/sequence.h"
#include "engine/core/testing/run_frames.h"

using namespace engine;
using engine::testing::runFor;

namespace {

// Counts its calls and records the clock at each one, so a test can check both how often a timer
// fired and what time the call saw.
struct Caller : Component {
    int pings = 0;
    std::vector<double> stamps;
    void ping() {
        ++pings;
        stamps.push_back(Time::time());
    }
};

// Logs a line on each side of every kind of wait, so the log's length shows how far the sequence
// has got. It starts from start(), so nothing is logged until the engine has run a frame.
struct Sequencer : Component {
    std::vector<std::string> log;
    Sequence run() {
        log.push_back("begin");
        co_await waitSeconds(1.f);
        log.push_back("after 1s");
        co_await waitEndOfFrame();
        log.push_back("end of frame");
        co_await waitNextFrame();
        log.push_back("next frame");
    }
    void start() override { startSequence(run()); }
};

class TimersTest : public ::testing::Test {
  protected:
    // invoke("ping") finds its function by name, so the operation has to be registered before a
    // test schedules it.
    void SetUp() override { OperationRegistry::add<Caller>("Caller", {{"ping", &Caller::ping}}); }
    Engine engine;
};

}  // namespace

TEST_F(TimersTest, DelayedCallRunsOnScaledTime) {
    Caller& c = engine.world().create("C").add<Caller>();
    c.invoke("ping", 1.f);
    // 54 frames of 1/60 s stop short of the 1 s delay, and the 12 frames below carry the clock
    // past it to about 1.1 s.
    runFor(engine, 0.9);
    EXPECT_EQ(c.pings, 0);
    runFor(engine, 0.2);
    EXPECT_EQ(c.pings, 1);
    c.invoke("ping", 1.f);
    Time::setTimeScale(0.000001f);
    // 300 frames at this scale add only about 0.000005 s of scaled time, far less than the 1 s
    // delay.
    runFor(engine, 5);
    EXPECT_EQ(c.pings, 1);  // paused time holds it back
    Time::setTimeScale(1.f);
    runFor(engine, 1.1);
    EXPECT_EQ(c.pings, 2);
}

TEST_F(TimersTest, RepeatingCallAndCancel) {
    Caller& c = engine.world().create("C").add<Caller>();
    c.invokeRepeating("ping", 0.5f, 1.f);
    EXPECT_TRUE(c.isInvoking("ping"));
    runFor(engine, 2.6);  // at 0.5, 1.5, 2.5
    EXPECT_EQ(c.pings, 3);
    c.cancelInvoke("ping");
    EXPECT_FALSE(c.isInvoking("ping"));
    // Had the cancel failed, these 3 s would have added the calls due at 3.5, 4.5 and 5.5.
    runFor(engine, 3);
    EXPECT_EQ(c.pings, 3);
}

TEST_F(TimersTest, RepeatingCallShorterThanTheFrameFiresForEveryPeriodThatPassed) {
    // 1/180 s steps at three frame rates: about 180 calls a scaled second whatever the frame, each
    // call seeing the time it was due, in order.
    const float period = 1.f / 180.f;
    // At 30 fps about six calls fall in a frame, at 60 fps three, and at 144 fps one or two.
    for (const float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Object& o = engine.world().create("C");
        Caller& c = o.add<Caller>();
        c.invokeRepeating("ping", 0.f, period);
        const int frames = static_cast<int>(fps);  // one second
        for (int i = 0; i < frames; ++i)
            engine.frame(1.f / fps);
        // The margin of 2 allows for the call due at once at the start and for rounding at the
        // last frame's edge.
        EXPECT_NEAR(c.pings, 180, 2);
        ASSERT_GE(c.stamps.size(), 2u);
        for (size_t i = 1; i < c.stamps.size(); ++i)
            EXPECT_NEAR(c.stamps[i] - c.stamps[i - 1], period, 1e-6) << i;
        // Calls are stamped with their due time, which may lie before the frame's time but never
        // after it.
        EXPECT_LE(c.stamps.back(), Time::time());
        // All three rates share one engine, so this caller and its repeating timer must go before
        // the next rate begins.
        destroy(&o);
    }
}

TEST_F(TimersTest, RepeatingBurstsAreCappedAndAZeroPeriodFiresOnceAFrame) {
    Caller& fast = engine.world().create("F").add<Caller>();
    fast.invokeRepeating("ping", 0.f, 0.0001f);
    engine.frame(0.3f);  // a hitch owes 3000 calls
    EXPECT_EQ(fast.pings, TimerQueue::kMaxRepeatsPerFrame);
    engine.frame(1.f / 60.f);  // what the hitch owed beyond the cap is dropped
    EXPECT_LE(fast.pings, 2 * TimerQueue::kMaxRepeatsPerFrame);
    fast.cancelInvoke("ping");

    Caller& everyFrame = engine.world().create("Z").add<Caller>();
    everyFrame.invokeRepeating("ping", 0.f, 0.f);
    for (int i = 0; i < 10; ++i)
        engine.frame(1.f / 60.f);
    EXPECT_EQ(everyFrame.pings, 10);
    EXPECT_TRUE(everyFrame.isInvoking("ping"));
}

TEST_F(TimersTest, TimersDieWithTheirComponent) {
    Object& o = engine.world().create("C");
    Caller& c = o.add<Caller>();
    c.invoke("ping", 0.5f);
    c.invokeRepeating("ping", 0.1f, 0.1f);
    destroy(&o);
    // The repeating timer has no end of its own, so a count of zero shows that destroying the
    // object removed it.
    runFor(engine, 1);
    EXPECT_EQ(engine.timers().pendingCount(), 0u);
}

TEST_F(TimersTest, DelayedCallsKeepRunningOnInactiveObjects) {
    Object& o = engine.world().create("C");
    Caller& c = o.add<Caller>();
    c.invoke("ping", 0.5f);
    // Only the object's activity changes here. The timer stays pending and fires, whereas a
    // sequence is stopped by the same call.
    o.setActive(false);
    runFor(engine, 1);
    EXPECT_EQ(c.pings, 1);
}

TEST_F(TimersTest, UnknownOperationIsLoggedAndIgnored) {
    Caller& c = engine.world().create("C").add<Caller>();
    c.invoke("nope", 0.1f);
    runFor(engine, 0.5);
    EXPECT_EQ(engine.timers().pendingCount(), 0u);
}

TEST_F(TimersTest, SequenceWaitsAndResumesInOrder) {
    Sequencer& s = engine.world().create("S").add<Sequencer>();
    engine.frame(1.f / 60.f);
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin"}));
    int frames = 0;
    // The limit of 100 frames, about 1.67 s, keeps the loop from running forever if the wait never
    // ends.
    while (s.log.size() < 2 && frames++ < 100)
        engine.frame(1.f / 60.f);
    // The sequence began in the first frame, at 1/60 s, so its 1 s wait is due at about 1 + 1/60
    // s. One frame of slack covers the frame it lands on.
    EXPECT_NEAR(Time::time(), 1.0 + 1.0 / 60, 1.0 / 60 + 1e-6);
    ASSERT_EQ(s.log.size(), 3u);  // the end-of-frame wait resumes within the same frame
    EXPECT_EQ(s.log[2], "end of frame");
    engine.frame(1.f / 60.f);
    EXPECT_EQ(s.log.back(), "next frame");
    EXPECT_EQ(engine.timers().sequenceCount(), 0u);
}

TEST_F(TimersTest, SequenceStopsWhenObjectDeactivatesOrDies) {
    Object& a = engine.world().create("A");
    Sequencer& sa = a.add<Sequencer>();
    Object& b = engine.world().create("B");
    b.add<Sequencer>();
    engine.frame(1.f / 60.f);
    EXPECT_EQ(engine.timers().sequenceCount(), 2u);
    a.setActive(false);
    destroy(&b);
    runFor(engine, 2);
    // Object a is only inactive, so its component can still be read. Two seconds would have been
    // enough for the 1 s wait to end.
    EXPECT_EQ(sa.log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(engine.timers().sequenceCount(), 0u);
}

TEST_F(TimersTest, DelayedDestroy) {
    Object& o = engine.world().create("O");
    ObjectRef ref = o.ref();
    destroy(&o, 3.f);
    runFor(engine, 2.9);
    EXPECT_TRUE(ref);
    // The clock goes from about 2.9 s to 3.1 s, past the 3 s delay, and the reference then tests
    // false.
    runFor(engine, 0.2);
    EXPECT_FALSE(ref);
}
