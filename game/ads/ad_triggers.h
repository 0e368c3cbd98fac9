// The components a scene author puts on objects whose appearance should bring an ad. None has
// fields; each asks the ad manager's instance and does nothing when there is none.
#pragma once

#include "engine/core/component.h"

namespace game {

// A loading screen: a full-screen ad when its object starts.
class LoadingInterstitial : public engine::Component {
  public:
    void start() override;
};

// The same, for any other object.
class vantrofirst : public engine::Component {
  public:
    void start() override;
};

// The bottom-left large banner while its object is shown.
class MediumBanner : public engine::Component {
  public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
