// LevelSceneTest: a test fixture that runs the real level scenes. "Game4" and "Game6" are built by
// the same scene builders and level files the game ships, beside an empty reward scene, on an engine
// without services (no window, no sound, preferences in memory). Tests of the level director, the
// level result and the parts around them use it, so they cannot drift from the scenes.
//
//   class LevelDirectorTest : public content::testing::LevelSceneTest {};
//   startLevel(kEnvBeach, 4);  EXPECT_TRUE(active("/InstructionCanvas/Beach4"));
//   EXPECT_TRUE(active(content::paths::kHudHealthBar.c_str()));   // the scenes' shared paths
#pragma once

#include <gtest/gtest.h>

#include "content/scenes/scene_paths.h"
#include "engine/core/engine.h"
#include "engine/ui/slider.h"
#include "game/levels/water/manage.h"
#include "game/outcome/game_point.h"

namespace content::testing {

class LevelSceneTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the level scene of `env` at `level` with crocodile `myPlayer`, and runs its starts.
    void startLevel(int env, int level, int myPlayer = 1);
    void frame(float dt = 1.f / 60.f) { engine.frame(dt); }
    // Runs `seconds` of real time at 60 frames a second.
    void run(double seconds);
    engine::Object* at(const char* path) { return engine.world().findPath(path); }
    bool active(const char* path);
    // A new object below `parent` (or at the top), active or not.
    static engine::Object* child(const char* name, engine::Object* parent, bool active = true);

    game::manage& director() { return *game::manage::manageobject.get(); }
    game::GamePoint& result() { return *game::GamePoint::game.get(); }
    engine::Slider& bar() { return *director().mainSlider.get(); }
    // The record the director set the running level up from.
    const game::state::LevelRecord& record(int env, int level);

    engine::Engine engine;
};

}  // namespace content::testing
