/*
 * Drives banners and one interstitial through the ad service. Banner calls for a position pass
 * through a shared helper, which uses a Slot to find the banner field, ad unit, size and screen
 * position in a single table. Start-up initialises the service and requests the interstitial when
 * connected; otherwise vantroFlag stays false and the first connected ShowInterstitialAd does that
 * work instead. Ad events come back through handlers that hold a weak path to the manager and only
 * write log lines.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/process_reset.h"
#include "engine/kits/app_services/reachability.h"

namespace game {

using engine::ads::AdPosition;
using engine::ads::AdSize;
using engine::ads::BannerView;

engine::Ref<AdsManager> AdsManager::Instance;
SNAPMIRE_RESET_WITH_PROCESS(AdsManager::Instance);

bool adsConnected() {
    return engine::Reachability::isConnected();
}

// Holds pointers to members rather than to objects, so the one static table serves a duplicate
// manager as well as the persistent one.
struct AdsManager::SlotInfo {
    const char* name;
    BannerView AdsManager::*field;
    std::string AdsManager::*unit;
    bool large;
    AdPosition position;
};

const AdsManager::SlotInfo& AdsManager::info(Slot slot) {
    // Rows must stay in the order of the Slot enum, because info() indexes by the enum's value.
    // BottomLeft is 5, so the sixth row has to be its row; a row out of place would send calls to
    // another position's banner.
    static const SlotInfo kSlots[] = {
        {"Top", &AdsManager::bannerViewTop, &AdsManager::bannerTopL, false, AdPosition::Top},
        {"Bottom", &AdsManager::bannerViewBottom, &AdsManager::bannerTopL, false, AdPosition::Bottom},
        {"Smart", &AdsManager::bannerViewSmart, &AdsManager::bannerTopL, false, AdPosition::Top},
        {"TopLeft", &AdsManager::bannerViewTopLeft, &AdsManager::bannerTopL, false, AdPosition::TopLeft},
        {"TopRight", &AdsManager::bannerViewTopRight, &AdsManager::bannerTopR, false, AdPosition::TopRight},
        {"BottomLeft", &AdsManager::bannerViewBottomLeft, &AdsManager::bannerBottomL, false,
         AdPosition::BottomLeft},
        {"BottomRight", &AdsManager::bannerViewBottomRight, &AdsManager::bannerBottomR, false,
         AdPosition::BottomRight},
        {"TopLeftLarge", &AdsManager::bannerViewTopLeftLarge, &AdsManager::bannerTopL, true,
         AdPosition::TopLeft},
        {"TopRightLarge", &AdsManager::bannerViewTopRightLarge, &AdsManager::bannerTopR, true,
         AdPosition::TopRight},
        {"BottomLeftLarge", &AdsManager::bannerViewBottomLeftLarge, &AdsManager::bannerBottomL, true,
         AdPosition::BottomLeft},
        {"BottomRightLarge", &AdsManager::bannerViewBottomRightLarge, &AdsManager::bannerBottomR, true,
         AdPosition::BottomRight},
    };
    return kSlots[static_cast<int>(slot)];
}

BannerView& AdsManager::field(Slot slot) {
    return this->*info(slot).field;
}

BannerView* AdsManager::banner(std::string_view position) {
    // BottomRightLarge serves as the last slot here and in onDestroy; a slot added after it would
    // be missed by both loops. The name must match exactly, including case.
    for (int i = 0; i <= static_cast<int>(Slot::BottomRightLarge); ++i)
        if (position == info(static_cast<Slot>(i)).name) return &field(static_cast<Slot>(i));
    return nullptr;
}

void AdsManager::start() {
    if (Instance.get()) {
        // A second manager (every scene that needs ads may carry one): its object goes at the end
        // of the frame, but it still starts the service and asks for an interstitial of its own.
        engine::destroy(&object());
    } else {
        // Published before the service is started below, so code that looks the manager up from
        // then on finds this one.
        Instance = this;
        publishAsInstance();
        publishAsRunning();
        engine::keepAcrossLoads(object());
    }
    // Cleared before the attempt, so the flag tells whether this start succeeded and not what was
    // set on the object.
    vantroFlag = false;
    AdsInitializaion();
}

// Goes through every slot; positions that never had a banner are skipped by the test in
// destroyBanner.
void AdsManager::onDestroy() {
    for (int i = 0; i <= static_cast<int>(Slot::BottomRightLarge); ++i)
        destroyBanner(static_cast<Slot>(i));
    DestroyInterstitialAd();
}

// Leaving early keeps vantroFlag false, which is how ShowInterstitialAd knows it must initialise
// later. The flag is set last, after the interstitial has been requested.
void AdsManager::AdsInitializaion() {
    if (!adsConnected()) {
        engine::Log::info("ads not initialized onStart");
        return;
    }
    if (auto* service = engine::ads::AdService::instance()) service->initialize(AppID);
    RequestAndLoadInterstitialAd();
    vantroFlag = true;
}

engine::ads::AdEventHandlers AdsManager::handlers() {
    // The manager outlives scenes but not necessarily its ads' events; a gone manager drops them.
    engine::Ref<AdsManager> self(this);
    // The callbacks are matched by position: loaded, failed, opened, closed, leaving. Swapping two
    // of the same signature would still compile but report the wrong event.
    return {[self] {
                if (AdsManager* m = self.get()) m->HandleOnAdLoaded();
            },
            [self](const std::string& message) {
                if (AdsManager* m = self.get()) m->HandleOnAdFailedToLoad(message);
            },
            [self] {
                if (AdsManager* m = self.get()) m->HandleOnAdOpened();
            },
            [self] {
                if (AdsManager* m = self.get()) m->HandleOnAdClosed();
            },
            [self] {
                if (AdsManager* m = self.get()) m->HandleOnAdLeavingApplication();
            }};
}

// Builds a new banner for the slot and starts loading it. With isTestAds on, BottomLeftLarge uses
// TestBannerID, the large size of 280 x 250 by default, and the bottom-left corner; test mode
// changes only the unit, not size or position. showBanner checks the connection before coming
// here, while the request and load operations come straight here.
void AdsManager::requestBanner(Slot slot) {
    const SlotInfo& s = info(slot);
    const std::string& unit = isTestAds ? TestBannerID : this->*s.unit;
    BannerView& view = field(slot);
    // The old banner is destroyed before its handle is overwritten; afterwards this field could no
    // longer reach it.
    if (view) view.destroy();
    AdSize size = s.large ? AdSize{largeBannerWidth, largeBannerHeight} : AdSize::standard();
    view = BannerView(unit, size, s.position);
    // Handlers go in before the load starts, so an event raised early in the load has somewhere to
    // go.
    view.setHandlers(handlers());
    view.loadAd(engine::ads::AdRequest{});
}

// Showing makes a new request each time, so it does not bring back a banner that was hidden; the
// hidden one is destroyed and replaced.
void AdsManager::showBanner(Slot slot) {
    if (adsConnected()) requestBanner(slot);
}

void AdsManager::hideBanner(Slot slot) {
    if (BannerView& view = field(slot)) view.hide();
}

void AdsManager::destroyBanner(Slot slot) {
    if (BannerView& view = field(slot)) view.destroy();
}

// Generates five methods per position, each a thin call with the matching Slot. The name is pasted
// into both the method and the enum value, so a position in the list needs a Slot of the same
// spelling.
#define SNAPMIRE_ADS_MANAGER_DEFS(Name)          \
    void AdsManager::RequestBanner##Name() {     \
        requestBanner(Slot::Name);               \
    }                                            \
    void AdsManager::LoadBanner##Name##Ad() {    \
        requestBanner(Slot::Name);               \
    }                                            \
    void AdsManager::ShowBanner##Name() {        \
        showBanner(Slot::Name);                  \
    }                                            \
    void AdsManager::HideBanner##Name() {        \
        hideBanner(Slot::Name);                  \
    }                                            \
    void AdsManager::DestroyBanner##Name##Ad() { \
        destroyBanner(Slot::Name);               \
    }
SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_ADS_MANAGER_DEFS)
#undef SNAPMIRE_ADS_MANAGER_DEFS

void AdsManager::RequestAndLoadInterstitialAd() {
    // Same sequence as for a banner: release the old ad, create a new one, attach handlers, then
    // load.
    const std::string& unit = isTestAds ? TestInterstitalID : InterstitalID;
    if (interstitialAd) interstitialAd.destroy();
    interstitialAd = engine::ads::InterstitialAd(unit);
    interstitialAd.setHandlers(handlers());
    interstitialAd.loadAd(engine::ads::AdRequest{});
}

// Loads again on the existing interstitial object, whereas RequestAndLoadInterstitialAd replaces
// the object.
void AdsManager::LoadInterstitialAds() {
    if (adsConnected()) interstitialAd.loadAd(engine::ads::AdRequest{});
}

// Has three outcomes when connected: not yet initialised, so it initialises and returns; loaded,
// so it shows the ad; not loaded, so it shows nothing and requests a fresh ad for a later call.
void AdsManager::ShowInterstitialAd() {
    if (!adsConnected()) return;
    if (!vantroFlag) {
        // Start-up found no connection: initialise now; nothing is shown on this call.
        engine::Log::info("vantroFlag = false, so initializing here...");
        if (auto* service = engine::ads::AdService::instance()) service->initialize(AppID);
        RequestAndLoadInterstitialAd();
        vantroFlag = true;
        return;
    }
    engine::Log::info("vantroFlag = true........");
    if (interstitialAd.isLoaded()) {
        interstitialAd.show();
        LoadInterstitialAds();
    } else {
        engine::Log::info("vantro not loaded, so loading again........");
    }
    RequestAndLoadInterstitialAd();
}

void AdsManager::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd.destroy();
}

// The handlers change no state; whether an interstitial is ready is read from isLoaded() at the
// time of showing.
void AdsManager::HandleOnAdLoaded() {
    engine::Log::info("HandleAdLoaded event received");
}

void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    engine::Log::info("HandleFailedToReceiveAd event received with message: ", message);
}

void AdsManager::HandleOnAdOpened() {
    engine::Log::info("HandleAdOpened event received");
}

void AdsManager::HandleOnAdClosed() {
    engine::Log::info("HandleAdClosed event received");
}

void AdsManager::HandleOnAdLeavingApplication() {
    engine::Log::info("HandleAdLeavingApplication event received");
}

void AdsManager::registerOperations() {
    using engine::OperationRegistry;
// Builds the operation names from the position, so BottomLeftLarge yields
// "ShowBannerBottomLeftLarge". Each expansion ends in a comma, which is why the next row follows
// the list directly.
#define SNAPMIRE_ADS_MANAGER_ROWS(Name)                               \
    {"RequestBanner" #Name, &AdsManager::RequestBanner##Name},        \
        {"LoadBanner" #Name "Ad", &AdsManager::LoadBanner##Name##Ad}, \
        {"ShowBanner" #Name, &AdsManager::ShowBanner##Name},          \
        {"HideBanner" #Name, &AdsManager::HideBanner##Name},          \
        {"DestroyBanner" #Name "Ad", &AdsManager::DestroyBanner##Name##Ad},
    // HandleOnAdFailedToLoad has no row; it takes a message, while the methods listed take no
    // arguments.
    constexpr engine::OperationRow<AdsManager> kAdsManager[] = {
        {"AdsInitializaion", &AdsManager::AdsInitializaion},
        SNAPMIRE_AD_BANNER_POSITIONS(SNAPMIRE_ADS_MANAGER_ROWS){"RequestAndLoadInterstitialAd",
                                                                &AdsManager::RequestAndLoadInterstitialAd},
        {"LoadInterstitialAds", &AdsManager::LoadInterstitialAds},
        {"ShowInterstitialAd", &AdsManager::ShowInterstitialAd},
        {"DestroyInterstitialAd", &AdsManager::DestroyInterstitialAd},
        {"HandleOnAdLoaded", &AdsManager::HandleOnAdLoaded},
        {"HandleOnAdOpened", &AdsManager::HandleOnAdOpened},
        {"HandleOnAdClosed", &AdsManager::HandleOnAdClosed},
        {"HandleOnAdLeavingApplication", &AdsManager::HandleOnAdLeavingApplication},
    };
#undef SNAPMIRE_ADS_MANAGER_ROWS
    OperationRegistry::add("AdsManager", kAdsManager);
}

}  // namespace game
