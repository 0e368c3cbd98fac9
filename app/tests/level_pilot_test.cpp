// The level pilots' own behaviour beyond winning (which the land and Water play tests check level by
// level): what they say when they make no progress, and that a seed replays the same play.
#include <gtest/gtest.h>

#include <string>

#include "app/bot/level_pilot.h"
#include "app/bot/pilot_watch.h"
#include "app/game_app.h"
#include "app/script_input.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "game/state/pref_keys.h"

namespace {

namespace paths = content::paths;

using namespace engine;
namespace keys = game::state::keys;

TEST(PilotWatch, SaysWhyWhenTheCountersStopMovingOrTheBarRunsLow) {
    app::bot::PilotWatch watch;
    watch.begin(1, 0.0, 5);
    watch.health(1.f);
    watch.counters(5, 44.0);
    EXPECT_EQ(watch.trouble(44.0), "") << "the counters have not moved yet, but not for long";
    EXPECT_NE(watch.trouble(46.0).find("stuck: no target eaten or killed for 46 s"), std::string::npos)
        << watch.trouble(46.0);
    watch.counters(4, 46.0);  // a kill: progress again
    EXPECT_EQ(watch.trouble(50.0), "");
    // A bar draining below 0.15 is trouble; a refill ends it.
    watch.health(0.2f);
    watch.health(0.12f);
    EXPECT_NE(watch.trouble(51.0).find("health falling: bar at 0.12"), std::string::npos)
        << watch.trouble(51.0);
    watch.health(0.22f);
    EXPECT_EQ(watch.trouble(52.0), "");
}

// Plays Water level 2 through the pilot for a few seconds; the crocodile's place at the end.
Vec3 playWater(uint64_t seed, float seconds) {
    resetProcessState();
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    app::GameApp game(options);
    std::string error;
    EXPECT_TRUE(game.init(error) && game.startFirstScene(error)) << error;
    Engine& engine = game.engine();
    Prefs::setInt(keys::kEnv, 3);
    Prefs::setInt(keys::kLevelNumber2, 2);
    Prefs::setInt(keys::kInsthree, 1);
    Scenes::load("Game6");
    engine.frame(options.dt);
    engine.frame(options.dt);
    app::ScriptInput input{engine, options.dt};
    std::string why;
    EXPECT_TRUE(input.press("manage.instremove", why)) << why;
    for (int i = 0; i < 600; ++i) {
        Object* c = engine.world().findPath(paths::kControls.c_str());
        if (c && c->get<Canvas>()->enabled()) break;
        engine.frame(options.dt);
    }
    auto pilot = app::bot::makeWaterPilot();
    pilot->begin(engine, seed);
    for (int i = 0, n = static_cast<int>(seconds / options.dt); i < n; ++i) {
        pilot->step(engine, input);
        engine.frame(options.dt);
    }
    pilot->end(engine, input);
    Object* player = engine.world().findWithTag("Player");
    return player ? player->transform().position() : Vec3(0.f);
}

TEST(LevelPilot, TheSameSeedPlaysTheSameWayAndAnotherSeedVariesIt) {
    const Vec3 first = playWater(7, 12.f);
    const Vec3 again = playWater(7, 12.f);
    EXPECT_EQ(first, again);
    // Seed 0 takes the nearest prey first; seed 7 prefers another of two near ones.
    EXPECT_NE(playWater(0, 12.f), first);
}

}  // namespace
