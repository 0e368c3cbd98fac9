// The steady frame of a land level allocates nothing: the heaviest Beach level with every civilian
// running its loop on the mesh and every predator hunting the crocodile.
#include "app/tests/headless_game.h"
#include "engine/core/object.h"
// The app tests have the counter already (main_menu_test.cpp replaces operator new).
#define SNAPMIRE_ALLOCATION_COUNT_READ_ONLY
#include "engine/core/testing/allocation_count.h"
#include "engine/navigation/nav_agent.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/slider.h"
#include "game/contracts/level_director.h"
#include "game/levels/land/agent_script.h"
#include "game/levels/land/land_predator.h"
#include "game/state/pref_keys.h"

namespace {

using namespace engine;
namespace keys = game::state::keys;

class LandSteadyFrameTest : public HeadlessGame {};

}  // namespace

TEST_F(LandSteadyFrameTest, TheCounterCounts) {
    const long before = engine::testing::allocationCount();
    engine::testing::allocateOnce();
    EXPECT_EQ(engine::testing::allocationCount() - before, 1);
}

TEST_F(LandSteadyFrameTest, AHuntedLevelRunsWithoutAllocating) {
    Prefs::setInt(keys::kEnv, 1);
    Prefs::setInt(keys::kLevelNumber, 10);
    startScene("Game4");
    Engine& engine = game_->engine();
    int civilians = 0, predators = 0;
    engine.world().forEachActive([&](Object& o) {
        if (auto* c = o.get<game::agent_script>()) {
            if (NavAgent* a = c->agent.get()) a->setEnabled(true);
            c->setEnabled(true);
            ++civilians;
        }
        if (auto* p = o.get<game::LandPredator>()) {
            p->MovingDistance_ = 1000.f;
            p->DamageToPlayer_ = 0.f;
            ++predators;
        }
        return false;
    });
    ASSERT_GT(civilians, 10);
    ASSERT_GE(predators, 3);
    auto keepAlive = [] {
        if (Slider* bar = game::contracts::LevelDirector::running()->healthBar()) bar->setValue(1.f);
    };
    // Warm up: paths found, every civilian past a few markers, every buffer at its size.
    for (int i = 0; i < 1200; ++i) {
        keepAlive();
        engine.frame(1.f / 60.f);
    }
    const long before = engine::testing::allocationCount();
    for (int i = 0; i < 600; ++i) {
        keepAlive();
        engine.frame(1.f / 60.f);
    }
    EXPECT_EQ(engine::testing::allocationCount() - before, 0);
}
