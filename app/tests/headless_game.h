// HeadlessGame: a test fixture holding the whole game as the app runs it headless: every service,
// the real build list and a fresh in-memory preference store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_app.h"
#include "engine/core/engine.h"

class HeadlessGame : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::resetProcessState();
        app::AppOptions options;
        options.headless = true;
        options.fresh = true;
        game_ = std::make_unique<app::GameApp>(options);
        std::string error;
        ASSERT_TRUE(game_->init(error)) << error;
    }
    void TearDown() override { game_.reset(); }

    // Builds `scene` as the game would and gives it its first frame, so its starts have run.
    void startScene(const std::string& scene) {
        game_->engine().startWith(scene);
        game_->engine().frame(1.f / 60.f);
    }

    std::unique_ptr<app::GameApp> game_;
};
