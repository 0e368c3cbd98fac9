/*
 * Runs the ad service inside an engine in steps of 0.1 s and checks what the handles, the
 * drawables and the recorded events say. The fixture sets a load latency of 0.5 s, so three frames
 * are too few for a load and six are enough. Handles find the service through
 * AdService::instance(), and events reach a log only during a frame. The two layout tests call
 * static functions and need no service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/kits/app_services/reachability.h"

using namespace engine;
using namespace engine::ads;

namespace {

constexpr float kDt = 0.1f;

// Records every event of one ad, in order.
struct EventLog {
    std::vector<std::string> events;
    AdEventHandlers handlers() {
        // The order follows the fields of AdEventHandlers; four of the five share a type, so a
        // swap would compile and record wrong names. The functions point at this log, which must
        // stay in place while they can be called.
        return {[this] { events.push_back("loaded"); },
                [this](const std::string& m) { events.push_back("failed: " + m); },
                [this] { events.push_back("opening"); }, [this] { events.push_back("closed"); },
                [this] { events.push_back("leaving"); }};
    }
};

class AdServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine_ = std::make_unique<Engine>();
        AdServiceSettings s;
        s.loadLatencySeconds = 0.5;
        service_ = std::make_unique<AdService>(s);
        engine_->addSystem(service_.get());
        service_->initialize("app-id");
    }
    void TearDown() override {
        // The engine goes first because it was given a raw pointer to the service. A test may
        // already have emptied service_, and resetting it again does nothing.
        engine_.reset();
        service_.reset();
        resetProcessState();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame(kDt);
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AdService> service_;
};

TEST_F(AdServiceTest, BannerShowsItselfOnceLoadedAndHideKeepsTheHandle) {
    EventLog log;
    BannerView banner("unit-top-left", AdSize::standard(), AdPosition::TopLeft);
    banner.setHandlers(log.handlers());
    banner.loadAd(AdRequest{});
    frames(3);  // 0.3 s of the 0.5 s latency
    EXPECT_FALSE(banner.visible());
    EXPECT_TRUE(service_->drawables().empty());

    frames(3);
    EXPECT_TRUE(banner.visible());
    EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
    auto shown = service_->drawables();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, AdDrawable::Kind::Banner);
    EXPECT_EQ(shown[0].label, "Test ad: unit-top-left");
    EXPECT_EQ(shown[0].rect.x, 0.f);
    EXPECT_EQ(shown[0].rect.width, 320.f);

    banner.hide();
    EXPECT_FALSE(banner.visible());
    EXPECT_TRUE(banner.alive());
    EXPECT_TRUE(service_->drawables().empty());
    banner.show();
    EXPECT_TRUE(banner.visible());

    banner.destroy();
    EXPECT_FALSE(banner.alive());
    EXPECT_TRUE(bool(banner));  // the field keeps the released handle
    banner.hide();              // and calls on it do nothing
    EXPECT_TRUE(service_->drawables().empty());
}

TEST_F(AdServiceTest, LoadsRunOnRealTimeWhileTheGameIsPaused) {
    BannerView banner("unit", AdSize::standard(), AdPosition::Top);
    banner.loadAd(AdRequest{});
    // Scaled time would add up to less than a millionth of a second over six frames, so only the
    // unscaled clock can finish the load.
    Time::setTimeScale(0.000001f);
    frames(6);
    EXPECT_TRUE(banner.visible());
}

TEST_F(AdServiceTest, InterstitialNotLoadedYetThenShownUntilClosed) {
    service_->settings().interstitialCloseDelaySeconds = 1.0;
    EventLog log;
    InterstitialAd ad("unit-interstitial");
    ad.setHandlers(log.handlers());
    EXPECT_FALSE(ad.isLoaded());
    ad.show();  // not ready: nothing happens
    ad.loadAd(AdRequest{});
    frames(2);
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_FALSE(ad.isShowing());

    frames(4);
    ASSERT_TRUE(ad.isLoaded());
    ad.show();
    EXPECT_TRUE(ad.isShowing());
    EXPECT_FALSE(ad.isLoaded());  // one show per load
    auto shown = service_->drawables();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, AdDrawable::Kind::Interstitial);
    EXPECT_EQ(shown[0].rect.width, 1280.f);
    EXPECT_EQ(shown[0].rect.height, 720.f);
    EXPECT_FALSE(shown[0].closable);

    // Before its close button appears, the ad takes every click and key and stays.
    frames(1);
    // The rectangle is a copy, starting at (1200, 16) with sides of 64, and stays usable in later
    // frames. The ad has been up 0.1 s of its 1 s delay, so this click on the button is taken
    // without closing it.
    AdRect close = shown[0].close;
    EXPECT_TRUE(service_->handleClick(close.x + close.width / 2, close.y + close.height / 2));
    EXPECT_TRUE(service_->handleKey());
    EXPECT_TRUE(ad.isShowing());

    frames(10);  // past the delay
    shown = service_->drawables();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].closable);
    EXPECT_TRUE(service_->handleClick(600, 300));  // off the close button: taken, still on screen
    EXPECT_TRUE(ad.isShowing());
    EXPECT_TRUE(service_->handleClick(close.x + close.width / 2, close.y + close.height / 2));
    EXPECT_FALSE(ad.isShowing());
    // The ad left the screen inside the click itself, while the closed event waits for the next
    // frame.
    EXPECT_FALSE(service_->handleKey());  // nothing left to dismiss
    frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdServiceTest, InterstitialDestroyedWhileShownStaysUntilClosed) {
    // The game replaces its interstitial right after showing it; the one on screen must stay.
    service_->settings().interstitialCloseDelaySeconds = 0.0;
    EventLog log;
    InterstitialAd ad("unit");
    ad.setHandlers(log.handlers());
    ad.loadAd(AdRequest{});
    frames(6);
    ad.show();
    // Marks the ad released instead of erasing it, so the handle is dead while the service still
    // shows the ad.
    ad.destroy();
    EXPECT_FALSE(ad.alive());
    EXPECT_TRUE(service_->interstitialShowing());
    frames(1);
    EXPECT_TRUE(service_->handleKey());
    // The next frame delivers closed to the released ad's handlers and only then erases it, which
    // brings the live count to 0.
    frames(2);
    EXPECT_FALSE(service_->interstitialShowing());
    EXPECT_EQ(service_->liveAdCount(), 0u);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(AdServiceTest, BannersKeepOffTheKeepOutZones) {
    // A joystick in the bottom-left corner, buttons in the bottom-right one.
    std::vector<AdRect> zones = {{50, 410, 260, 260}, {975, 545, 250, 120}};
    // The source holds a reference to zones and is asked every frame until it is removed below, so
    // the vector must outlive that.
    int id = service_->addKeepOut(
        [&zones](int, int, std::vector<AdRect>& out) { out.insert(out.end(), zones.begin(), zones.end()); });
    BannerView large("unit", AdSize{280, 250}, AdPosition::BottomLeft);
    large.loadAd(AdRequest{});
    BannerView small("unit", AdSize::standard(), AdPosition::TopLeft);
    small.loadAd(AdRequest{});
    frames(6);
    // BottomLeft covers x 0 to 280 and y 470 to 720, which meets the joystick zone. TopLeft is 470
    // away by centres and Bottom 500, so TopLeft wins.
    EXPECT_EQ(service_->placedPosition(large.id()), AdPosition::TopLeft);  // nearest free corner
    // Banners are not zones to one another, so both may take the same corner.
    EXPECT_EQ(service_->placedPosition(small.id()), AdPosition::TopLeft);  // free where it was asked
    EXPECT_EQ(service_->drawables()[0].rect.y, 0.f);

    // Once the controls are gone the banner goes back where it was asked for.
    service_->removeKeepOut(id);
    frames(1);
    EXPECT_EQ(service_->placedPosition(large.id()), AdPosition::BottomLeft);
}

TEST(AdLayoutTest, FreePositionIsTheNearestOneThatCoversNoZone) {
    const AdSize large{280, 250};
    struct Case {
        const char* name;
        std::vector<AdRect> zones;
        AdPosition wanted, expected;
    };
    // With the left column taken, Bottom is 500 away by centres, Top about 686 and the right
    // corners at least 1000. With the whole screen taken nothing is free, and the requested
    // position comes back.
    const Case cases[] = {
        {"nothing in the way", {}, AdPosition::BottomLeft, AdPosition::BottomLeft},
        {"bottom-left taken", {{50, 410, 260, 260}}, AdPosition::BottomLeft, AdPosition::TopLeft},
        {"left column taken", {{0, 0, 300, 720}}, AdPosition::BottomLeft, AdPosition::Bottom},
        {"whole screen taken", {{0, 0, 1280, 720}}, AdPosition::BottomRight, AdPosition::BottomRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdService::freePosition(large, c.wanted, c.zones, 1280, 720), c.expected);
    }
}

TEST_F(AdServiceTest, LoadFailuresCarryAMessage) {
    struct Case {
        const char* name;
        bool offline, unreachable;
        double fillRate;
        const char* unit;
        const char* expected;
    };
    // Each row trips one check of finishLoad while the others would pass. A fill rate of 0 refuses
    // every request, as the random number is never below 0.
    const Case cases[] = {
        {"offline setting", true, false, 1.0, "unit", "failed: Network error: the internet is not reachable"},
        {"no internet", false, true, 1.0, "unit", "failed: Network error: the internet is not reachable"},
        {"no fill", false, false, 0.0, "unit", "failed: No fill: no ad was available for this request"},
        {"empty unit id", false, false, 1.0, "", "failed: Invalid request: the ad unit id is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service_->settings().offline = c.offline;
        service_->settings().fillRate = c.fillRate;
        Reachability::setOffline(c.unreachable);
        EventLog bannerLog, interstitialLog;
        BannerView banner(c.unit, AdSize{280, 250}, AdPosition::BottomLeft);
        banner.setHandlers(bannerLog.handlers());
        banner.loadAd(AdRequest{});
        InterstitialAd ad(c.unit);
        ad.setHandlers(interstitialLog.handlers());
        ad.loadAd(AdRequest{});
        frames(6);
        EXPECT_EQ(bannerLog.events, std::vector<std::string>{c.expected});
        EXPECT_EQ(interstitialLog.events, std::vector<std::string>{c.expected});
        EXPECT_FALSE(banner.visible());
        EXPECT_FALSE(ad.isLoaded());
        // Both ads leave the service before the logs their handlers point at go out of scope.
        banner.destroy();
        ad.destroy();
    }
}

TEST_F(AdServiceTest, FillRateIsSeededAndRepeatable) {
    auto run = [&](uint64_t seed) {
        AdServiceSettings s;
        // No latency makes each load due on the very next frame, so every pass draws exactly one
        // random number and adds one character.
        s.loadLatencySeconds = 0.0;
        s.fillRate = 0.5;
        s.seed = seed;
        AdService service(s);  // the newest service is the current one
        engine_->addSystem(&service);
        std::string pattern;
        for (int i = 0; i < 32; ++i) {
            InterstitialAd ad("unit");
            ad.loadAd(AdRequest{});
            frames(1);
            pattern += ad.isLoaded() ? '1' : '0';
            ad.destroy();
        }
        engine_->removeSystem(&service);
        return pattern;
    };
    std::string a = run(7);
    EXPECT_EQ(a, run(7));
    // A mix of both shows that 0.5 really splits the loads; equality alone would also hold for a
    // constant pattern.
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

TEST_F(AdServiceTest, HandlersMayReplaceTheirOwnAd) {
    // The game's managers destroy and recreate ads from inside event handlers.
    InterstitialAd ad("unit");
    InterstitialAd replacement;
    // Here destroy() erases the ad whose handler is running. The service calls a copy of the
    // handler, so the captured references are still good afterwards.
    ad.setHandlers({[&] {
                        ad.destroy();
                        replacement = InterstitialAd("unit");
                        replacement.loadAd(AdRequest{});
                    },
                    nullptr, nullptr, nullptr, nullptr});
    ad.loadAd(AdRequest{});
    frames(6);
    EXPECT_FALSE(ad.alive());
    // The replacement's latency starts when the handler runs, so it needs a second round of
    // frames.
    frames(6);
    EXPECT_TRUE(replacement.isLoaded());
}

TEST_F(AdServiceTest, BannerClickFollowsTheAdAndHandlesWithoutServiceAreInert) {
    EventLog log;
    BannerView banner("unit", AdSize::standard(), AdPosition::BottomRight);
    banner.setHandlers(log.handlers());
    banner.loadAd(AdRequest{});
    frames(6);
    EXPECT_FALSE(service_->handleClick(10, 10));    // outside the banner
    // The banner spans x 960 to 1280 and y 670 to 720. The click queues three events, delivered
    // together in the next frame.
    EXPECT_TRUE(service_->handleClick(1270, 710));  // inside, bottom-right corner
    frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));

    engine_->removeSystem(service_.get());
    // The destructor clears the current service. A new handle then gets id 0, while banner keeps
    // its old id but has no service to ask.
    service_.reset();
    BannerView orphan("unit", AdSize::standard(), AdPosition::Top);
    EXPECT_FALSE(orphan);
    orphan.loadAd(AdRequest{});
    banner.destroy();
    EXPECT_FALSE(banner.alive());
}

TEST(AdLayoutTest, SixPositionsOnTheReferenceAndOtherScreens) {
    struct Case {
        AdPosition position;
        AdSize size;
        int w, h;
        AdRect expected;
    };
    // Bottom gives x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670. In the last row both ratios
    // are 2, so the banner is 640 x 100 and starts at 2560 - 640 = 1920.
    const Case cases[] = {
        {AdPosition::Top, AdSize::standard(), 1280, 720, {480, 0, 320, 50}},
        {AdPosition::Bottom, AdSize::standard(), 1280, 720, {480, 670, 320, 50}},
        {AdPosition::TopLeft, AdSize::standard(), 1280, 720, {0, 0, 320, 50}},
        {AdPosition::TopRight, AdSize::standard(), 1280, 720, {960, 0, 320, 50}},
        {AdPosition::BottomLeft, AdSize{280, 250}, 1280, 720, {0, 470, 280, 250}},
        {AdPosition::BottomRight, AdSize{280, 250}, 1280, 720, {1000, 470, 280, 250}},
        {AdPosition::TopRight, AdSize::standard(), 2560, 1440, {1920, 0, 640, 100}},  // twice the density
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.position));
        AdRect r = AdService::bannerRect(c.size, c.position, c.w, c.h);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
