// The step keeps the world shapes of colliders whose transforms and fields did not change; these
// tests hold it to seeing every kind of change on the very next step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // Each change is made once right after the last one and once after the scene was left alone
    // long enough for the gate and the rock to be kept as resting scenery by the broadphase.
    for (int quiet : {1, 40}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.what) + (quiet > 1 ? ", after a rest" : ""));
            step(quiet);
            EXPECT_TRUE(take().empty());
            c.in(*this);
            step();
            EXPECT_EQ(take(), (Log{"gate.enter:Rock"}));
            if (c.poseChange) expectQueriesSeeRock(true);
            step(quiet);  // steps with nothing changed keep the overlap, resting or not
            EXPECT_EQ(take(), Log(static_cast<size_t>(quiet), "gate.stay:Rock"));
            c.out(*this);
            step();
            EXPECT_EQ(take(), (Log{"gate.exit:Rock"}));
            if (c.poseChange) expectQueriesSeeRock(false);
            step();
            EXPECT_TRUE(take().empty());
        }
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

// A terrain's bounds come from its grid's height range, kept per grid: rays and overlaps must
// still meet the ground where it is after the object moves, the centre field changes or the
// collider is given another grid (and agree with the queries that build every shape afresh).
TEST_F(PhysicsTest, TerrainIsMetWhereItIsAfterEveryKindOfChange) {
    auto grid = [](float height) {
        auto field = std::make_shared<Heightfield>();
        field->origin = Vec3(-10.f, 0.f, -10.f);
        field->cellSize = 1.f;
        field->countX = field->countZ = 21;
        field->heights.assign(21 * 21, height);
        return field;
    };
    Object& ground = make("Ground", {0, 0, 0});
    auto& terrain = ground.add<TerrainCollider>(grid(0.f));
    struct Change {
        const char* what;
        std::function<void()> apply;
        float surface;  // the ground's height after it (NaN: no ground)
    };
    const Change changes[] = {
        {"nothing", [] {}, 0.f},
        {"object raised",
         [&] {
             ground.transform().setPosition({0, 3, 0});
         },
         3.f},
        {"centre field raised",
         [&] {
             terrain.center = {0, 2, 0};
         },
         5.f},
        {"a taller grid", [&] { terrain.heightfield = grid(4.f); }, 9.f},
        {"a lower grid", [&] { terrain.heightfield = grid(-6.f); }, -1.f},
        {"a broken grid",
         [&] {
             auto broken = grid(1.f);
             broken->heights.pop_back();
             terrain.heightfield = broken;
         },
         std::nanf("")},
        {"a good grid again", [&] { terrain.heightfield = grid(1.f); }, 6.f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        for (int steps = 0; steps < 2; ++steps) {  // before and after a step has cached it
            RaycastHit hit, oracle;
            const bool found = physics_.raycast({2, 20, 2}, {0, -1, 0}, 100.f, hit);
            ASSERT_EQ(found, physics_.raycastEveryCollider({2, 20, 2}, {0, -1, 0}, 100.f, oracle));
            ASSERT_EQ(found, !std::isnan(c.surface));
            std::vector<Collider*> touching, every;
            const Vec3 ball{2.f, std::isnan(c.surface) ? 0.f : c.surface + 0.4f, 2.f};
            physics_.overlapSphere(ball, 0.5f, touching);
            physics_.overlapSphereEveryCollider(ball, 0.5f, every);
            EXPECT_EQ(touching, every);
            float h = 0.f;
            EXPECT_EQ(physics_.terrainHeight(2.f, 2.f, h), found);
            if (found) {
                EXPECT_NEAR(hit.point.y, c.surface, 1e-3f);
                EXPECT_EQ(hit.distance, oracle.distance);
                EXPECT_EQ(touching.size(), 1u);
                EXPECT_FLOAT_EQ(h, c.surface);
            }
            step();
        }
    }
}
