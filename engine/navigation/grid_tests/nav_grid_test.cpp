// The grid navigator of the browser build, run on the desktop: paths around obstacles, goals that
// cannot be reached, points snapped onto the walkable area, heights on a slope, and agents that
// arrive, stop and keep apart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_grid.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/navigation/tests/nav_test_geometry.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

// Flat ground `size` metres a side at height `y`, tilted by `rise` metres per metre along X.
NavGeometry flat(float size, float y = 0.f, float rise = 0.f) {
    NavGeometry g;
    Heightfield& hf = g.terrain;
    hf.cellSize = 1.f;
    hf.countX = hf.countZ = static_cast<int>(size) + 1;
    hf.heights.resize(static_cast<size_t>(hf.countX * hf.countZ));
    for (int z = 0; z < hf.countZ; ++z)
        for (int x = 0; x < hf.countX; ++x)
            hf.heights[static_cast<size_t>(z * hf.countX + x)] = y + rise * static_cast<float>(x);
    return g;
}

// The distance from `p` to the segment a-b, on the ground plane.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = glm::dot(ab, ab) > 0.f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

std::unique_ptr<NavMesh> build(const NavGeometry& g, NavMeshSettings s = {}) {
    auto mesh = NavMesh::build(g, s);
    EXPECT_NE(mesh, nullptr);
    return mesh;
}

}  // namespace

TEST(NavGrid, BuildsAndLogsWhichNavigatorBuiltIt) {
    Log::clear();
    auto mesh = build(test::hillWithBlock());
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(NavMesh::canBuild());
    EXPECT_TRUE(Log::contains("navmesh: grid navigator built"));
    EXPECT_GT(mesh->polygonCount(), 0);
}

TEST(NavGrid, PathsGoAroundObstaclesAndNeverThroughThem) {
    // A 4 x 4 m box in the middle, a trunk and a wall of blocking triangles: each path between two
    // sides keeps the agent radius clear of what stands in its way.
    NavGeometry g = flat(40.f);
    g.boxes.push_back({Vec3(20.f, 1.f, 20.f), Vec3(2.f), Quat(1.f, 0.f, 0.f, 0.f), false});
    g.cylinders.push_back({Vec3(10.f, 0.f, 30.f), 1.5f, 3.f});
    for (Vec3 v :
         {Vec3(30, 0, 2), Vec3(30, 0, 15), Vec3(30, 3, 15), Vec3(30, 0, 2), Vec3(30, 3, 15), Vec3(30, 3, 2)})
        g.blockingTriangles.push_back(v);
    auto mesh = build(g);
    ASSERT_NE(mesh, nullptr);
    struct Case {
        Vec3 from, to;
        Vec2 centre;
        float keepOut;  // how far the path stays from `centre` (on the ground plane)
        bool wallX30;   // the wall at x = 30 between z 2 and 15 is in the way
    };
    const Case cases[] = {
        {Vec3(12, 0, 20), Vec3(28, 0, 20), Vec2(20, 20), 2.f, false},
        {Vec3(20, 0, 10), Vec3(20, 0, 30), Vec2(20, 20), 2.f, false},
        {Vec3(4, 0, 30), Vec3(16, 0, 30), Vec2(10, 30), 1.5f + 0.4f, false},
        {Vec3(25, 0, 8), Vec3(36, 0, 8), Vec2(-100, -100), 0.f, true},
    };
    std::vector<Vec3> corners;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from.x << "," << c.from.z << " to " << c.to.x << "," << c.to.z);
        ASSERT_EQ(mesh->findPath(c.from, c.to, corners), NavPathStatus::Complete);
        ASSERT_GE(corners.size(), 3u);  // it turns at least once
        EXPECT_NEAR(corners.front().x, c.from.x, 0.3f);
        EXPECT_NEAR(corners.back().x, c.to.x, 0.3f);
        EXPECT_NEAR(corners.back().z, c.to.z, 0.3f);
        for (size_t i = 1; i < corners.size(); ++i) {
            Vec2 a(corners[i - 1].x, corners[i - 1].z), b(corners[i].x, corners[i].z);
            if (c.keepOut > 0.f) {
                // Box: the segment stays outside its footprint (with the agent's radius, nearly).
                for (int k = 0; k <= 50; ++k) {
                    Vec2 p = a + (b - a) * (k / 50.f);
                    if (c.centre == Vec2(20, 20)) {
                        EXPECT_FALSE(std::abs(p.x - 20.f) < 2.2f && std::abs(p.y - 20.f) < 2.2f)
                            << p.x << "," << p.y;
                    }
                }
                if (c.centre != Vec2(20, 20)) {
                    EXPECT_GT(segmentDistance(c.centre, a, b), c.keepOut);
                }
            }
            if (c.wallX30 && (a.x - 30.f) * (b.x - 30.f) < 0.f) {
                float z = a.y + (b.y - a.y) * (30.f - a.x) / (b.x - a.x);
                EXPECT_FALSE(z > 1.5f && z < 15.5f) << "crosses the wall at z " << z;
            }
        }
        float len = mesh->pathLength(c.from, c.to);
        EXPECT_GT(len, glm::length(c.to - c.from));
    }
}

TEST(NavGrid, UnreachableGoalsArePartialAndGoalsOffTheGridFail) {
    // Two plateaus with a 3 m cliff between them (far above the climb): a goal on the other one is
    // partial, ending on this side next to it; a goal far off the ground fails.
    NavGeometry g = flat(40.f);
    for (int z = 0; z < g.terrain.countZ; ++z)
        for (int x = 21; x < g.terrain.countX; ++x)
            g.terrain.heights[static_cast<size_t>(z * g.terrain.countX + x)] = 3.f;
    NavMeshSettings s;
    s.agentMaxSlope = 30.f;
    auto mesh = build(g, s);
    ASSERT_NE(mesh, nullptr);
    std::vector<Vec3> corners;
    EXPECT_EQ(mesh->findPath(Vec3(5, 0, 20), Vec3(35, 3, 20), corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().x, 20.5f);
    EXPECT_GT(corners.back().x, 17.f);
    EXPECT_NEAR(corners.back().z, 20.f, 0.6f);
    EXPECT_EQ(mesh->findPath(Vec3(5, 0, 20), Vec3(5, 0, 90), corners), NavPathStatus::Failed);
    EXPECT_TRUE(corners.empty());
    EXPECT_LT(mesh->pathLength(Vec3(5, 0, 20), Vec3(5, 0, 90)), 0.f);
}

TEST(NavGrid, NearestPointAndHeightFollowTheWalkableGround) {
    NavGeometry g = flat(40.f, 1.f, 0.25f);  // 14 degrees, rising along X
    g.cylinders.push_back({Vec3(20.f, 0.f, 20.f), 2.f, 30.f});
    auto mesh = build(g);
    ASSERT_NE(mesh, nullptr);
    struct Case {
        Vec3 at;
        bool found;
        Vec3 expect;   // where it lands (y on the slope)
        float within;  // on the ground plane
    };
    const Case cases[] = {
        {Vec3(10.3f, 9.f, 10.6f), true, Vec3(10.3f, 1.f + 0.25f * 10.3f, 10.6f), 0.05f},  // above the slope
        {Vec3(20.f, 6.f, 18.5f), true, Vec3(20.f, 6.f, 17.5f), 0.5f},   // inside the trunk: out to its side
        {Vec3(10.f, 3.5f, -1.5f), true, Vec3(10.f, 3.5f, 0.8f), 0.5f},  // beyond the edge: back on
        {Vec3(10.f, 3.5f, -8.f), false, Vec3(0.f), 0.f},                // too far off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
        Vec3 out;
        ASSERT_EQ(mesh->nearestPoint(c.at, out, Vec3(2.f, 8.f, 2.f)), c.found);
        if (!c.found) continue;
        EXPECT_LT(glm::distance(Vec2(out.x, out.z), Vec2(c.expect.x, c.expect.z)), c.within);
        EXPECT_NEAR(out.y, 1.f + 0.25f * out.x, 0.02f);
    }
    float h = 0.f;
    ASSERT_TRUE(mesh->heightAt(Vec3(7.3f, 3.f, 30.2f), h));
    EXPECT_NEAR(h, 1.f + 0.25f * 7.3f, 0.02f);
    EXPECT_FALSE(mesh->heightAt(Vec3(20.f, 6.f, 20.f), h));    // inside the trunk
    EXPECT_FALSE(mesh->heightAt(Vec3(7.3f, 30.f, 30.2f), h));  // far above the search height
}

TEST(NavGrid, SteepGroundAndWalkableTrianglesAreTold) {
    // Walkable triangles alone make ground; a ramp steeper than the limit does not join it.
    NavGeometry g;
    for (Vec3 v :
         {Vec3(0, 0, 0), Vec3(0, 0, 20), Vec3(20, 0, 20), Vec3(0, 0, 0), Vec3(20, 0, 20), Vec3(20, 0, 0)})
        g.walkableTriangles.push_back(v);
    for (Vec3 v :
         {Vec3(20, 0, 0), Vec3(20, 0, 20), Vec3(24, 8, 20), Vec3(20, 0, 0), Vec3(24, 8, 20), Vec3(24, 8, 0)})
        g.walkableTriangles.push_back(v);
    auto mesh = build(g);
    ASSERT_NE(mesh, nullptr);
    std::vector<Vec3> corners;
    EXPECT_EQ(mesh->findPath(Vec3(2, 0, 2), Vec3(18, 0, 18), corners), NavPathStatus::Complete);
    Vec3 out;
    EXPECT_FALSE(mesh->nearestPoint(Vec3(22.5f, 5.f, 10.f), out, Vec3(0.5f, 2.f, 0.5f)));

    NavGeometry bad;
    bad.walkableTriangles = {Vec3(0.f), Vec3(1.f)};
    EXPECT_EQ(NavMesh::build(bad, {}), nullptr);
    EXPECT_EQ(NavMesh::build(NavGeometry{}, {}), nullptr);
}

class GridAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine = std::make_unique<Engine>();
        engine->addSystem(&nav);
        ASSERT_TRUE(nav.buildMesh(test::hillWithBlock(), {}));
    }
    void TearDown() override { engine.reset(); }
    NavAgent& spawn(Vec3 at) {
        Object& o = engine->world().create("walker");
        o.transform().setPosition(at);
        return o.add<NavAgent>();
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i)
            engine->frame(kDt);
    }
    NavMeshSystem nav;
    std::unique_ptr<Engine> engine;
};

TEST_F(GridAgentTest, AnAgentReachesItsDestinationAndStops) {
    NavAgent& agent = spawn(Vec3(5.f, 0.f, 20.f));
    agent.speed = 3.f;
    agent.setDestination(Vec3(35.f, 0.f, 20.f));  // the block lies between
    run(0.2f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPartial());
    EXPECT_GT(agent.remainingDistance(), 30.f);
    run(20.f);
    Vec3 p = agent.transform().position();
    EXPECT_LT(glm::distance(Vec2(p.x, p.z), Vec2(35.f, 20.f)), 0.3f);
    EXPECT_LT(agent.remainingDistance(), 0.3f);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
    run(1.f);
    EXPECT_LT(glm::distance(agent.transform().position(), p), 0.05f);  // it stays
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(GridAgentTest, TwoAgentsSentToOnePointDoNotEndOnTopOfEachOther) {
    NavAgent& a = spawn(Vec3(5.f, 0.f, 5.f));
    NavAgent& b = spawn(Vec3(5.f, 0.f, 35.f));
    for (NavAgent* n : {&a, &b})
        n->setDestination(Vec3(10.f, 0.f, 20.f));
    run(15.f);
    Vec3 pa = a.transform().position(), pb = b.transform().position();
    EXPECT_GT(glm::distance(Vec2(pa.x, pa.z), Vec2(pb.x, pb.z)), 0.8f);  // radius 0.5 each, nearly apart
    for (Vec3 p : {pa, pb})
        EXPECT_LT(glm::distance(Vec2(p.x, p.z), Vec2(10.f, 20.f)), 2.f);
}
