// imagfilling: fills two images one after the other at 0.8 a second; the main menu's button
// animation waits for both to be full (ff).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace game {

class imagfilling : public engine::Component {
  public:
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::Image> img2;

    static engine::Ref<imagfilling> img;
    // Both images are full.
    static bool ff;

    static constexpr float kFillPerSecond = 0.8f;

    void onCreate() override;
    void start() override;
    void update() override;
};

}  // namespace game
