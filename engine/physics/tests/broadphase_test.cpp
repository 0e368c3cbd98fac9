// The spatial hash must find exactly the pairs that testing every pair finds.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/tests/physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// A seeded jumble of every shape, bodies and statics, triggers and solids, small and huge,
// some nested under moving parents, on a terrain.
void buildRandomScene(Engine& engine, uint64_t seed, int count) {
    Random::seed(seed);
    auto field = std::make_shared<Heightfield>();
    field->origin = Vec3(-20.f, -2.f, -20.f);
    field->cellSize = 2.f;
    field->countX = field->countZ = 21;
    for (int i = 0; i < 21 * 21; ++i)
        field->heights.push_back(Random::range(0.f, 3.f));
    engine.world().create("Ground").add<TerrainCollider>(field);
    std::vector<Object*> parents;
    for (int i = 0; i < count; ++i) {
        Object* parent = !parents.empty() && Random::value() < 0.2f
                             ? parents[Random::range(0, int(parents.size()))]
                             : nullptr;
        Object& o = engine.world().create("o" + std::to_string(i), parent);
        o.transform().setPosition(
            {Random::range(-20.f, 20.f), Random::range(-1.f, 6.f), Random::range(-20.f, 20.f)});
        o.transform().setEulerAngles(
            {Random::range(0.f, 360.f), Random::range(0.f, 360.f), Random::range(0.f, 360.f)});
        float size = Random::value() < 0.03f ? Random::range(10.f, 30.f) : Random::range(0.2f, 2.f);
        Collider* c = nullptr;
        switch (Random::range(0, 3)) {
            case 0:
                c = &o.add<SphereCollider>(size * 0.5f);
                break;
            case 1:
                c = &o.add<BoxCollider>(Vec3(size, Random::range(0.2f, 2.f), size * 0.5f));
                break;
            default:
                c = &o.add<CapsuleCollider>(size * 0.3f, size * 1.5f,
                                            CapsuleCollider::Axis(Random::range(0, 3)));
                break;
        }
        c->isTrigger = Random::value() < 0.3f;
        c->center = Vec3(Random::range(-0.5f, 0.5f), 0.f, 0.f);
        if (Random::value() < 0.5f && !parent) {
            o.add<Rigidbody>().useGravity = false;
            parents.push_back(&o);
        }
    }
}

}  // namespace

// A few hundred moving colliders go through the hash; a level's few dozen are swept along x.
class PhysicsBroadphaseTest : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PhysicsBroadphaseTest, FindsThePairsTestingEveryPairFinds) {
    const int count = GetParam();
    buildRandomScene(engine_, 20261223, count);
    std::vector<ColliderPair> hashed, brute;
    for (float cell : {0.f, 0.5f, 3.f, 40.f}) {
        SCOPED_TRACE(cell);
        physics_.setCellSize(cell);
        physics_.findOverlaps(hashed);
        physics_.findOverlaps(brute, true);
        // The scene is dense enough to mean something.
        EXPECT_GT(brute.size(), static_cast<size_t>(count / 6));
        EXPECT_EQ(hashed, brute);
        // No pair twice.
        EXPECT_EQ(std::adjacent_find(hashed.begin(), hashed.end()), hashed.end());
    }
}
INSTANTIATE_TEST_SUITE_P(Colliders, PhysicsBroadphaseTest, ::testing::Values(600, 120));
