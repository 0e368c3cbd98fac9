// AdPlacement: the ad requests the rest of the game makes, without including the ad subsystem: the
// interstitial and the show and hide operation of each of the eleven banner positions, as calls
// (the AdManager it extends offers the same by operation name). `AdsManager` implements it and
// publishes itself to both when it becomes the one live manager; `instance()` is null while no
// manager runs, and every placement then skips its call.
#pragma once

#include "game/contracts/ad_manager.h"

// The eleven banner positions, by the suffix of their operations: X(Top) ... X(BottomRightLarge).
#define SNAPMIRE_AD_BANNER_POSITIONS(X) \
    X(Top)                              \
    X(Bottom)                           \
    X(Smart)                            \
    X(TopLeft)                          \
    X(TopRight)                         \
    X(BottomLeft)                       \
    X(BottomRight)                      \
    X(TopLeftLarge)                     \
    X(TopRightLarge)                    \
    X(BottomLeftLarge)                  \
    X(BottomRightLarge)

namespace game::contracts {

class AdPlacement : public AdManager {
  public:
    // The live ad manager, or null.
    static AdPlacement* instance();

    virtual void ShowInterstitialAd() = 0;

#define SNAPMIRE_AD_PLACEMENT_OPS(Name)  \
    virtual void ShowBanner##Name() = 0; \
    virtual void HideBanner##Name() = 0;
    SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_AD_PLACEMENT_OPS)
#undef SNAPMIRE_AD_PLACEMENT_OPS

  protected:
    void publishAsInstance();
};

}  // namespace game::contracts
