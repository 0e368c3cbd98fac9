/*
 * Passes component start, enable and disable on to the current AdPlacement instance, looked up at
 * each call, so a manager that appears later is still found by the next event.
 */
#include "game/ads/ad_triggers.h"

#include "game/contracts/ad_placement.h"

namespace game {

using contracts::AdPlacement;

void LoadingInterstitial::start() {
    if (AdPlacement* ads = AdPlacement::instance()) ads->ShowInterstitialAd();
}

void vantrofirst::start() {
    if (AdPlacement* ads = AdPlacement::instance()) ads->ShowInterstitialAd();
}

void MediumBanner::onEnable() {
    if (AdPlacement* ads = AdPlacement::instance()) ads->ShowBannerBottomLeftLarge();
}

void MediumBanner::onDisable() {
    if (AdPlacement* ads = AdPlacement::instance()) ads->HideBannerBottomLeftLarge();
}

}  // namespace game
