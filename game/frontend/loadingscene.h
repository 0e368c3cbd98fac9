// loadingscene: a loading screen that opens the scene at build position 1 after 6 s.
#pragma once

#include "engine/core/component.h"

namespace game {

class loadingscene : public engine::Component {
  public:
    void start() override;
    void success();
};

}  // namespace game
