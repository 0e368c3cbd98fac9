// DemoScript: ad buttons for a test screen. Its show operations ask the ad manager only when the
// internet is reachable; its hide operations hide the manager's banner directly, connected or not.
#pragma once

#include "engine/core/component.h"
#include "game/contracts/ad_placement.h"

namespace game {

class DemoScript : public engine::Component {
  public:
    void ShowInterstitial();
#define SNAPMIRE_DEMO_OPS(Name) \
    void ShowBanner##Name();    \
    void HideBanner##Name();
    SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_DEMO_OPS)
#undef SNAPMIRE_DEMO_OPS

    static void registerOperations();
};

}  // namespace game
