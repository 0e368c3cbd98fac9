// loadingfill: a fake progress bar that fills at 0.2 a second while its canvas is enabled and
// empties whenever the canvas is disabled.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {

class loadingfill : public engine::Component {
  public:
    engine::Ref<engine::Image> panelim;
    engine::Ref<engine::Canvas> poi;

    void onCreate() override;
    void update() override;
};

}  // namespace game
