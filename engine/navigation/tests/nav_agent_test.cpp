// Agents walking the mesh: waypoint loops, removal at any moment, settings changed on the fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/navigation/tests/nav_test_geometry.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

bool insideBlock(Vec3 p) {
    return std::abs(p.x - 20.f) < 2.f && std::abs(p.z - 20.f) < 2.f;
}

class NavAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine = std::make_unique<Engine>();
        engine->addSystem(&nav);
        NavMeshSettings s;
        s.tileSize = 32;
        ASSERT_TRUE(nav.buildMesh(test::hillWithBlock(), s));
    }
    void TearDown() override { engine.reset(); }

    NavAgent& spawn(Vec3 at, const char* name = "walker") {
        Object& o = engine->world().create(name);
        o.transform().setPosition(at);
        return o.add<NavAgent>();
    }
    // Runs frames until `done` holds or `seconds` pass; true when it held.
    template <class Done>
    bool runUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            engine->frame(kDt);
            if (done()) return true;
        }
        return false;
    }

    NavMeshSystem nav;  // declared first: outlives the engine
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(NavAgentTest, WalksALoopOfFourWaypointsAroundTheBlock) {
    // The corners of a square around the block: every leg has the block in the way of a straight
    // diagonal, and the loop is walked twice.
    const Vec3 waypoints[4] = {Vec3(12, 0, 12), Vec3(28, 0, 28), Vec3(12, 0, 28), Vec3(28, 0, 12)};
    NavAgent& agent = spawn(Vec3(5.f, 2.f, 5.f));
    agent.speed = 3.f;
    Ref<NavAgent> ref(&agent);
    int next = 0, reached = 0;
    bool crossedBlock = false;
    bool done = runUntil(
        [&] {
            NavAgent* a = ref.get();
            Vec3 p = a->transform().position();
            crossedBlock |= insideBlock(p);
            Vec3 d = p - waypoints[next];
            if (d.x * d.x + d.z * d.z < 0.5f * 0.5f) {
                ++reached;
                next = (next + 1) % 4;
            }
            a->setDestination(waypoints[next]);  // re-aimed every frame, as the game does
            return reached == 8;
        },
        120.f);
    EXPECT_TRUE(done) << "reached " << reached << " waypoints";
    EXPECT_FALSE(crossedBlock);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgentTest, ArrivesFacesItsWayAndReportsThePath) {
    NavAgent& agent = spawn(Vec3(5.f, 0.f, 5.f));
    agent.baseOffset = 0.25f;
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    agent.setDestination(Vec3(5.f, 0.f, 15.f));
    EXPECT_TRUE(agent.pathPending());
    engine->frame(kDt);
    engine->frame(kDt);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_NEAR(agent.remainingDistance(), 10.f, 0.5f);

    runUntil([&] { return agent.transform().position().z > 10.f; }, 10.f);
    // Heading along +Z, standing base offset above the mesh.
    EXPECT_GT(glm::dot(agent.transform().forward(), vec3::forward), 0.95f);
    float meshY = 0.f;
    ASSERT_TRUE(nav.mesh()->heightAt(agent.transform().position(), meshY));
    EXPECT_NEAR(agent.transform().position().y, meshY + 0.25f, 0.05f);

    EXPECT_TRUE(runUntil(
        [&] { return agent.remainingDistance() < 0.05f && glm::length(agent.velocity()) < 0.05f; }, 10.f));
    EXPECT_TRUE(agent.hasPath());
    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavAgentTest, AgentsMeetingHeadOnStepAsideAndBothArrive) {
    // Far apart at first (each walks alone), then towards each other on nearly one line (0.4 m
    // apart, less than their width) or on exactly one: they must swerve round one another rather
    // than meet, push through or hold each other up, and both still reach their ends. Each pair
    // walks its own line, far from the other pair's.
    struct Case {
        float x, offset;
    };
    for (const Case c : {Case{10.f, 0.4f}, Case{25.f, 0.f}}) {
        SCOPED_TRACE(c.offset);
        NavAgent& a = spawn(Vec3(c.x, 0.f, 5.f), "a");
        NavAgent& b = spawn(Vec3(c.x + c.offset, 0.f, 35.f), "b");
        a.speed = b.speed = 3.f;
        const Vec3 endA(c.x, 0.f, 35.f), endB(c.x + c.offset, 0.f, 5.f);
        a.setDestination(endA);
        b.setDestination(endB);
        float closest = 1e9f;
        auto flat = [](Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); };
        bool arrived = runUntil(
            [&] {
                closest = std::min(closest, flat(a.transform().position() - b.transform().position()));
                return flat(a.transform().position() - endA) < 0.3f &&
                       flat(b.transform().position() - endB) < 0.3f;
            },
            30.f);
        Vec3 pa = a.transform().position(), pb = b.transform().position();
        EXPECT_TRUE(arrived) << "a at " << pa.x << "," << pa.z << ", b at " << pb.x << "," << pb.z;
        EXPECT_GT(closest, 0.9f * (a.radius + b.radius));
    }
}

TEST_F(NavAgentTest, TwoAgentsSentToOnePointDoNotEndOnTopOfEachOther) {
    NavAgent& a = spawn(Vec3(5.f, 0.f, 5.f), "a");
    NavAgent& b = spawn(Vec3(5.f, 0.f, 35.f), "b");
    for (NavAgent* n : {&a, &b})
        n->setDestination(Vec3(10.f, 0.f, 20.f));
    runUntil([] { return false; }, 15.f);
    Vec3 pa = a.transform().position(), pb = b.transform().position();
    EXPECT_GT(glm::distance(Vec2(pa.x, pa.z), Vec2(pb.x, pb.z)), 0.8f);  // radius 0.5 each, nearly apart
    for (Vec3 p : {pa, pb})
        EXPECT_LT(glm::distance(Vec2(p.x, p.z), Vec2(10.f, 20.f)), 2.f);
}

TEST_F(NavAgentTest, SpeedZeroAndStoppingDistanceHaltTheAgent) {
    NavAgent& a = spawn(Vec3(5.f, 0.f, 5.f), "a");
    NavAgent& b = spawn(Vec3(35.f, 0.f, 5.f), "b");
    a.setDestination(Vec3(5.f, 0.f, 35.f));
    b.setDestination(Vec3(35.f, 0.f, 25.f));
    b.stoppingDistance = 4.f;
    runUntil([] { return false; }, 1.f);
    a.speed = 0.f;
    runUntil([] { return false; }, 1.f);  // brakes
    Vec3 held = a.transform().position();
    runUntil([] { return false; }, 2.f);
    EXPECT_LT(glm::length(a.transform().position() - held), 0.01f);
    EXPECT_TRUE(a.hasPath());

    runUntil([] { return false; }, 10.f);
    float left = glm::length(Vec3(35.f, 0.f, 25.f) - b.transform().position());
    EXPECT_GT(left, 3.f);
    EXPECT_LT(left, 4.5f);
    EXPECT_LT(glm::length(b.velocity()), 0.05f);
}

TEST_F(NavAgentTest, RemovedMidPathBreaksNothing) {
    // One agent loses its component, one its whole object, one is disabled and enabled again; a
    // fourth keeps walking through all of it.
    NavAgent& byComponent = spawn(Vec3(5.f, 0.f, 5.f), "c");
    NavAgent& byObject = spawn(Vec3(7.f, 0.f, 5.f), "o");
    NavAgent& toggled = spawn(Vec3(9.f, 0.f, 5.f), "t");
    NavAgent& witness = spawn(Vec3(11.f, 0.f, 5.f), "w");
    for (NavAgent* a : {&byComponent, &byObject, &toggled, &witness})
        a->setDestination(Vec3(30.f, 0.f, 35.f));
    Ref<NavAgent> component(&byComponent), toggledRef(&toggled), witnessRef(&witness);
    ObjectRef object(&byObject.object());
    runUntil([] { return false; }, 1.f);
    ASSERT_EQ(nav.agentCount(), 4u);

    destroy(&byComponent);
    destroy(&byObject.object());
    toggled.setEnabled(false);
    Vec3 toggledAt = toggled.transform().position();
    runUntil([] { return false; }, 0.5f);
    EXPECT_FALSE(component);
    EXPECT_FALSE(object);
    EXPECT_EQ(nav.agentCount(), 1u);
    EXPECT_EQ(toggledRef.get()->transform().position(), toggledAt);
    EXPECT_FALSE(toggledRef.get()->isOnNavMesh());

    toggledRef.get()->setEnabled(true);
    // A delayed destroy in the middle of a physics step's frame, and a mesh swap under everyone.
    destroy(&witnessRef.get()->object(), 3.f);
    NavMeshSettings s;
    nav.buildMesh(test::hillWithBlock(), s);
    EXPECT_TRUE(runUntil([&] { return !witnessRef && toggledRef.get()->remainingDistance() < 0.5f; }, 30.f));
    EXPECT_EQ(nav.agentCount(), 1u);
    toggledRef.get()->resetPath();
    nav.setMesh(nullptr);
    runUntil([] { return false; }, 0.2f);
    destroy(&toggledRef.get()->object());
    engine->frame(kDt);
    EXPECT_EQ(nav.agentCount(), 0u);
}

// A scene sizes the crowd when it loads; past that size an agent is refused (said once in the log)
// and waits, and the crowd is never rebuilt under the agents already walking.
TEST_F(NavAgentTest, AgentsWaitForAMeshAndForAPlaceInTheCrowd) {
    nav.setMesh(nullptr);
    NavAgent& early = spawn(Vec3(6.f, 0.f, 6.f));
    early.setDestination(Vec3(6.f, 0.f, 12.f));
    engine->frame(kDt);
    EXPECT_FALSE(early.isOnNavMesh());
    nav.reserveAgents(141);  // more than the default 128
    NavMeshSettings s;
    ASSERT_TRUE(nav.buildMesh(test::hillWithBlock(), s));
    EXPECT_EQ(nav.crowdCapacity(), 141);
    std::vector<Ref<NavAgent>> crowd;
    for (int i = 0; i < 140; ++i)
        crowd.emplace_back(&spawn(Vec3(2.f + (i % 12) * 3.f, 0.f, 30.f + (i / 12) * 0.8f)));
    EXPECT_TRUE(runUntil([&] { return early.transform().position().z > 9.f; }, 10.f));
    for (auto& r : crowd)
        EXPECT_TRUE(r.get()->isOnNavMesh());
    EXPECT_EQ(nav.agentCount(), 141u);

    // One too many: refused, while the early walker goes on to its goal undisturbed.
    Log::clear();
    NavAgent& late = spawn(Vec3(10.f, 0.f, 6.f), "Late");
    Ref<NavAgent> lateRef(&late);
    engine->frame(kDt);
    engine->frame(kDt);
    EXPECT_FALSE(late.isOnNavMesh());
    EXPECT_EQ(nav.crowdCapacity(), 141);
    EXPECT_TRUE(Log::contains("navmesh: the crowd is full with 141 agents; /Late"));
    EXPECT_EQ(
        std::count_if(Log::history().begin(), Log::history().end(),
                      [](const std::string& l) { return l.find("crowd is full") != std::string::npos; }),
        1);  // said once, not every step
    EXPECT_TRUE(runUntil([&] { return early.remainingDistance() < 0.5f; }, 10.f));
    // A place frees: the waiting agent takes it.
    destroy(&crowd[0].get()->object());
    EXPECT_TRUE(runUntil([&] { return lateRef.get()->isOnNavMesh(); }, 1.f));
    EXPECT_EQ(nav.agentCount(), 141u);
}

TEST(NavAgentDeterminism, SameInputSameWalk) {
    // Two identical runs, each with its own engine and service: every agent ends bit-for-bit alike.
    auto walk = [] {
        resetProcessState();
        NavMeshSystem nav;
        std::vector<Vec3> out;
        {
            Engine engine;
            engine.addSystem(&nav);
            NavMeshSettings s;
            s.tileSize = 32;
            nav.buildMesh(test::hillWithBlock(), s);
            std::vector<NavAgent*> agents;  // this scope only: nothing is destroyed while it runs
            for (int i = 0; i < 6; ++i) {
                Object& o = engine.world().create("w");
                o.transform().setPosition(Vec3(6.f + i * 2.f, 0.f, 6.f));
                agents.push_back(&o.add<NavAgent>());
                agents.back()->setDestination(Vec3(34.f - i * 2.f, 0.f, 34.f));
            }
            for (int f = 0; f < 300; ++f)
                engine.frame(kDt);
            for (NavAgent* a : agents)
                out.push_back(a->transform().position());
        }
        return out;
    };
    std::vector<Vec3> first = walk(), second = walk();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << "agent " << i;
        EXPECT_GT(first[i].z, 10.f) << "agent " << i << " did not walk";
    }
}

// An agent below a parent (a creature under its level's root) is placed in the world however the
// parent stands, and is still placed right after the parent moves or it changes parent.
TEST_F(NavAgentTest, AgentUnderAMovingParentWalksInTheWorld) {
    Object& group = engine->world().create("Group");
    group.transform().setPosition({3.f, 1.f, -2.f});
    group.transform().setEulerAngles({0.f, 90.f, 0.f});
    NavAgent& agent = spawn(Vec3(5.f, 0.f, 5.f));
    agent.object().setParent(&group, true);
    agent.setDestination(Vec3(5.f, 0.f, 15.f));
    auto near = [&](float z) { return std::abs(agent.transform().position().z - z) < 0.3f; };
    EXPECT_TRUE(runUntil([&] { return agent.transform().position().z > 9.f; }, 10.f));
    EXPECT_NEAR(agent.transform().position().x, 5.f, 0.3f);
    EXPECT_GT(glm::dot(agent.transform().forward(), vec3::forward), 0.95f) << "faces its way in the world";

    // The group moves away: the agent is put back where the crowd has it, on its way.
    group.transform().setPosition({-40.f, 7.f, 30.f});
    group.transform().setEulerAngles({0.f, -35.f, 0.f});
    for (int i = 0; i < 3; ++i)  // a physics step or two
        engine->frame(kDt);
    EXPECT_NEAR(agent.transform().position().x, 5.f, 0.3f);
    EXPECT_GT(agent.transform().position().z, 9.f);
    // Turned with the group, it turns back to its way at its turning rate.
    EXPECT_TRUE(runUntil([&] { return glm::dot(agent.transform().forward(), vec3::forward) > 0.95f; }, 2.f));

    agent.object().setParent(nullptr, true);
    EXPECT_TRUE(runUntil([&] { return near(15.f); }, 10.f));
    EXPECT_NEAR(agent.transform().position().x, 5.f, 0.3f);
}
