// Lifecycle and frame-order semantics that every game component relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/operation_registry.h"

using namespace engine;

namespace {

// Checks the order in which an engine calls the hooks of its components. Each Probe appends
// "label.hook" to the shared list events, a test drives the engine with frame, and then compares
// the whole list or counts single entries. The list outlives every test, so SetUp empties it, and
// tests empty it again to look at one frame alone. Hooks may already have been recorded before the
// first frame, since creating and enabling do not wait for one.
std::vector<std::string> events;

// Records every hook it receives, prefixed with its label.
class Probe : public Component {
  public:
    // Read each time a hook records, so a label set after add still shows in every later entry.
    std::string label = "p";
    void onCreate() override { events.push_back(label + ".create"); }
    void onEnable() override { events.push_back(label + ".enable"); }
    void onDisable() override { events.push_back(label + ".disable"); }
    void start() override { events.push_back(label + ".start"); }
    void update() override { events.push_back(label + ".update"); }
    void physicsStep() override { events.push_back(label + ".physics"); }
    void lateUpdate() override { events.push_back(label + ".late"); }
    void onDestroy() override { events.push_back(label + ".destroy"); }
    void ping() { events.push_back(label + ".ping"); }
};

// A component with no per-frame hooks: never visited.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        events.clear();
        // invoke finds an operation by its name, so "ping" has to be registered before a test
        // schedules it.
        OperationRegistry::add<Probe>("Probe", {{"ping", &Probe::ping}});
    }
    void frame(float dt = 1.f / 60.f) { engine.frame(dt); }
    // Counts whole entries that are equal to e, so "p.start" does not match an entry with another
    // label.
    size_t count(const std::string& e) const {
        size_t n = 0;
        for (auto& x : events)
            n += x == e;
        return n;
    }
    Engine engine;
};

}  // namespace

// The labels are set after add returns, yet "a.create" is expected: during a scene build onCreate
// waits until the build function has set the fields.
TEST_F(LifecycleTest, SceneBuildCreatesEverythingBeforeAnyStart) {
    engine.scenes().add("S", [] {
        Object* a = createObject("A");
        a->add<Probe>().label = "a";
        Object* b = createObject("B", a);
        b->add<Probe>().label = "b";
    });
    engine.startWith("S");
    // Creates and enables happen at load (fields were already set), starts wait for the frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    events.clear();
    // A frame of zero length owes no physics step, so the list holds only starts, updates and late
    // updates. Each phase runs for all objects before the next begins: b starts before a updates.
    frame(0.f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
}

// A component added to an inactive object gets no hook at all until the object is first activated;
// create and enable then run inside setActive, without a frame.
TEST_F(LifecycleTest, InactiveObjectCreatesOnFirstActivation) {
    Object& o = engine.world().create("O");
    o.setActive(false);
    Probe& p = o.add<Probe>();
    frame();
    EXPECT_TRUE(events.empty());
    o.setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"p.create", "p.enable"}));
    frame(0.f);
    // Switching off and on again repeats only disable and enable. With the first activation that
    // makes two enables and one disable, while create and start stay at one.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(count("p.create"), 1u);
    EXPECT_EQ(count("p.start"), 1u);
    EXPECT_EQ(count("p.enable"), 2u);
    EXPECT_EQ(count("p.disable"), 1u);
    EXPECT_TRUE(p.isActiveAndEnabled());
}

TEST_F(LifecycleTest, StartWaitsUntilEnabledAndActive) {
    Object& o = engine.world().create("O");
    Probe& p = o.add<Probe>();
    // Disabled before the first frame, so the start is still owed and the two frames below must
    // not run it.
    p.setEnabled(false);
    frame();
    frame();
    EXPECT_EQ(count("p.start"), 0u);
    p.setEnabled(true);
    // The owed start and the first update fall in the same frame, so both counts are 1 after it.
    frame();
    EXPECT_EQ(count("p.start"), 1u);
    EXPECT_EQ(count("p.update"), 1u);
}

TEST_F(LifecycleTest, ParentDeactivationStopsChildUpdates) {
    Object& parent = engine.world().create("P");
    Object& child = engine.world().create("C", &parent);
    child.add<Probe>();
    frame();
    // Only the parent's own flag changes. The child keeps activeSelf true but is inactive in the
    // hierarchy, and that is what decides whether its hooks run.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    events.clear();
    frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(engine.world().findWithTag("Untagged"), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateWaitForNextFrame) {
    struct Spawned : Probe {
        // Set in the constructor so the label is in place before any hook can record it.
        Spawned() { label = "s"; }
    };
    struct Spawner : Component {
        bool done = false;
        void update() override {
            // Spawns once only, so the second frame adds no further object to the counts.
            if (done) return;
            done = true;
            createObject("Spawned")->add<Spawned>();
        }
    };
    engine.world().create("Spawner").add<Spawner>();
    frame();
    // onCreate has run by the end of the spawning frame, but start and update come one frame
    // later.
    EXPECT_EQ(count("s.create"), 1u);
    EXPECT_EQ(count("s.update"), 0u);
    frame();
    EXPECT_EQ(count("s.start"), 1u);
    EXPECT_EQ(count("s.update"), 1u);
}

TEST_F(LifecycleTest, ComponentsWithoutFrameHooksAreNeverVisited) {
    for (int i = 0; i < 10; ++i)
        engine.world().create("q").add<Quiet>();
    engine.world().create("p").add<Probe>();
    frame();
    // Eleven components exist, but only the Probe overrides update, so the ten Quiet ones add
    // nothing to the count.
    EXPECT_EQ(engine.world().updateCount(), 1u);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndNullsReferences) {
    struct Killer : Component {
        ObjectRef victim;
        void update() override {
            // Goes through the reference rather than a kept pointer: in a later frame get returns
            // null and the update does nothing.
            if (Object* v = victim.get()) {
                destroy(v);
                // Tests the reference straight after destroy, in the same update, to show that it
                // still holds.
                events.push_back(victim ? "still-there" : "gone");
            }
        }
    };
    Object& victim = engine.world().create("V");
    Probe& probe = victim.add<Probe>();
    // References to components are cleared along with those to their object, so both kinds are
    // checked.
    Ref<Probe> probeRef(&probe);
    Object& killer = engine.world().create("K");
    killer.add<Killer>().victim = victim.ref();
    ObjectRef victimRef = victim.ref();
    frame();
    EXPECT_EQ(count("still-there"), 1u);  // the destroy waits for the end of the frame
    EXPECT_EQ(count("p.disable"), 1u);
    EXPECT_EQ(count("p.destroy"), 1u);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysTheSubtree) {
    Object& p = engine.world().create("P");
    Object& c = engine.world().create("C", &p);
    c.add<Probe>().label = "c";
    ObjectRef childRef = c.ref();
    // Only the parent is named; the child's onDestroy and its cleared reference show that the
    // destroy goes down the tree.
    destroy(&p);
    frame();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(count("c.destroy"), 1u);
}

TEST_F(LifecycleTest, SlotReuseNeverRevivesOldReferences) {
    Object& a = engine.world().create("A");
    ObjectRef old = a.ref();
    destroy(&a);
    frame();
    Object& b = engine.world().create("B");
    // Makes sure the slot was really used again; otherwise the check of the old handle would prove
    // nothing about reuse.
    EXPECT_EQ(old.id().index, b.id().index);  // same slot...
    EXPECT_FALSE(old);                        // ...but the old handle stays null
}

TEST_F(LifecycleTest, FindQueries) {
    Object& root = engine.world().create("Canvas");
    Object& play = engine.world().create("Play", &root);
    play.setTag("Player");
    Object& hidden = engine.world().create("Hidden", &root);
    hidden.setTag("Player");
    // Hidden carries the same tag as Play but is inactive. findPath still returns it, while
    // getInChildren passes over it unless called with true.
    hidden.setActive(false);
    hidden.add<Quiet>();
    EXPECT_EQ(engine.world().findWithTag("Player"), &play);
    EXPECT_EQ(engine.world().findPath("/Canvas/Play"), &play);
    EXPECT_EQ(engine.world().findPath("/Canvas/Hidden"), &hidden);
    EXPECT_EQ(engine.world().findPath("/Canvas/Nope"), nullptr);
    EXPECT_EQ(play.path(), "/Canvas/Play");
    EXPECT_EQ(root.getInChildren<Quiet>(), nullptr);
    EXPECT_NE(root.getInChildren<Quiet>(true), nullptr);
    Object& grandchild = engine.world().create("G", &play);
    root.add<Probe>();
    // The search climbs past Play, which has no Probe, and ends at Canvas.
    EXPECT_EQ(grandchild.getInParent<Probe>(), root.get<Probe>());
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
    Object& o = engine.world().create("O");
    o.add<Probe>();
    // Zero length starts the probe without adding to the time owed to physics, so the sum below
    // begins at nothing.
    frame(0.f);  // start
    events.clear();
    // 0.1 s of real time at scale 1 owes five 0.02 s steps.
    for (int i = 0; i < 6; ++i)
        frame(1.f / 60.f);
    EXPECT_EQ(count("p.physics"), 5u);
    events.clear();
    Time::setTimeScale(0.000001f);
    // 600 frames are 10 s of real time but only 0.00001 s of scaled time, far below one 0.02 s
    // step. Updates still run in every frame.
    for (int i = 0; i < 600; ++i)
        frame(1.f / 60.f);
    EXPECT_EQ(count("p.physics"), 0u);
    EXPECT_EQ(count("p.update"), 600u);
    Time::setTimeScale(1.f);
    events.clear();
    frame(0.333f);  // a long frame owes 16 steps but runs at most 8
    EXPECT_EQ(count("p.physics"), static_cast<size_t>(Engine::kMaxPhysicsSteps));
}

TEST_F(LifecycleTest, FrameOrderWithinAFrame) {
    struct Ordered : Probe {
        void start() override {
            Probe::start();
            // A delay of zero runs in the same frame, after the updates and before the late
            // updates, and only once: the second frame has no ping.
            invoke("ping", 0.f);
        }
    };
    Object& o = engine.world().create("O");
    o.add<Ordered>();
    events.clear();
    // Physics steps come first in a frame, but only for started components.
    frame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"p.start", "p.update", "p.ping", "p.late"}));
    events.clear();
    frame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"p.physics", "p.update", "p.late"}));
}
