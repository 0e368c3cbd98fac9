// The ad manager on the simulated ad service: start-up online and offline, the duplicate manager,
// banner ids, sizes and replacement, hiding without a connection, the interstitial's show rules, the
// placement components and the ad buttons of DemoScript.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/kits/app_services/reachability.h"
#include "game/ads/ad_triggers.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_operations.h"
#include "game/ads/demo_script.h"
#include "game/contracts/ad_placement.h"

using namespace engine;
using engine::ads::AdPosition;
using engine::ads::AdService;
using game::AdsManager;

namespace {

// How many managers the Menu scene builds. The scene function reads it each time the scene is
// loaded, so a test sets it before startMenu(); SetUp puts it back to 1.
int managersInScene = 1;

// Every id is a different string, so the unit id of an ad tells which field it was taken from.
game::AdsManager& addManager(const char* name = "AdsManager") {
    auto& m = createObject(name)->add<AdsManager>();
    m.AppID = "app";
    m.bannerTopL = "top-left";
    m.bannerTopR = "top-right";
    m.bannerBottomL = "bottom-left";
    m.bannerBottomR = "bottom-right";
    m.InterstitalID = "interstitial";
    m.TestBannerID = "test-banner";
    m.TestInterstitalID = "test-interstitial";
    return m;
}

// Runs the engine by hand against a simulated ad service. The engine is given the service as a
// plain pointer while the fixture owns it, and members are destroyed in reverse order, service
// first. TearDown therefore has to take the service out of the engine before either goes.
class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process-wide state such as the published manager outlives a test, so the reset comes
        // before anything is registered or created.
        resetProcessState();
        Log::clear();
        managersInScene = 1;
        game::registerAdsOperations();
        ads::AdServiceSettings s;
        // At 60 frames a second 0.1 s is about 6 frames: after frames(10) a load has finished,
        // after frames(1) it is still under way.
        s.loadLatencySeconds = 0.1;
        service = std::make_unique<AdService>(s);
        engine.addSystem(service.get());
        engine.scenes().add("Menu", [] {
            // The manager created first carries the plain name and any further one is called
            // "SecondManager", which lets a test look each up by path.
            for (int i = 0; i < managersInScene; ++i)
                addManager(i == 0 ? "AdsManager" : "SecondManager");
        });
        engine.scenes().add("Level", [] { createObject("LevelThing"); });
    }
    void TearDown() override {
        engine.removeSystem(service.get());
        resetProcessState();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.f / 60.f);
    }
    // Runs one frame after the scene starts; the tests look at the manager's start-up results only
    // after that.
    void startMenu() {
        engine.startWith("Menu");
        frames(1);
    }
    // Dereferences without a check, so it is for use only after a scene with a manager has
    // started.
    AdsManager& manager() { return *AdsManager::Instance.get(); }
    const AdService::Ad* ad(const ads::BannerView& v) { return service->find(v.id()); }

    Engine engine;
    std::unique_ptr<AdService> service;
};

}  // namespace

// A single live ad after the start means the interstitial alone was requested, since a banner
// would make it two. The handle is alive as soon as the request is made, but isLoaded() is checked
// only after 10 frames, past the load latency.
TEST_F(AdsManagerTest, OnlineStartInitialisesAndRequestsAnInterstitialButNoBanner) {
    startMenu();
    ASSERT_NE(AdsManager::Instance.get(), nullptr);
    // The manager's own static and the contract's reference must name the same object, or
    // placements would talk to another manager than the buttons do.
    EXPECT_EQ(game::contracts::AdPlacement::instance(), AdsManager::Instance.get());
    EXPECT_TRUE(manager().vantroFlag);
    EXPECT_TRUE(service->initialized());
    EXPECT_EQ(service->appId(), "app");
    EXPECT_EQ(service->liveAdCount(), 1u);
    EXPECT_TRUE(manager().interstitialAd.alive());
    frames(10);
    EXPECT_TRUE(manager().interstitialAd.isLoaded());
    EXPECT_TRUE(Log::contains("HandleAdLoaded event received"));
}

TEST_F(AdsManagerTest, SecondManagerGoesAfterItsFrameAndTheFirstLivesAcrossLoads) {
    managersInScene = 2;
    startMenu();
    AdsManager* first = engine.world().findPath("/AdsManager")->get<AdsManager>();
    EXPECT_EQ(AdsManager::Instance.get(), first);
    EXPECT_EQ(engine.world().findPath("/SecondManager"), nullptr);  // gone at the end of the frame
    EXPECT_EQ(service->liveAdCount(), 1u);  // the interstitial it asked for went with it

    // Level has no manager of its own, so an Instance that is still `first` must have lived
    // through the load.
    Scenes::load("Level");
    frames(2);
    EXPECT_EQ(Scenes::activeName(), "Level");
    EXPECT_EQ(AdsManager::Instance.get(), first);
    // Scenes with a manager of their own keep the first one, and their duplicates leave nothing.
    for (int i = 0; i < 3; ++i) {
        // managersInScene is still 2, so three loads of Menu build six more managers. A count of
        // one live ad afterwards shows that none of them left an interstitial behind.
        Scenes::load("Menu");
        frames(2);
    }
    EXPECT_EQ(AdsManager::Instance.get(), first);
    EXPECT_EQ(service->liveAdCount(), 1u);
}

// Covers both sides of the connection rule: showing and loading need a connection, hiding does
// not.
TEST_F(AdsManagerTest, OfflineRequestsNothingShowsNothingAndHidesStillWork) {
    Reachability::setOffline(true);
    startMenu();
    EXPECT_TRUE(Log::contains("ads not initialized onStart"));
    EXPECT_FALSE(manager().vantroFlag);
    EXPECT_FALSE(service->initialized());
    manager().ShowBannerTopLeft();
    manager().ShowBannerBottomLeftLarge();
    manager().LoadInterstitialAds();
    EXPECT_EQ(service->liveAdCount(), 0u);
    // The field is still an empty handle here, which is stricter than holding a handle to an ad
    // that is no longer alive.
    EXPECT_FALSE(manager().bannerViewTopLeft);

    // A banner shown while online is hidden without asking for the connection.
    Reachability::setOffline(false);
    // Start-up was skipped for lack of a connection, yet this show call alone leads to a visible
    // banner within 10 frames.
    manager().ShowBannerBottomLeftLarge();
    frames(10);
    ASSERT_TRUE(manager().bannerViewBottomLeftLarge.visible());
    Reachability::setOffline(true);
    manager().HideBannerBottomLeftLarge();
    EXPECT_FALSE(manager().bannerViewBottomLeftLarge.visible());
    // Hiding is not destroying: the ad stays alive in the service and only its visibility changes.
    EXPECT_TRUE(manager().bannerViewBottomLeftLarge.alive());
}

// The first press finds the manager uninitialised, so it initialises and requests but shows
// nothing. The 10 frames let that request load, and the second press then has something to show.
TEST_F(AdsManagerTest, StartedOfflineTheFirstPressOnlineInitialisesAndTheNextShows) {
    Reachability::setOffline(true);
    startMenu();
    Reachability::setOffline(false);
    manager().ShowInterstitialAd();
    EXPECT_TRUE(Log::contains("vantroFlag = false, so initializing here..."));
    EXPECT_TRUE(manager().vantroFlag);
    EXPECT_FALSE(service->interstitialShowing());
    frames(10);
    manager().ShowInterstitialAd();
    EXPECT_TRUE(Log::contains("vantroFlag = true........"));
    EXPECT_TRUE(service->interstitialShowing());
    // After every attempt a fresh interstitial is on its way.
    EXPECT_TRUE(manager().interstitialAd.alive());
    // The service is showing the old interstitial while the manager's field already holds its
    // successor, so this handle must not report itself as showing.
    EXPECT_FALSE(manager().interstitialAd.isShowing());
    frames(1);
    EXPECT_TRUE(Log::contains("HandleAdOpened event received"));
}

// Only one frame, about 0.017 s of the 0.1 s latency, has passed, so the press meets an
// interstitial that is still loading.
TEST_F(AdsManagerTest, InterstitialNotLoadedIsRequestedAgainAtOnce) {
    startMenu();
    // A copy of the handle is kept because the press overwrites the field; only the copy can show
    // that the old ad was released.
    ads::InterstitialAd before = manager().interstitialAd;
    manager().ShowInterstitialAd();  // still loading
    EXPECT_TRUE(Log::contains("vantro not loaded, so loading again........"));
    EXPECT_FALSE(service->interstitialShowing());
    EXPECT_FALSE(before.alive());
    EXPECT_TRUE(manager().interstitialAd.alive());
}

TEST_F(AdsManagerTest, ShowingABannerAgainReplacesItWithAFreshOne) {
    startMenu();
    manager().ShowBannerBottomLeftLarge();
    // The copied handle goes on naming the first banner after the field has moved on, so the two
    // can be compared by id.
    ads::BannerView first = manager().bannerViewBottomLeftLarge;
    frames(10);
    ASSERT_TRUE(first.visible());
    manager().ShowBannerBottomLeftLarge();
    EXPECT_FALSE(first.alive());
    EXPECT_TRUE(manager().bannerViewBottomLeftLarge.alive());
    EXPECT_NE(manager().bannerViewBottomLeftLarge.id(), first.id());
    // Hidden, it comes back only through another show, as a new banner.
    frames(10);
    manager().HideBannerBottomLeftLarge();
    ads::BannerView hidden = manager().bannerViewBottomLeftLarge;
    manager().ShowBannerBottomLeftLarge();
    EXPECT_FALSE(hidden.alive());
    // Destroy keeps the released handle in the field.
    manager().DestroyBannerBottomLeftLargeAd();
    // The two checks differ: the handle converts to true because it was once given an ad, while
    // alive() asks whether that ad still exists. Code that tests only the handle would take a
    // destroyed banner for a usable one.
    EXPECT_TRUE(bool(manager().bannerViewBottomLeftLarge));
    EXPECT_FALSE(manager().bannerViewBottomLeftLarge.alive());
}

// Goes through all eleven positions twice, once with the real ids and once in test mode, for 22
// shows on one manager.
TEST_F(AdsManagerTest, EachPositionHasItsIdSizeAndScreenPlace) {
    startMenu();
    struct Case {
        const char* position;
        const char* unit;
        bool large;
        AdPosition at;
    };
    // Top, Bottom and Smart have no id of their own and use the top-left one. Smart also shares
    // its place and standard size with Top, so those two rows differ only in the operation called.
    const Case cases[] = {
        {"Top", "top-left", false, AdPosition::Top},
        {"Bottom", "top-left", false, AdPosition::Bottom},
        {"Smart", "top-left", false, AdPosition::Top},
        {"TopLeft", "top-left", false, AdPosition::TopLeft},
        {"TopRight", "top-right", false, AdPosition::TopRight},
        {"BottomLeft", "bottom-left", false, AdPosition::BottomLeft},
        {"BottomRight", "bottom-right", false, AdPosition::BottomRight},
        {"TopLeftLarge", "top-left", true, AdPosition::TopLeft},
        {"TopRightLarge", "top-right", true, AdPosition::TopRight},
        {"BottomLeftLarge", "bottom-left", true, AdPosition::BottomLeft},
        {"BottomRightLarge", "bottom-right", true, AdPosition::BottomRight},
    };
    // Width and height are unequal, so a size with the two swapped would fail the comparison.
    manager().largeBannerWidth = 300;
    manager().largeBannerHeight = 260;
    for (bool test : {false, true}) {
        manager().isTestAds = test;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.position) + (test ? " in test mode" : ""));
            // The operation is looked up by name, for example "AdsManager.ShowBannerTopLeft", so a
            // position missing from the registration fails here even if its method works.
            const Operation* show =
                OperationRegistry::find(std::string("AdsManager.ShowBanner") + c.position);
            ASSERT_NE(show, nullptr);
            OperationRegistry::call(*show, manager());
            const AdService::Ad* a = ad(*manager().banner(c.position));
            ASSERT_NE(a, nullptr);
            // Test mode replaces all the banner ids with a single one, but size and place must
            // stay those of the position.
            EXPECT_EQ(a->adUnitId, test ? "test-banner" : c.unit);
            EXPECT_EQ(a->size, (c.large ? ads::AdSize{300, 260} : ads::AdSize::standard()));
            EXPECT_EQ(a->position, c.at);
        }
    }
    // isTestAds is still true from the last round of the loop, so the new interstitial has to
    // carry the test id.
    manager().RequestAndLoadInterstitialAd();
    EXPECT_EQ(service->find(manager().interstitialAd.id())->adUnitId, "test-interstitial");
}

TEST_F(AdsManagerTest, FailedLoadsAreLoggedWithTheServicesMessage) {
    // Has to be set before the start, because starting already requests the interstitial whose
    // failure is expected here.
    service->settings().fillRate = 0.0;
    startMenu();
    frames(10);
    EXPECT_TRUE(
        Log::contains("HandleFailedToReceiveAd event received with message: No fill: no ad was available for "
                      "this request"));
}

TEST_F(AdsManagerTest, PlacementComponentsAndDemoButtons) {
    startMenu();
    // Lets the interstitial from start-up finish loading; LoadingInterstitial below gets a single
    // frame and can show only one that is ready.
    frames(10);
    Object* panel = createObject("Panel");
    panel->add<game::MediumBanner>();
    frames(10);
    EXPECT_TRUE(manager().bannerViewBottomLeftLarge.visible());
    // Switching the object off is enough to hide the banner; the component needs no call of its
    // own.
    panel->setActive(false);
    EXPECT_FALSE(manager().bannerViewBottomLeftLarge.visible());

    createObject("Loading")->add<game::LoadingInterstitial>();
    frames(1);
    EXPECT_TRUE(service->interstitialShowing());

    auto& demo = createObject("Demo")->add<game::DemoScript>();
    demo.ShowBannerTopRight();
    frames(10);
    EXPECT_TRUE(manager().bannerViewTopRight.visible());
    Reachability::setOffline(true);
    // A second show would replace the banner and change its id, so an equal id proves that the
    // offline press did nothing.
    ads::BannerView shown = manager().bannerViewTopRight;
    demo.ShowBannerTopRight();  // offline: nothing
    EXPECT_EQ(manager().bannerViewTopRight.id(), shown.id());
    demo.HideBannerTopRight();  // hides without the connection
    EXPECT_FALSE(manager().bannerViewTopRight.visible());
}

// Starts in Level, which has no manager, so instance() is null for both components. They must get
// through their frames without a crash and without an ad request.
TEST_F(AdsManagerTest, WithoutAManagerPlacementsDoNothing) {
    engine.startWith("Level");
    frames(1);
    createObject("Panel")->add<game::MediumBanner>();
    createObject("Loading")->add<game::vantrofirst>();
    frames(2);
    EXPECT_EQ(service->liveAdCount(), 0u);
}
