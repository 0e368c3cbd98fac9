// enmemyonoff: an activation zone. An object is on only while the crocodile ("Player") is inside
// the zone's trigger.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class enmemyonoff : public engine::Component {
  public:
    // The object switched on and off.
    engine::ObjectRef a;

    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
