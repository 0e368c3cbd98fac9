// imagfilling: fills two images one after the other at 0.8 a second; the main menu's button
// animation waits for both to be full (ff).
#pragma once

#include "engine/core/ref.h"
#include "game/contracts/result_fill.h"

namespace engine {
class Image;
}

namespace game {

// The flag `ff` (both images full) is the contract's, so the menu can read it.
class imagfilling : public contracts::ResultFill {
  public:
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::Image> img2;

    static engine::Ref<imagfilling> img;

    static constexpr float kFillPerSecond = 0.8f;

    void onCreate() override;
    void start() override;
    void update() override;
};

}  // namespace game
