// Headless drawing, as a play script with screenshots along the way does it: once the offscreen
// renderer is on, every frame is drawn, and the process must not grow with the frames (each frame's
// queued work is handed to the driver, not piled up). --no-render draws only the screenshot frames.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/tests/headless_game.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"

namespace {

// Resident memory of this process in bytes (0 when it cannot be read).
long residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

class HeadlessDrawingTest : public HeadlessGame {
  protected:
    // Beach level 6 in play, drawn every frame from now on.
    engine::RenderSystem* beachInPlay() {
        std::string error;
        engine::RenderSystem* renderer = game_->startDrawing(error);
        if (!renderer) return nullptr;
        engine::Prefs::setInt("env", 1);
        engine::Prefs::setInt("LevelNumber", 6);
        engine::Prefs::setInt("insone", 1);
        startScene("Game4");
        return renderer;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game_->engine().frame(1.f / 60.f);
    }
};

TEST_F(HeadlessDrawingTest, MemoryStaysFlatOverHundredsOfDrawnFrames) {
    engine::RenderSystem* renderer = beachInPlay();
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL context on this machine";
    frames(120);  // buffers, shaders and the driver's pools reach their working size
    const long before = residentBytes();
    ASSERT_GT(before, 0);
    frames(300);
    EXPECT_TRUE(renderer->drewLastFrame());
    EXPECT_GT(renderer->stats().triangles, 1000);
    // Piling up, the frames grew the process by well over a megabyte each (some 400 MB here); with
    // the driver allowed to run ahead without bound, still by tens of megabytes.
    const long grown = residentBytes() - before;
    EXPECT_LT(grown, 24l << 20) << "grew by " << (grown >> 20) << " MB over 300 drawn frames";
}

TEST_F(HeadlessDrawingTest, NoRenderDrawsOnlyTheScreenshotFrames) {
    app::AppOptions options;
    options.headless = true;
    options.fresh = true;
    options.noRender = true;
    game_.reset();
    engine::resetProcessState();
    game_ = std::make_unique<app::GameApp>(options);
    std::string error;
    ASSERT_TRUE(game_->init(error)) << error;
    startScene("Loading");
    const std::string shot = ::testing::TempDir() + "snapmire-no-render.png";
    if (!game_->screenshot(shot, error)) GTEST_SKIP() << error;
    engine::RenderSystem* renderer = engine::RenderSystem::instance();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->drewLastFrame());  // the screenshot's own frame
    frames(3);
    EXPECT_FALSE(renderer->drewLastFrame());
    EXPECT_FALSE(renderer->drawEnabled);
    std::remove(shot.c_str());
}

}  // namespace

namespace {

TEST(NoRenderOption, IsForHeadlessRunsOnly) {
    std::string error;
    EXPECT_FALSE(app::parseOptions({"--no-render"}, error));
    EXPECT_EQ(error, "--no-render is for headless runs (add --headless); a window always draws");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--no-render"}, {"--script", "x.txt", "--no-render"}}) {
        auto options = app::parseOptions(args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_TRUE(options->noRender);
    }
}

}  // namespace
