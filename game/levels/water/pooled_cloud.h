// PooledCloud: the timer of one blood cloud of a BloodPool. Showing the cloud starts its life;
// when the life is over the cloud hides and waits, inactive, for its next burst.
#pragma once

#include "engine/core/component.h"

namespace game {

class PooledCloud : public engine::Component {
  public:
    // How long a cloud stays shown after its burst, in seconds of scaled time.
    static constexpr float kLifetime = 3.f;

    // Shows the cloud and (re)starts its life: a cloud burst again before its end lives on anew.
    void show();
    // Hides the cloud: it is back in its pool.
    void returnToPool();
};

}  // namespace game
