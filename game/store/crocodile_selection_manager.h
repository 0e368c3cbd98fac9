// CrocodileSelectionManager: shows the first of two crocodiles in the first of its materials when
// it starts, hiding the second.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace game {

class CrocodileSelectionManager : public engine::Component {
  public:
    // Each crocodile's parent is what is shown or hidden.
    std::vector<engine::ObjectRef> Crocodiles_;
    std::vector<engine::MaterialPtr> materials_;

    void start() override;
};

}  // namespace game
