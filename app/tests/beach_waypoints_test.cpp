// Beach 1's navigation mesh, built from the level's own geometry: every civilian can walk its loop
// of four waypoints on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/headless_game.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/prefs/prefs.h"
#include "game/levels/land/agent_script.h"
#include "game/state/pref_keys.h"

namespace {

using namespace engine;
namespace keys = game::state::keys;

// Starts the Game4 scene headless and goes through its active objects. For each object with an
// agent_script it asks the navigation mesh for a path along the chain of four targets, from where
// the object stands to the first and then from target to target.
class BeachWaypointsTest : public HeadlessGame {};

}  // namespace

TEST_F(BeachWaypointsTest, EveryCivilianReachesItsFourWaypoints) {
    Log::clear();
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kLevelNumber, 1);
    startScene("Game4");
    ASSERT_TRUE(Log::contains("(Recast/Detour)"));
    NavMeshSystem* nav = NavMeshSystem::current();
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->mesh(), nullptr);
    int civilians = 0;
    std::vector<Vec3> corners;
    game_->engine().world().forEachActive([&](Object& o) {
        auto* c = o.get<game::agent_script>();
        if (!c) return false;
        ++civilians;
        const ObjectRef* refs[] = {&c->target_0, &c->target_1, &c->target_2, &c->target_3};
        Vec3 from = o.transform().position();
        for (int k = 0; k < 4; ++k) {
            // A missing target fails the test but leaves the start point alone: without target 1,
            // the next leg runs from target 0 to target 2.
            Object* w = refs[k]->get();
            EXPECT_NE(w, nullptr) << o.path() << " waypoint " << k;
            if (!w) continue;
            Vec3 to = w->transform().position();
            EXPECT_EQ(nav->findPath(from, to, corners), NavPathStatus::Complete)
                << o.path() << " to waypoint " << k << " at " << to.x << ", " << to.z;
            if (!corners.empty()) {
                // Height is left out, so only the distance on the ground counts.
                EXPECT_LT(glm::distance(Vec2(corners.back().x, corners.back().z), Vec2(to.x, to.z)), 1.f);
            }
            from = to;
        }
        return false;
    });
    // Without this, a scene with no civilians would pass unchecked.
    EXPECT_GT(civilians, 0);
}
