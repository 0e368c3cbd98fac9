// The live ad manager as the placements see it.
#include "game/contracts/ad_placement.h"

#include "game/contracts/latest.h"

namespace game::contracts {

AdPlacement* AdPlacement::instance() {
    return Latest<AdPlacement>::get();
}

void AdPlacement::publishAsInstance() {
    Latest<AdPlacement>::publish(this);
}

}  // namespace game::contracts
