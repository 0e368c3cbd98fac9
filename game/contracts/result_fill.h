// ResultFill: the process-wide flag of the result panel's two fill bars, which the main menu's
// button animation waits for. `imagfilling` sets it once both bars are full.
#pragma once

#include "engine/core/component.h"

namespace game::contracts {

class ResultFill : public engine::Component {
  public:
    // Both bars of the result panel are full.
    static bool ff;
};

}  // namespace game::contracts
