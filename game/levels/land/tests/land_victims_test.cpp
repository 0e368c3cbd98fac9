// The land victims with the real physics and navigation: civilians that wait until the crocodile
// comes near, run their four-waypoint loop and scream while it stays close, animals that turn round
// at anything but the ground, and the activation zone.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/terrain_collider.h"
#include "game/levels/land/agent_script.h"
#include "game/levels/land/animalmov.h"
#include "game/levels/land/enmemyonoff.h"
#include "game/levels/land/hiphop.h"
#include "game/levels/land/land_operations.h"

using namespace engine;

namespace {

// Steps real physics and navigation in frames of one sixtieth of a second over flat ground, so
// contacts arise from overlapping volumes and are not delivered by hand. A test places a victim or
// zone and a trigger tagged "Player", moves that trigger by setting its position, and runs frames
// until the effect can be read. SetUp builds the navigation mesh first, because the civilians'
// agents walk on it.
constexpr float kDt = 1.f / 60.f;

// One state is enough, since the tests read the "run" parameter itself and not an animation state.
std::shared_ptr<const AnimatorController> runController() {
    auto c = std::make_shared<AnimatorController>("Civilian");
    c->addBool("run");
    c->addState("idle", 1.f, true);
    c->finalize("civilian");
    return c;
}

class LandVictimsTest : public ::testing::Test {
  protected:
    // The ground and its mesh are made before a test creates its objects. The mesh is built from a
    // copy of the same heights that the terrain collider uses, so walking and collision agree.
    void SetUp() override {
        resetProcessState();
        game::registerLandOperations();
        engine = std::make_unique<Engine>();
        engine->addSystem(&physics);
        engine->addSystem(&nav);
        ground = std::make_shared<Heightfield>();
        ground->cellSize = 1.f;
        // 61 points at 1 m spacing span 60 m each way, which leaves room around the loop between
        // 20 and 40.
        ground->countX = ground->countZ = 61;
        ground->heights.assign(61 * 61, 0.f);
        NavGeometry g;
        g.terrain = *ground;
        NavMeshSettings s;
        s.tileSize = 64;
        ASSERT_TRUE(nav.buildMesh(g, s));
        Object& terrain = engine->world().create("Terrain");
        terrain.setTag("terrian1");
        terrain.add<TerrainCollider>(ground);
    }
    void TearDown() override { engine.reset(); }

    Object& make(const char* name, Vec3 at) {
        Object& o = engine->world().create(name);
        o.transform().setPosition(at);
        return o;
    }
    // A civilian at `at` with its loop around a 20 m square; agent and route off until woken.
    game::agent_script& civilian(Vec3 at) {
        // Builds a sleeping civilian: the agent and the route are both disabled and have to be
        // switched on by the approach of the crocodile. The small trigger volume is what meets the
        // crocodile's.
        Object& c = make("Civilian", at);
        c.add<Animator>(runController());
        NavAgent& agent = c.add<NavAgent>();
        agent.speed = 1.f;
        agent.setEnabled(false);
        auto& route = c.add<game::agent_script>();
        route.setEnabled(false);
        c.add<game::hiphop>();
        c.add<SphereCollider>(0.4f).isTrigger = true;
        AudioSource& scream = c.add<AudioSource>();
        scream.playOnAwake = false;
        // 88200 silent samples at 44100 a second last 2 s, longer than the test of the scream
        // listens, so the clip can't run out and start over by itself.
        scream.setClip(std::make_shared<AudioClip>("scream", 44100, std::vector<float>(88200, 0.f)));
        route.scream = &scream;
        const Vec3 corners[4] = {{20, 0, 20}, {40, 0, 20}, {40, 0, 40}, {20, 0, 40}};
        // Waypoints are numbered from 0 and markers from 1, but they share the corners: target_0
        // lies with target1 and target_3 with target4. The agent heads for the waypoint, and the
        // marker's trigger reports the arrival.
        ObjectRef* waypoints[] = {&route.target_0, &route.target_1, &route.target_2, &route.target_3};
        ObjectRef* markers[] = {&route.target1, &route.target2, &route.target3, &route.target4};
        for (int i = 0; i < 4; ++i) {
            *waypoints[i] = &make("Waypoint", corners[i]);
            Object& marker = make("Marker", corners[i]);
            marker.add<SphereCollider>(1.f).isTrigger = true;
            *markers[i] = &marker;
        }
        return route;
    }
    // The crocodile's presence: a trigger tagged "Player".
    Object& crocodile(Vec3 at) {
        // With a radius of 6 and the civilian's 0.4, the two volumes meet when their centres are
        // closer than 6.4 m.
        Object& p = make("Player", at);
        p.setTag("Player");
        p.add<SphereCollider>(6.f).isTrigger = true;
        return p;
    }
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            engine->frame(kDt);
    }

    // Physics and navigation are declared before the engine, which is given plain pointers to
    // them. Members are destroyed in reverse order, so both outlive it even without the reset in
    // TearDown.
    PhysicsWorld physics;
    NavMeshSystem nav;
    std::shared_ptr<Heightfield> ground;
    std::unique_ptr<Engine> engine;
};

}  // namespace

// The two are about 56 m apart, far outside the 6.4 m reach. The position is compared exactly,
// since a civilian that was never woken must not drift at all.
TEST_F(LandVictimsTest, ACivilianTheCrocodileNeverApproachesStaysPut) {
    auto& route = civilian({10, 0, 10});
    crocodile({50, 0, 50});
    run(5.f);
    const Vec3 p = route.transform().position();
    EXPECT_EQ(Vec2(p.x, p.z), Vec2(10, 10));
    EXPECT_FALSE(route.enabled());
    EXPECT_FALSE(route.object().get<Animator>()->getBool("run"));
}

// The crocodile starts 4 m away, so the volumes overlap and six frames are enough to wake the
// civilian. It is then moved far off, because the loop is to be followed at walking speed without
// further alarms.
TEST_F(LandVictimsTest, WokenCivilianRunsTheLoopAndComesBackToTheFirstWaypoint) {
    auto& route = civilian({16, 0, 20});
    Object& croc = crocodile({12, 0, 20});
    run(0.1f);
    EXPECT_TRUE(route.enabled());
    EXPECT_TRUE(route.agent.get()->enabled());
    EXPECT_TRUE(route.animator.get()->getBool("run"));
    croc.transform().setPosition({-50, 0, -50});  // gone: 3 s later it walks
    run(3.5f);
    EXPECT_FLOAT_EQ(route.agent.get()->speed, game::agent_script::kWalkSpeed);
    EXPECT_FALSE(route.animator.get()->getBool("run"));
    // The loop: waypoint 0 (marker 1), 1, 2, 3 (marker 4) and back to waypoint 0.
    std::vector<int> seen;
    // Each change of a within 0 to 3 is noted once. Six entries in loop order contain the step
    // from 3 to 0 whichever waypoint comes first, as in 1, 2, 3, 0, 1, 2. The 120 s limit ends the
    // loop if the civilian gets stuck.
    for (int i = 0; i < static_cast<int>(120.f / kDt) && seen.size() < 6; ++i) {
        engine->frame(kDt);
        if (route.a >= 0 && route.a <= 3 && (seen.empty() || seen.back() != route.a)) seen.push_back(route.a);
    }
    ASSERT_GE(seen.size(), 6u);
    bool wrapped = false;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4) << "in loop order";
        wrapped = wrapped || (seen[i - 1] == 3 && seen[i] == 0);
    }
    EXPECT_TRUE(wrapped) << "marker 4 sends it back to waypoint 0";
}

// The crocodile begins about 38 m away, where silence is expected, and is then put 2 m from the
// civilian.
TEST_F(LandVictimsTest, ScreamsOnlyWhileTheCrocodileStaysAndIsNotRestarted) {
    auto& route = civilian({16, 0, 20});
    AudioSource& scream = *route.scream.get();
    Object& croc = crocodile({40, 0, 50});
    run(0.5f);
    EXPECT_FALSE(scream.isPlaying());
    croc.transform().setPosition({14, 0, 20});
    run(0.05f);
    // The wake-up enter alone does not scream; the next step inside does.
    run(0.1f);
    EXPECT_TRUE(scream.isPlaying());
    EXPECT_FLOAT_EQ(route.agent.get()->speed, game::agent_script::kCloseSpeed);
    // The playing position is kept and compared half a second later. A scream restarted at each
    // step inside would stay near its beginning and fall below this value.
    const double at = scream.time();
    run(0.5f);
    EXPECT_GE(scream.time(), at) << "not restarted while it plays";
}

// The cow rests on the ground from the first step, so its contact there has to be told apart from
// the fence. Rotation is frozen in the physics body, which leaves the script as the one thing that
// turns it.
TEST_F(LandVictimsTest, AnimalTurnsRoundAtAFenceButNotOnTheGround) {
    Object& cow = make("Cow", {10, 0.5f, 10});
    cow.setTag("cow");
    Rigidbody& body = cow.add<Rigidbody>();
    body.constraints = Rigidbody::kFreezeRotation;
    cow.add<BoxCollider>(Vec3(0.8f, 1.f, 1.6f));
    auto& walk = cow.add<game::animalmov>();
    walk.Y = &cow;
    Object& fence = make("Fence", {10, 0.5f, 14});
    fence.add<BoxCollider>(Vec3(6.f, 1.f, 0.2f));
    run(1.f);
    EXPECT_NEAR(cow.transform().localEulerAngles().y, 0.f, 1e-3f) << "the ground turns nothing";
    EXPECT_GT(cow.transform().position().z, 10.3f);
    run(7.f);
    // The angle is compared without its sign, because half a turn can be read as 180 or -180. The
    // cow's front is 0.8 ahead of its centre and the fence's near face is at 13.9, so they meet at
    // about z = 13.1; a value below 13 means it has moved away.
    EXPECT_NEAR(std::abs(cow.transform().localEulerAngles().y), 180.f, 1e-2f);
    EXPECT_LT(cow.transform().position().z, 13.f);
    const float z = cow.transform().position().z;
    run(1.f);
    EXPECT_LT(cow.transform().position().z, z) << "walking back";
}

// The enemy starts switched off and the zone has to switch it on, so the script sits on the zone
// and not on the object it controls. One metre from the centre is inside the 3 m zone; at (50, 50)
// the crocodile is some 28 m away and the enemy goes off again.
TEST_F(LandVictimsTest, ActivationZoneHoldsItsObjectOnWhileTheCrocodileIsInside) {
    Object& zone = make("Zone", {30, 0, 30});
    zone.add<SphereCollider>(3.f).isTrigger = true;
    Object& enemy = make("Enemy", {31, 0, 30});
    enemy.setActive(false);
    zone.add<game::enmemyonoff>().a = &enemy;
    Object& croc = crocodile({50, 0, 50});
    croc.get<SphereCollider>()->radius = 0.5f;
    run(0.2f);
    EXPECT_FALSE(enemy.activeSelf());
    croc.transform().setPosition({30, 0, 31});
    run(0.1f);
    EXPECT_TRUE(enemy.activeSelf());
    croc.transform().setPosition({50, 0, 50});
    run(0.1f);
    EXPECT_FALSE(enemy.activeSelf());
}
