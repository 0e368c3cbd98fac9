// AdsManager: the one persistent ad manager. It wraps the advertising service: initialises it with
// `AppID`, creates, loads, hides and destroys one banner per screen position (eleven positions, the
// standard 320 x 50 size or the large size) and keeps one interstitial ready. The rest of the game
// reaches it through its static `Instance` (or the AdPlacement contract) and skips its call when no
// manager exists.
//
// The first manager to start becomes the instance and survives scene loads; a later one destroys its
// own object (after it has initialised the service and requested an interstitial of its own). No ad
// is ever requested without a connection; hiding needs none.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/kits/ads/ad_service.h"
#include "game/contracts/ad_placement.h"

namespace game {

class AdsManager : public contracts::AdPlacement {
  public:
    // --- Settings of the manager's object (set by the scene author). ---
    bool isTestAds = false;

    engine::ads::BannerView bannerViewTop;
    engine::ads::BannerView bannerViewBottom;
    engine::ads::BannerView bannerViewSmart;
    engine::ads::BannerView bannerViewTopLeft;
    engine::ads::BannerView bannerViewTopRight;
    engine::ads::BannerView bannerViewBottomLeft;
    engine::ads::BannerView bannerViewBottomRight;
    engine::ads::BannerView bannerViewTopLeftLarge;
    engine::ads::BannerView bannerViewTopRightLarge;
    engine::ads::BannerView bannerViewBottomLeftLarge;
    engine::ads::BannerView bannerViewBottomRightLarge;

    int largeBannerWidth = 280;
    int largeBannerHeight = 250;

    engine::ads::InterstitialAd interstitialAd;
    // True once the service has been initialised and the first interstitial requested.
    bool vantroFlag = false;

    std::string AppID;
    std::string bannerTopL;  // top, bottom, second top and both top-left banners
    std::string bannerTopR;
    std::string bannerBottomL;
    std::string bannerBottomR;
    std::string InterstitalID;
    std::string TestBannerID;
    std::string TestInterstitalID;

    // The one live manager; empty until the first manager starts.
    static engine::Ref<AdsManager> Instance;

    void start() override;
    // A manager that goes (a duplicate) releases the ads it asked for, so they do not pile up in
    // the service with every scene that carries a manager.
    void onDestroy() override;

    // Service start and the first interstitial request; only logs when there is no connection.
    void AdsInitializaion();

    // Per position: request (a fresh banner replaces the old one), the same under its load name,
    // show (request when connected), hide (keeps the banner), destroy (the field keeps the handle).
#define SNAPMIRE_ADS_MANAGER_OPS(Name) \
    void RequestBanner##Name();        \
    void LoadBanner##Name##Ad();       \
    void ShowBanner##Name() override;  \
    void HideBanner##Name() override;  \
    void DestroyBanner##Name##Ad();
    SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_ADS_MANAGER_OPS)
#undef SNAPMIRE_ADS_MANAGER_OPS

    void RequestAndLoadInterstitialAd();
    void LoadInterstitialAds();
    void ShowInterstitialAd() override;
    void DestroyInterstitialAd();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    // The banner field of a position by its operation suffix ("BottomLeftLarge"), or null.
    engine::ads::BannerView* banner(std::string_view position);

    // Registers the manager's bindable operations.
    static void registerOperations();

  private:
    enum class Slot {
        Top,
        Bottom,
        Smart,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
        TopLeftLarge,
        TopRightLarge,
        BottomLeftLarge,
        BottomRightLarge
    };
    struct SlotInfo;
    static const SlotInfo& info(Slot slot);
    engine::ads::BannerView& field(Slot slot);
    void requestBanner(Slot slot);
    void showBanner(Slot slot);
    void hideBanner(Slot slot);
    void destroyBanner(Slot slot);
    engine::ads::AdEventHandlers handlers();
};

// "Connected": the platform reports the internet reachable by carrier data or a local network.
bool adsConnected();

}  // namespace game
