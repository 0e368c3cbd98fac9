// imgflng2: fills a panel image a step per frame and then a second image at 0.8 a second, while its
// canvas is shown; both go back to empty while the canvas is hidden.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
class Image;
}  // namespace engine

namespace game {

class imgflng2 : public engine::Component {
  public:
    engine::Ref<engine::Image> panelim;
    engine::Ref<engine::Image> img2;
    engine::Ref<engine::Canvas> poi;

    static engine::Ref<imgflng2> aka;
    static bool adp;

    static constexpr float kPanelPerFrame = 0.08f;
    static constexpr float kFillPerSecond = 0.8f;

    void onCreate() override;
    void update() override;
};

}  // namespace game
