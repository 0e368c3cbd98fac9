// The render benchmark's typical scene stands for a real land level: it must keep the real level's
// triangle, draw-call, UI-quad and overdraw counts. Beach 6 is brought on screen as the level frame
// bench does (the panel dismissed, play running, the play camera on), one frame of each is drawn
// and counted, and the counts must agree within a band. A change to the levels or the renderer
// that moves them apart fails here, naming the count; retune the scene in
// engine/render/testing/typical_level_scene.h to the level's new figures.
#include <gtest/gtest.h>

#include <string>

#include "app/play_script.h"
#include "app/tests/headless_game.h"
#include "engine/render/render_system.h"
#include "engine/render/testing/typical_level_scene.h"

namespace {

class TypicalSceneTest : public HeadlessGame {};

// Counts of one frame drawn with the pixels counted.
engine::RenderStats countedFrame(engine::Engine& engine, engine::RenderSystem& renderer) {
    renderer.drawEnabled = true;
    renderer.measureOverdraw = true;
    engine.frame(1.f / 60.f);
    renderer.measureOverdraw = false;
    return renderer.stats();
}

TEST_F(TypicalSceneTest, KeepsTheCountsOfARealLandLevel) {
    std::string error;
    auto script = app::PlayScript::parse(
        "set pref env int 1\nset pref LevelNumber int 6\nset pref insone int 1\nload Game4\n"
        "press manage.instremove\nwait 6\nexpect active /Player/PlayCamera\n",
        "typical_scene_test", error);
    ASSERT_TRUE(script) << error;
    app::ScriptHooks hooks;
    ASSERT_TRUE(script->run(game_->engine(), 1.f / 60.f, hooks, error)) << error;
    engine::RenderSystem* renderer = game_->startDrawing(error);
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL context on this machine: " << error;
    game_->engine().frame(1.f / 60.f);  // the first drawn frame uploads; the second is counted
    const engine::RenderStats level = countedFrame(game_->engine(), *renderer);
    game_.reset();

    auto scene = engine::testing::buildSyntheticScene(false, error);
    ASSERT_TRUE(scene) << error;
    // As in the level, the second drawn frame is counted (the map view shows its last drawing).
    scene->render->drawEnabled = true;
    scene->engine->frame(1.f / 60.f);
    const engine::RenderStats typical = countedFrame(*scene->engine, *scene->render);

    // Within a third of the level's counts (overdraw within a quarter of a screen): close enough
    // that the benchmark's figure stands for the level's, loose enough for small content changes.
    struct Count {
        const char* name;
        double level, typical, band;
    };
    const Count counts[] = {
        {"triangles", static_cast<double>(level.triangles), static_cast<double>(typical.triangles),
         level.triangles / 3.0},
        {"draw calls", static_cast<double>(level.drawCalls), static_cast<double>(typical.drawCalls),
         level.drawCalls / 3.0},
        {"UI quads", static_cast<double>(level.uiQuads), static_cast<double>(typical.uiQuads),
         level.uiQuads / 3.0},
        {"overdraw", level.overdraw, typical.overdraw, 0.25},
        {"UI overdraw", level.uiOverdraw, typical.uiOverdraw, 0.25},
    };
    for (const Count& c : counts)
        EXPECT_NEAR(c.typical, c.level, c.band) << "the typical scene's " << c.name << " (" << c.typical
                                                << ") drifted from Beach 6's (" << c.level << ")";
    EXPECT_GT(level.triangles, 0);
}

}  // namespace
