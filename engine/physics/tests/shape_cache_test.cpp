// The step keeps the world shapes of colliders whose transforms and fields did not change; these
// tests hold it to seeing every kind of change on the very next step.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/tests/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Recorder;
using Log = std::vector<std::string>;

namespace {

// A static trigger at the origin and a static solid rock two levels down a hierarchy, 5 m away (2.5 m
// from its parent), out of reach.
class ShapeCacheTest : public PhysicsTest {
  public:  // the table of changes below reaches in
    ShapeCacheTest() {
        Object& gate = sphere("Gate", {0, 0, 0}, 0.5f, true);
        gate.add<Recorder>().label = "gate";
        ground = &make("Ground", {0, 0, 0});
        pile = &make("Pile", {2.5f, 0, 0}, ground);
        rock = &sphere("Rock", {5, 0, 0}, 0.2f, false, pile);
        near = &make("Near", {-2.5f, 0, 0});
        step(3);  // warm: the rock's shape is cached away from the gate
        take();
    }
    // The hash step and every-collider query agree with where the rock now is.
    void expectQueriesSeeRock(bool atGate) {
        std::vector<Collider*> hit, oracle;
        physics_.overlapSphere({0, 0, 0}, 0.5f, hit);
        physics_.overlapSphereEveryCollider({0, 0, 0}, 0.5f, oracle);
        EXPECT_EQ(hit, oracle);
        EXPECT_EQ(hit.size(), atGate ? 2u : 1u);
    }
    SphereCollider& rockCollider() { return *rock->get<SphereCollider>(); }

    Object* ground = nullptr;
    Object* pile = nullptr;
    Object* rock = nullptr;
    Object* near = nullptr;
};

struct Change {
    const char* what;
    std::function<void(ShapeCacheTest&)> in;   // brings the rock to the gate
    std::function<void(ShapeCacheTest&)> out;  // takes it away again
    // The query index is rebuilt on pose changes only; a field change alone reaches the queries
    // once something moves, so those rows check the step alone.
    bool poseChange = true;
};

}  // namespace

TEST_F(ShapeCacheTest, StaticColliderChangesAreSeenOnTheNextStep) {
    const Change changes[] = {
        {"own position",
         [](auto& t) {
             t.rock->transform().setPosition({0.5f, 0, 0});
         },
         [](auto& t) {
             t.rock->transform().setPosition({5, 0, 0});
         }},
        {"parent teleported",
         [](auto& t) {
             t.pile->transform().setPosition({-2.5f, 0, 0});
         },
         [](auto& t) {
             t.pile->transform().setPosition({2.5f, 0, 0});
         }},
        {"grandparent moved locally",
         [](auto& t) {
             t.ground->transform().setLocalPosition({-5, 0, 0});
         },
         [](auto& t) {
             t.ground->transform().setLocalPosition({0, 0, 0});
         }},
        {"parent rotated",
         [](auto& t) {
             t.pile->transform().setLocalEulerAngles({0, 180, 0});
         },
         [](auto& t) {
             t.pile->transform().setLocalEulerAngles({0, 0, 0});
         }},
        {"parent mirrored",
         [](auto& t) {
             t.pile->transform().setLocalScale({-1, 1, 1});
         },
         [](auto& t) { t.pile->transform().setLocalScale(Vec3(1.f)); }},
        {"reparented in place", [](auto& t) { t.rock->setParent(t.near, false); },
         [](auto& t) { t.rock->setParent(t.pile, false); }},
        {"centre field",
         [](auto& t) {
             t.rockCollider().center = {-5, 0, 0};
         },
         [](auto& t) {
             t.rockCollider().center = {0, 0, 0};
         },
         false},
        {"radius field", [](auto& t) { t.rockCollider().radius = 5.f; },
         [](auto& t) { t.rockCollider().radius = 0.2f; }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.in(*this);
        step();
        EXPECT_EQ(take(), (Log{"gate.enter:Rock"}));
        if (c.poseChange) expectQueriesSeeRock(true);
        step();  // a step with nothing changed keeps the overlap
        EXPECT_EQ(take(), (Log{"gate.stay:Rock"}));
        c.out(*this);
        step();
        EXPECT_EQ(take(), (Log{"gate.exit:Rock"}));
        if (c.poseChange) expectQueriesSeeRock(false);
        step();
        EXPECT_TRUE(take().empty());
    }
}

TEST_F(ShapeCacheTest, ColliderMovedWhileOutOfTheWorldIsSeenWhereItIs) {
    // Disabled, moved to the gate, enabled: the enter comes at once, from where it is now.
    rockCollider().setEnabled(false);
    pile->transform().setPosition({-2.5f, 0, 0});
    step();
    EXPECT_TRUE(take().empty());
    rockCollider().setEnabled(true);
    step();
    EXPECT_EQ(take(), (Log{"gate.enter:Rock"}));

    // Deactivated, moved away, reactivated: the overlap ended and no stale enter follows.
    rock->setActive(false);
    EXPECT_EQ(take(), (Log{"gate.exit:Rock"}));
    pile->transform().setPosition({2.5f, 0, 0});
    rock->setActive(true);
    step(2);
    EXPECT_TRUE(take().empty());
    expectQueriesSeeRock(false);

    // A collider destroyed and a new one taking its slot: the new one is seen at its own place.
    engine_.world().destroy(rock);
    step();
    take();
    sphere("Pebble", {0.3f, 0, 0}, 0.2f, false);
    step();
    EXPECT_EQ(take(), (Log{"gate.enter:Pebble"}));
}
