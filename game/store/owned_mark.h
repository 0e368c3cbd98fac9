// OwnedMark: the "owned" mark of a crocodile or a colour scheme in the store, shown while its flag
// reads 1 (crocodile 1 and every scheme 1 are always owned).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class OwnedMark : public engine::Component {
  public:
    int crocodile = 1;  // 1 to 3
    int scheme = 1;     // 1 to 5
    engine::ObjectRef mark;

    void update() override;
    bool owned() const;
};

}  // namespace game
