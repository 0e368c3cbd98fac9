// Trigger and collision events: who hears them, in which order, and how overlaps end when a side
// is disabled, deactivated or destroyed.
#include <gtest/gtest.h>

#include "engine/physics/tests/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Recorder;
using Log = std::vector<std::string>;

namespace {

// A predator: a body on the root, its jaws a trigger on a child rig.
struct Predator {
    Object* root;
    Object* rig;
    Collider* jaws;
};

class EventsTest : public PhysicsTest {
  protected:
    Predator predator(Vec3 at) {
        Object& root = make("Croc", at);
        Rigidbody& body = root.add<Rigidbody>();
        body.useGravity = false;
        root.add<Recorder>().label = "croc";
        Object& rig = make("Rig", at, &root);
        auto& jaws = rig.add<SphereCollider>(0.5f);
        jaws.isTrigger = true;
        rig.add<Recorder>().label = "rig";
        return {&root, &rig, &jaws};
    }
    Object& prey(Vec3 at) {
        Object& o = sphere("Fish", at, 0.5f, false);
        o.add<Recorder>().label = "fish";
        return o;
    }
};

}  // namespace

TEST_F(EventsTest, ChildTriggerIsHeardBeforeTheBodyOwner) {
    Predator p = predator({0, 0, 0});
    prey({0.6f, 0, 0});
    step();
    // The jaws' own object first, then the object that owns the body; then the other side.
    EXPECT_EQ(take(), (Log{"rig.enter:Fish", "croc.enter:Fish", "fish.enter:Rig"}));
    step();
    EXPECT_EQ(take(), (Log{"rig.stay:Fish", "croc.stay:Fish", "fish.stay:Rig"}));
    p.root->transform().setPosition({5, 0, 0});
    step();
    EXPECT_EQ(take(), (Log{"rig.exit:Fish", "croc.exit:Fish", "fish.exit:Rig"}));
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(EventsTest, CollidersOfOneBodyIgnoreEachOther) {
    Predator p = predator({0, 0, 0});
    p.root->add<CapsuleCollider>(0.5f, 2.f);  // the body's own solid hull, overlapping the jaws
    step(3);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(physics_.pairCount(), 0u);
}

// How an overlap ends: each way fires one exit, at once, to the sides still alive, and no enter
// follows while the collider is gone.
TEST_F(EventsTest, OverlapEndsWithOneExitWhicheverWayASideLeaves) {
    struct Case {
        const char* name;
        void (*leave)(Engine&, Object& fish);
        Log atOnce;  // delivered from inside the call
        Log next;    // delivered by the next step
    };
    const Case cases[] = {
        {"disable collider",
         [](Engine&, Object& f) { f.get<SphereCollider>()->setEnabled(false); },
         {"rig.exit:Fish", "croc.exit:Fish", "fish.exit:Rig"},
         {}},
        {"deactivate object",
         [](Engine&, Object& f) { f.setActive(false); },
         {"rig.exit:Fish", "croc.exit:Fish"},
         {}},
        {"destroy collider",
         [](Engine& e, Object& f) { e.destroy(f.get<SphereCollider>()); },
         {},
         {"rig.exit:Fish", "croc.exit:Fish", "fish.exit:Rig"}},
        {"destroy object",
         [](Engine& e, Object& f) { e.destroy(&f); },
         {},
         {"rig.exit:Fish", "croc.exit:Fish", "fish.exit:Rig"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Predator p = predator({0, 0, 0});
        Object& fish = prey({0.6f, 0, 0});
        ObjectRef fishRef(&fish);
        step(2);
        take();
        c.leave(engine_, fish);
        EXPECT_EQ(take(), c.atOnce);
        // Asked for between frames, a destroy is seen by the next step first: the collider takes
        // part in no step once its destroy is asked for, so its overlaps end there.
        step();
        EXPECT_EQ(take(), c.next);
        step(2);
        EXPECT_TRUE(take().empty());
        engine_.destroy(p.root);
        if (Object* f = fishRef.get()) engine_.destroy(f);
        step();
        take();
    }
}

TEST_F(EventsTest, ReEnabledColliderEntersAgain) {
    predator({0, 0, 0});
    Object& fish = prey({0.6f, 0, 0});
    step();
    take();
    fish.get<SphereCollider>()->setEnabled(false);
    take();
    fish.get<SphereCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(take(), (Log{"rig.enter:Fish", "croc.enter:Fish", "fish.enter:Rig"}));
}

namespace {
// Eats whatever it touches: destroys the other collider at once, the way the crocodile does.
struct Eater : Component {
    int eaten = 0;
    void onTriggerEnter(Collider& other) override {
        ++eaten;
        engine::destroy(&other);
    }
};
// Hides whatever touches it, in the middle of event delivery.
struct Hider : Component {
    void onTriggerEnter(Collider& other) override { other.object().setActive(false); }
};
}  // namespace

TEST_F(EventsTest, DestroyedColliderGetsNoFurtherEnter) {
    // Two triggers of one eater reach the same fish in the same step: it is eaten once.
    Object& eater = make("Eater", {0, 0, 0});
    eater.add<Rigidbody>().useGravity = false;
    auto& eats = eater.add<Eater>();
    eater.add<SphereCollider>(0.5f).isTrigger = true;
    Object& second = make("Mouth2", {0.1f, 0, 0}, &eater);
    second.add<SphereCollider>(0.5f).isTrigger = true;
    Object& fish = prey({0.6f, 0, 0});
    step();
    EXPECT_EQ(eats.eaten, 1);
    // Once eaten, the fish hears no enter, and so no exit either.
    step(3);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(eats.eaten, 1);
    EXPECT_FALSE(ObjectRef(&fish).get()->get<SphereCollider>());
    EXPECT_EQ(physics_.pairCount(), 0u);
}

TEST_F(EventsTest, HandlerDeactivatingTheOtherSideIsSafe) {
    Object& guard = make("Guard", {0, 0, 0});
    guard.add<Rigidbody>().useGravity = false;
    guard.add<Hider>();
    guard.add<Recorder>().label = "guard";
    guard.add<SphereCollider>(1.f).isTrigger = true;
    Object& a = prey({0.5f, 0, 0});
    a.setName("A");
    Object& b = prey({-0.5f, 0, 0});
    b.setName("B");
    step();
    // Each intruder is hidden by the first handler: the recorder after it hears its exit, never a
    // lone enter, and the hidden objects hear nothing more.
    Log log = take();
    for (const std::string& e : log)
        EXPECT_EQ(e.rfind("guard.enter", 0), std::string::npos) << e;
    step(2);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(EventsTest, DisabledComponentsHearNothing) {
    Predator p = predator({0, 0, 0});
    p.root->get<Recorder>()->setEnabled(false);
    prey({0.6f, 0, 0});
    step();
    EXPECT_EQ(take(), (Log{"rig.enter:Fish", "fish.enter:Rig"}));
}

TEST_F(EventsTest, StaticTriggerSeesStaticCollider) {
    // A marker trigger and a post, neither with a body: trigger pairs need no body.
    Object& marker = sphere("Marker", {0, 0, 0}, 1.f, true);
    marker.add<Recorder>().label = "marker";
    sphere("Post", {0.5f, 0, 0}, 0.2f, false);
    // Two solid statics never pair.
    sphere("Rock", {0.6f, 0, 0}, 0.2f, false);
    step();
    EXPECT_EQ(take(), (Log{"marker.enter:Post", "marker.enter:Rock"}));
}

// Scenery that has stood still long enough is taken as resting, and its pairs are kept from then
// on: a change of the layers' rules or of a trigger flag is still heard at the next step.
TEST_F(EventsTest, RestingSceneryHearsChangedLayersAndTriggerFlags) {
    Object& marker = sphere("Marker", {0, 0, 0}, 1.f, true);
    marker.add<Recorder>().label = "marker";
    marker.setLayer(5);
    Object& post = sphere("Post", {0.5f, 0, 0}, 0.2f, false);
    post.setLayer(6);
    step();
    EXPECT_EQ(take(), (Log{"marker.enter:Post"}));
    step(40);  // well past the steps a collider needs to count as resting
    EXPECT_EQ(take(), Log(40, "marker.stay:Post"));
    physics_.setLayerCollision(5, 6, false);
    step();
    EXPECT_EQ(take(), (Log{"marker.exit:Post"}));
    physics_.setLayerCollision(5, 6, true);
    step();
    EXPECT_EQ(take(), (Log{"marker.enter:Post"}));
    step(40);
    take();
    marker.get<SphereCollider>()->isTrigger = false;  // two solids without a body never pair
    step();
    EXPECT_EQ(take(), (Log{"marker.exit:Post"}));
    marker.get<SphereCollider>()->isTrigger = true;
    step();
    EXPECT_EQ(take(), (Log{"marker.enter:Post"}));
}

TEST_F(EventsTest, LayersSetApartNeverMeet) {
    Predator p = predator({0, 0, 0});
    p.rig->setLayer(3);
    Object& fish = prey({0.6f, 0, 0});
    fish.setLayer(4);
    physics_.setLayerCollision(3, 4, false);
    step();
    EXPECT_TRUE(take().empty());
    physics_.setLayerCollision(3, 4, true);
    step();
    EXPECT_EQ(take().size(), 3u);
}

TEST_F(EventsTest, SceneLoadDropsOverlapsSilently) {
    engine_.scenes().add("A", [this] {
        predator({0, 0, 0});
        prey({0.6f, 0, 0});
    });
    engine_.scenes().add("B", [] {});
    engine_.startWith("A");
    step();
    EXPECT_EQ(take().size(), 3u);
    Scenes::load("B");
    step();
    Log log = take();
    for (const std::string& e : log)
        EXPECT_EQ(e.find(".exit"), std::string::npos) << e;
    EXPECT_EQ(physics_.pairCount(), 0u);
    EXPECT_EQ(physics_.colliderCount(), 0u);
}
