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

// Checks when delayed calls, repeating calls and sequences run as frames pass. A test adds a
// Caller or a Sequencer, steps the engine in frames of 1/60 s, and then reads the ping count, the
// log or the engine's own counts of pending timers and sequences. Calls are scheduled by operation
// name, so SetUp registers "ping" before any test runs. Due times follow scaled time, so a tiny
// time scale holds them back.
struct Caller : Component {
    int pings = 0;
    std::vector<double> stamps;
    void ping() {
        ++pings;
        stamps.push_back(Time::time());
    }
};

struct Sequencer : Component {
    std::vector<std::string> log;
    // Each co_await hands control back to the engine, and the entry after it marks the moment the
    // sequence resumed.
    Sequence run() {
        log.push_back("begin");
        co_await waitSeconds(1.f);
        log.push_back("after 1s");
        co_await waitEndOfFrame();
        log.push_back("end of frame");
        co_await waitNextFrame();
        log.push_back("next frame");
    }
    // Started from start, so nothing is logged until the first frame.
    void start() override { startSequence(run()); }
};

class TimersTest : public ::testing::Test {
  protected:
    void SetUp() override { OperationRegistry::add<Caller>("Caller", {{"ping", &Caller::ping}}); }
    Engine engine;
};

}  // namespace

TEST_F(TimersTest, DelayedCallRunsOnScaledTime) {
    Caller& c = engine.world().create("C").add<Caller>();
    c.invoke("ping", 1.f);
    // 0.9 s is 54 frames; the 12 frames of the next run bring the total to 1.1 s, past the due
    // time of 1 s.
    runFor(engine, 0.9);
    EXPECT_EQ(c.pings, 0);
    runFor(engine, 0.2);
    EXPECT_EQ(c.pings, 1);
    c.invoke("ping", 1.f);
    Time::setTimeScale(0.000001f);
    // 5 s of real time adds only 0.000005 s of scaled time, so nearly the whole second is still to
    // wait.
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
    // Without the cancel, three more calls would fall due here, at 3.5, 4.5 and 5.5.
    runFor(engine, 3);
    EXPECT_EQ(c.pings, 3);
}

TEST_F(TimersTest, TimersDieWithTheirComponent) {
    Object& o = engine.world().create("C");
    Caller& c = o.add<Caller>();
    c.invoke("ping", 0.5f);
    // A repeating call would stay pending for good, so a count of zero shows it was dropped with
    // its component and did not merely run out.
    c.invokeRepeating("ping", 0.1f, 0.1f);
    destroy(&o);
    runFor(engine, 1);
    EXPECT_EQ(engine.timers().pendingCount(), 0u);
}

TEST_F(TimersTest, DelayedCallsKeepRunningOnInactiveObjects) {
    Object& o = engine.world().create("C");
    Caller& c = o.add<Caller>();
    c.invoke("ping", 0.5f);
    // Being inactive does not stop a delayed call, unlike a sequence, which ends when its object
    // is deactivated.
    o.setActive(false);
    runFor(engine, 1);
    EXPECT_EQ(c.pings, 1);
}

TEST_F(TimersTest, UnknownOperationIsLoggedAndIgnored) {
    Caller& c = engine.world().create("C").add<Caller>();
    c.invoke("nope", 0.1f);
    runFor(engine, 0.5);
    // The unknown name leaves no entry waiting to be tried again.
    EXPECT_EQ(engine.timers().pendingCount(), 0u);
}

TEST_F(TimersTest, SequenceWaitsAndResumesInOrder) {
    Sequencer& s = engine.world().create("S").add<Sequencer>();
    engine.frame(1.f / 60.f);
    EXPECT_EQ(s.log, (std::vector<std::string>{"begin"}));
    int frames = 0;
    // The second of waiting takes about 60 frames; the limit of 100 ends the loop if the sequence
    // never resumes.
    while (s.log.size() < 2 && frames++ < 100)
        engine.frame(1.f / 60.f);
    // The wait began in the first frame, at 1/60 s, so it ends near 1 + 1/60 s, give or take one
    // frame.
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
    // Two seconds is past the one second wait, so a sequence still alive would have logged "after
    // 1s".
    runFor(engine, 2);
    EXPECT_EQ(sa.log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(engine.timers().sequenceCount(), 0u);
}

TEST_F(TimersTest, DelayedDestroy) {
    Object& o = engine.world().create("O");
    ObjectRef ref = o.ref();
    // Due at 3 s: the reference holds at 2.9 s and is cleared by 3.1 s.
    destroy(&o, 3.f);
    runFor(engine, 2.9);
    EXPECT_TRUE(ref);
    runFor(engine, 0.2);
    EXPECT_FALSE(ref);
}
