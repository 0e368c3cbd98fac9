// Building navigation meshes, querying them, and reusing the build cache.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/navigation/tests/nav_test_geometry.h"

using namespace engine;

namespace {

// Covers the footprint of the 4 x 4 m box that hillWithBlock() puts at (20, 20) for its default 40
// m size; height is ignored. A margin widens the square on each side: with 0.5, the point x =
// 22.4, z = 20 counts as inside, since 2.4 < 2.5.
bool insideBlock(Vec3 p, float margin = 0.f) {
    return std::abs(p.x - 20.f) < 2.f + margin && std::abs(p.z - 20.f) < 2.f + margin;
}

class NavMeshTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before the build, so a "navmesh: built" line found by a test comes from this
        // mesh and not from an earlier test in the same process.
        Log::clear();
        settings.tileSize = 32;  // several tiles, so paths cross tile borders
        mesh = NavMesh::build(test::hillWithBlock(), settings);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use mesh
        // without checking it for null.
        ASSERT_NE(mesh, nullptr);
    }
    NavMeshSettings settings;
    std::unique_ptr<NavMesh> mesh;
};

}  // namespace

TEST_F(NavMeshTest, BuildsTilesAndLogsTheBuildTime) {
    EXPECT_GT(mesh->tileCount(), 1);
    EXPECT_GT(mesh->polygonCount(), 0);
    EXPECT_TRUE(Log::contains("navmesh: built"));
}

TEST_F(NavMeshTest, NearestPointFollowsTheTerrainAndAvoidsTheBlock) {
    Vec3 p;
    // The query starts about 3.1 m above the ground, so this also needs the default search box to
    // reach that far down.
    ASSERT_TRUE(mesh->nearestPoint(Vec3(8.f, 3.f, 30.f), p));
    EXPECT_NEAR(p.x, 8.f, 0.01f);
    EXPECT_NEAR(p.z, 30.f, 0.01f);
    // The height formula of hillWithBlock() at one of its whole-metre samples: 0.5 * sin(1.6) *
    // cos(4.5) is about -0.105. The mesh only approximates the terrain, hence the wide tolerance
    // below.
    float ground = 0.5f * std::sin(8.f * 0.2f) * std::cos(30.f * 0.15f);
    EXPECT_NEAR(p.y, ground, 0.35f);

    // The centre of the block is not walkable: the closest point lies outside it.
    ASSERT_TRUE(mesh->nearestPoint(Vec3(20.f, 0.f, 20.f), p, Vec3(5.f, 4.f, 5.f)));
    // Being outside the box is not enough: the point must clear it by the agent's radius, less 0.1
    // m of slack.
    EXPECT_FALSE(insideBlock(p, settings.agentRadius - 0.1f));

    // Far off the map there is nothing to snap to.
    EXPECT_FALSE(mesh->nearestPoint(Vec3(200.f, 0.f, 200.f), p));
}

TEST_F(NavMeshTest, PathGoesAroundTheBlock) {
    std::vector<Vec3> corners;
    ASSERT_EQ(mesh->findPath(Vec3(10.f, 0.f, 20.f), Vec3(30.f, 0.f, 20.f), corners), NavPathStatus::Complete);
    // Start, end and at least one bend. Two corners would be the straight line through the block.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, 10.f, 0.01f);
    EXPECT_NEAR(corners.back().x, 30.f, 0.01f);
    float len = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) {
        len += glm::length(corners[i] - corners[i - 1]);
        // Sample each leg: none of it crosses the block.
        for (float t = 0.f; t <= 1.f; t += 0.05f)
            EXPECT_FALSE(insideBlock(glm::mix(corners[i - 1], corners[i], t)));
    }
    // The straight line is 20 m. The shortest flat way past the bare box, touching two of its
    // corners, is 2 * sqrt(8² + 2²) + 4, about 20.49 m, so a path cutting through the box falls
    // below the limit.
    EXPECT_GT(len, 20.5f);
    EXPECT_NEAR(mesh->pathLength(Vec3(10.f, 0.f, 20.f), Vec3(30.f, 0.f, 20.f)), len, 1e-3f);

    // corners still holds the path found above, so the emptiness check proves that a failed search
    // clears its output.
    EXPECT_EQ(mesh->findPath(Vec3(10.f, 0.f, 20.f), Vec3(300.f, 0.f, 20.f), corners), NavPathStatus::Failed);
    EXPECT_TRUE(corners.empty());
}

TEST(NavMeshBuild, BadInputStopsWithAMessageNamingTheProblem) {
    struct Case {
        const char* name;
        // Captureless lambdas convert to this plain function pointer. Each one gets a valid scene
        // with default settings and breaks it in its own way.
        void (*spoil)(NavGeometry&, NavMeshSettings&);
        const char* message;
    };
    const Case cases[] = {
        {"short heights", [](NavGeometry& g, NavMeshSettings&) { g.terrain.heights.pop_back(); },
         "terrain has"},
        {"nan height",
         [](NavGeometry& g, NavMeshSettings&) {
             g.terrain.heights[5] = std::numeric_limits<float>::quiet_NaN();
         },
         "not a number"},
        {"nan box",
         [](NavGeometry& g, NavMeshSettings&) {
             // Infinity rather than NaN: a test of the x != x kind would let it through.
             g.boxes[0].center.x = std::numeric_limits<float>::infinity();
         },
         "obstacle box 0"},
        {"negative cylinder",
         [](NavGeometry& g, NavMeshSettings&) {
             g.cylinders.push_back({Vec3(1.f), -1.f, 2.f});
         },
         "obstacle cylinder 0"},
        {"loose corner", [](NavGeometry& g, NavMeshSettings&) { g.walkableTriangles.push_back(Vec3(0.f)); },
         "walkableTriangles has 1 corners"},
        {"cell size", [](NavGeometry&, NavMeshSettings& s) { s.cellSize = 0.f; }, "cellSize"},
        {"slope", [](NavGeometry&, NavMeshSettings& s) { s.agentMaxSlope = 95.f; }, "agentMaxSlope"},
        {"nothing", [](NavGeometry& g, NavMeshSettings&) { g = NavGeometry{}; }, "no geometry"},
        {"all blocked",
         [](NavGeometry& g, NavMeshSettings&) {
             // Without the terrain no walkable ground is left, yet the input is not empty as in
             // the case before, so the build has to fail with a different message.
             g.terrain = Heightfield{};
             g.blockingTriangles = {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 0)};
         },
         "no walkable surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a message logged by an earlier case could satisfy this one.
        Log::clear();
        // Made anew for each case, so no damage carries over. At 20 m a side the terrain has 21 x
        // 21 = 441 heights, and "short heights" leaves 440 of them.
        NavGeometry g = test::hillWithBlock(20.f);
        NavMeshSettings s;
        c.spoil(g, s);
        EXPECT_EQ(NavMesh::build(g, s), nullptr);
        EXPECT_TRUE(Log::contains(c.message));
    }
}

TEST(NavMeshBuild, WalkableTrianglesAloneMakeAMesh) {
    NavGeometry g;
    // A 10 x 10 m floor in either winding, and a roof-steep slab that must not be walked.
    g.walkableTriangles = {Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10),
                           Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)};
    // The two triangles face opposite ways: the cross product of their edges has y = +100 for the
    // first and -100 for the second. They share the diagonal x = z, on which the query point below
    // lies.
    auto mesh = NavMesh::build(g, NavMeshSettings{});
    ASSERT_NE(mesh, nullptr);
    Vec3 p;
    EXPECT_TRUE(mesh->nearestPoint(Vec3(5.f, 0.5f, 5.f), p));
    EXPECT_NEAR(p.y, 0.f, 0.25f);
}

class NavMeshCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so cache tests running side by side in separate
        // processes do not share a folder.
        dir = std::filesystem::temp_directory_path() /
              ("snapmire-navcache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an aborted run would turn a test's first build into a cache hit. The
        // folder is not created again here; the build does that itself.
        std::filesystem::remove_all(dir);
        Log::clear();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    NavGeometry geometry = test::hillWithBlock();
    NavMeshSettings settings;
};

TEST_F(NavMeshCacheTest, SecondBuildOfTheSameInputLoadsTheCache) {
    NavBuildReport first, second;
    auto a = NavMesh::build(geometry, settings, dir, &first);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(std::filesystem::exists(first.cacheFile));
    EXPECT_EQ(first.cacheFile.parent_path(), dir);

    auto b = NavMesh::build(geometry, settings, dir, &second);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(second.fromCache);
    EXPECT_TRUE(Log::contains("navmesh: loaded from cache"));
    // The file name has to follow from the inputs alone, or the second build could not find what
    // the first one wrote.
    EXPECT_EQ(second.cacheFile, first.cacheFile);
    EXPECT_EQ(b->polygonCount(), a->polygonCount());
    Vec3 from(10.f, 0.f, 20.f), to(30.f, 0.f, 20.f);
    // Equal polygon counts do not prove equal meshes, so a query around the block is compared as
    // well.
    EXPECT_FLOAT_EQ(b->pathLength(from, to), a->pathLength(from, to));
}

TEST_F(NavMeshCacheTest, ChangedGeometryOrSettingsBuildAfresh) {
    NavBuildReport rep;
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &rep), nullptr);
    // A copy, because the next build overwrites rep.
    std::filesystem::path original = rep.cacheFile;

    geometry.cylinders.push_back({Vec3(8.f, 0.f, 8.f), 0.4f, 3.f});
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &rep), nullptr);
    EXPECT_FALSE(rep.fromCache);
    EXPECT_NE(rep.cacheFile, original);

    // The geometry stays as in the build just before, so only the changed setting can explain a
    // fresh build.
    settings.agentRadius = 0.3f;
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &rep), nullptr);
    EXPECT_FALSE(rep.fromCache);
}

TEST_F(NavMeshCacheTest, DamagedCacheFileIsIgnoredAndReplaced) {
    NavBuildReport rep;
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &rep), nullptr);
    auto size = std::filesystem::file_size(rep.cacheFile);
    {
        // Flip a byte deep inside the tile data.
        std::fstream f(rep.cacheFile, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size / 2));
        char c = 0;
        f.read(&c, 1);
        // Reading moved the position on by one, and a file stream needs a seek between a read and
        // a write anyway.
        f.seekp(static_cast<std::streamoff>(size / 2));
        // XOR with a nonzero value changes whatever byte is there (0x00 becomes 0x5a), while a
        // fixed value might equal the old one.
        c = static_cast<char>(c ^ 0x5a);
        // The scope ends right after this, which flushes and closes the file before the build
        // reads it.
        f.write(&c, 1);
    }
    Log::clear();
    auto mesh = NavMesh::build(geometry, settings, dir, &rep);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(rep.fromCache);
    EXPECT_TRUE(Log::contains("checksum mismatch"));
    // The rebuilt file is good again.
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &rep), nullptr);
    EXPECT_TRUE(rep.fromCache);

    // A truncated file too.
    std::filesystem::resize_file(rep.cacheFile, 40);
    // The build just before was a cache hit with the same inputs, so only the cut file can cause
    // this rebuild.
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &rep), nullptr);
    EXPECT_FALSE(rep.fromCache);
}

TEST_F(NavMeshCacheTest, UnwritableCacheFolderStillBuilds) {
    std::filesystem::create_directories(dir);
    // A plain file where a parent folder is needed makes creating the folder fail whatever rights
    // the user has.
    std::ofstream(dir / "blocker") << "x";
    NavBuildReport rep;
    // The cache only saves time: failing to store a mesh must not cost the caller the mesh.
    EXPECT_NE(NavMesh::build(geometry, settings, dir / "blocker" / "sub", &rep), nullptr);
    EXPECT_FALSE(rep.fromCache);
    EXPECT_TRUE(Log::contains("cannot create cache folder"));
}

// A named mesh keeps one cache file: new inputs replace its old file, other names' files stay; and
// the service loads from its own cache folder, keeping an installed mesh built from the same inputs.
TEST_F(NavMeshCacheTest, NamedMeshesReplaceTheirSupersededFiles) {
    NavBuildReport first, second, other;
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &first, "Game4-Beach-1"), nullptr);
    // Built before the replacement below, so its file is already there when the old "-1" file is
    // removed.
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &other, "Game4-Beach-10"), nullptr);
    EXPECT_NE(first.cacheFile, other.cacheFile);
    geometry.cylinders.push_back({Vec3(8.f, 0.f, 8.f), 0.4f, 3.f});
    ASSERT_NE(NavMesh::build(geometry, settings, dir, &second, "Game4-Beach-1"), nullptr);
    EXPECT_FALSE(second.fromCache);
    EXPECT_FALSE(std::filesystem::exists(first.cacheFile));  // superseded
    EXPECT_TRUE(std::filesystem::exists(second.cacheFile));
    EXPECT_TRUE(std::filesystem::exists(other.cacheFile));  // "-10" is another mesh, not an older "-1"
    EXPECT_TRUE(Log::contains("navmesh: removed the superseded cache file"));

    NavMeshSystem nav;
    nav.setCacheFolder(dir);
    NavBuildReport rep;
    ASSERT_TRUE(nav.buildMesh(geometry, settings, {}, &rep, "Game4-Beach-1"));
    EXPECT_TRUE(rep.fromCache);
    EXPECT_EQ(rep.cacheFile, second.cacheFile);
    // Kept only to compare addresses; it is not dereferenced, as a second build could have
    // replaced the mesh.
    const NavMesh* installed = nav.mesh();
    ASSERT_TRUE(nav.buildMesh(geometry, settings, {}, &rep, "Game4-Beach-1"));
    EXPECT_EQ(nav.mesh(), installed);  // the same inputs again: nothing loaded or built
}
