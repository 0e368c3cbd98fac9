// AdService: a simulated mobile advertising service, behaving like a real one without touching the
// network.
//
// The game initialises it with an application id, creates banners (an ad-unit id, a size and one of
// six screen positions) and one interstitial, loads them with an empty request and reacts to their
// five events. A load completes after a set latency of real (unscaled) time, so pausing the game
// does not hold ads back; it fails when the service is offline (or the internet is unreachable), or
// when the simulated fill rate, drawn from the service's own seeded random, finds no ad. A loaded
// banner appears on screen by itself; a shown interstitial covers the screen and takes every click
// and key until its close button appears (after `interstitialCloseDelaySeconds` of real time); then
// the close button or a key (the phone's back button) dismisses it. The ads on screen are listed as
// drawables for the renderer.
//
// Keep-out zones: the game may name parts of the screen a banner must never cover (the on-screen
// controls of a running level). A banner whose position would cover one is shown at the nearest
// position that is free (the closest by the distance between the two placements' centres), and the
// log says so once per move; when no position is free it stays where it was asked for.
//
// The handles (BannerView, InterstitialAd) are plain ids: copying them is free, and every call on a
// handle whose ad was destroyed, or when no service runs, does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/kits/ads/ad_types.h"

namespace engine::ads {

// Ad sizes are in units of one pixel on this screen; larger screens scale them up.
struct AdDensity {
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;
};

struct AdServiceSettings {
    double loadLatencySeconds = 1.0;
    double fillRate = 1.0;  // chance, 0..1, that a load finds an ad
    bool offline = false;
    uint64_t seed = 1;
    // Real seconds a shown interstitial waits before its close button appears.
    double interstitialCloseDelaySeconds = 2.0;
    // The screen the drawables are laid out on (the renderer passes the real size to layout()).
    int referenceWidth = AdDensity::kReferenceWidth;
    int referenceHeight = AdDensity::kReferenceHeight;
};

class AdService : public EngineSystem {
  public:
    explicit AdService(AdServiceSettings settings = {});
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The most recently created live service, or null.
    static AdService* instance();

    AdServiceSettings& settings() { return settings_; }
    void setOffline(bool offline) { settings_.offline = offline; }

    // Nothing is awaited; loads work before it too, as with the real services.
    void initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    // Delivers due loads and queued events (beginFrame, so handlers run before the frame's updates).
    void beginFrame() override;

    // Input: a click (screen pixels, on a screen of the given size) or any key. A shown interstitial
    // is dismissed by either; a click on a banner counts as following the ad. Returns true when the
    // ad service took the input, so the game does not see it.
    bool handleClick(float x, float y, int screenWidth, int screenHeight);
    // A click on the reference screen.
    bool handleClick(float x, float y) {
        return handleClick(x, y, settings_.referenceWidth, settings_.referenceHeight);
    }
    bool handleKey();

    // Ads on screen, at the reference screen size or at another size.
    std::vector<AdDrawable> drawables() const;
    void layout(int screenWidth, int screenHeight, std::vector<AdDrawable>& out) const;
    static AdRect bannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight);

    bool interstitialShowing() const;
    size_t liveAdCount() const { return ads_.size(); }

    // Keep-out zones: a source fills `out` with screen rectangles (pixels from the top left, on a
    // screen of the given size) no banner may cover. Returns an id for removeKeepOut.
    using KeepOutSource = std::function<void(int screenWidth, int screenHeight, std::vector<AdRect>& out)>;
    int addKeepOut(KeepOutSource source);
    void removeKeepOut(int id);
    // Where a banner asked for at `wanted` is shown, given the zones on the reference screen.
    static AdPosition freePosition(AdSize size, AdPosition wanted, const std::vector<AdRect>& zones,
                                   int screenWidth, int screenHeight);
    // Where the banner with this handle id is shown now (its asked-for position until it is placed).
    AdPosition placedPosition(uint32_t id) const;

    // --- Used by the handles. ---
    struct Ad;
    uint32_t create(bool interstitial, std::string adUnitId, AdSize size, AdPosition position);
    Ad* find(uint32_t id);
    const Ad* find(uint32_t id) const;
    void load(uint32_t id);
    void destroy(uint32_t id);
    void setHandlers(uint32_t id, AdEventHandlers handlers);
    void setHidden(uint32_t id, bool hidden);
    bool showInterstitial(uint32_t id);

    struct Ad {
        uint32_t id = 0;
        bool interstitial = false;
        std::string adUnitId;
        std::string label;  // what the placeholder shows
        AdSize size;
        AdPosition position = AdPosition::Top;
        AdEventHandlers handlers;
        bool loading = false;
        double loadDoneAt = 0.0;  // service clock
        bool loaded = false;
        bool hidden = false;
        bool showing = false;                 // interstitial on screen
        double shownAt = 0.0;                 // service clock when the interstitial came on screen
        bool released = false;                // destroyed by its owner while on screen; goes when dismissed
        AdPosition placed = AdPosition::Top;  // where the banner is drawn (see keep-out zones)
        bool placeLogged = false;             // the move away from `position` was logged
    };

  private:
    enum class Event { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };
    struct Pending {
        uint32_t id;
        Event event;
        std::string message;
    };
    void queue(uint32_t id, Event event, std::string message = {});
    void finishLoad(Ad& ad);
    void placeBanners();
    bool closable(const Ad& ad) const;
    Ad* findAny(uint32_t id);
    void dismiss(Ad& ad);
    bool reachable() const;
    float nextRandom();

    AdServiceSettings settings_;
    bool initialized_ = false;
    std::string appId_;
    std::vector<Ad> ads_;
    std::vector<Pending> pending_, delivering_;
    std::vector<std::pair<int, KeepOutSource>> keepOut_;
    std::vector<AdRect> zones_;
    int nextKeepOut_ = 1;
    uint32_t nextId_ = 1;
    double clock_ = 0.0;  // unscaled seconds this service has seen
    uint64_t random_;
};

// A banner handle.
class BannerView {
  public:
    BannerView() = default;
    // Creates a banner on the running service (an empty handle when none runs).
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);

    explicit operator bool() const { return id_ != 0; }
    uint32_t id() const { return id_; }
    // True until destroy() releases the ad.
    bool alive() const;
    bool loaded() const;
    // Visible on screen: loaded and not hidden.
    bool visible() const;

    void setHandlers(AdEventHandlers handlers);
    void loadAd(const AdRequest& request);
    void hide();
    void show();
    void destroy();

  private:
    uint32_t id_ = 0;
};

// An interstitial handle.
class InterstitialAd {
  public:
    InterstitialAd() = default;
    explicit InterstitialAd(const std::string& adUnitId);

    explicit operator bool() const { return id_ != 0; }
    uint32_t id() const { return id_; }
    bool alive() const;
    bool isLoaded() const;
    bool isShowing() const;

    void setHandlers(AdEventHandlers handlers);
    void loadAd(const AdRequest& request);
    // Shows it full screen when it is loaded; otherwise nothing.
    void show();
    void destroy();

  private:
    uint32_t id_ = 0;
};

}  // namespace engine::ads
