// AdManager: the persistent ad manager as the menus and the reward screen see it. They only ask
// for a placement by its operation name ("ShowBannerTopLeft", "ShowInterstitialAd",
// "HideBannerBottomLeftLarge", ...); the manager registers those operations and publishes itself
// when it starts. With no manager running every request is skipped.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace game::contracts {

class AdManager : public engine::Component {
  public:
    // The running manager, or null.
    static AdManager* running();
    void publishAsRunning();

    // Calls the manager's registered operation `placement`; without a manager (or an operation of
    // that name) nothing happens.
    static void request(std::string_view placement);
};

}  // namespace game::contracts
