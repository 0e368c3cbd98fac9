/*
 * Keeps a list of simulated ads and steps them through loading, showing, clicking and closing. The
 * handles at the end store only an id and pass their calls to the service that currentService
 * points at, which looks the ad up by that id. Those calls change flags or queue an event.
 * beginFrame then moves the clock, finishes due loads, places banners and runs the handlers, so
 * without it no load finishes and no event arrives.
 */
#include "engine/kits/ads/ad_service.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/kits/app_services/reachability.h"

namespace engine::ads {

namespace {
// Set by the newest constructor and read by the handles whenever they act, so a handle never holds
// a pointer that could outlive the service.
AdService* currentService = nullptr;
}

const char* toString(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
    }
    return "?";
}

AdService::AdService(AdServiceSettings settings) : settings_(settings), random_(settings.seed) {
    ads_.reserve(16);
    pending_.reserve(32);
    delivering_.reserve(32);
    currentService = this;
}

// The check matters when services overlap: an older one that dies after a newer one was built must
// leave the newer one current.
AdService::~AdService() {
    if (currentService == this) currentService = nullptr;
}

AdService* AdService::instance() {
    return currentService;
}

void AdService::initialize(const std::string& appId) {
    if (appId.empty()) Log::warning("ad service: initialised with an empty application id");
    initialized_ = true;
    appId_ = appId;
}

bool AdService::reachable() const {
    return !settings_.offline && Reachability::isConnected();
}

float AdService::nextRandom() {
    // splitmix64: the service's own sequence, so ads never shift the game's seeded random.
    uint64_t z = (random_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits divided by 2^24 fit a float exactly and give 0 up to but not including 1. A
    // fill rate of 1 therefore always passes the test in finishLoad, and a rate of 0 never does.
    return float(z >> 40) / float(1ull << 24);
}

uint32_t AdService::create(bool interstitial, std::string adUnitId, AdSize size, AdPosition position) {
    Ad ad;
    // Ids start at 1, which leaves 0 for an empty handle that matches no ad.
    ad.id = nextId_++;
    ad.interstitial = interstitial;
    ad.label = interstitial ? "Test interstitial: " + adUnitId : "Test ad: " + adUnitId;
    ad.adUnitId = std::move(adUnitId);
    ad.size = size;
    ad.position = position;
    ad.placed = position;
    ads_.push_back(std::move(ad));
    return ads_.back().id;
}

// Also returns released ads, which beginFrame needs to deliver the last events of an interstitial
// its owner has let go.
AdService::Ad* AdService::findAny(uint32_t id) {
    for (Ad& ad : ads_)
        if (ad.id == id) return &ad;
    return nullptr;
}

// Handles see only ads their owner has not released.
AdService::Ad* AdService::find(uint32_t id) {
    Ad* ad = findAny(id);
    return ad && !ad->released ? ad : nullptr;
}

const AdService::Ad* AdService::find(uint32_t id) const {
    for (const Ad& ad : ads_)
        if (ad.id == id) return ad.released ? nullptr : &ad;
    return nullptr;
}

void AdService::load(uint32_t id) {
    Ad* ad = find(id);
    if (!ad) return;
    ad->loading = true;
    // Calling load again before this time restarts the wait. A negative latency counts as zero,
    // which makes the load due at the next beginFrame rather than inside this call.
    ad->loadDoneAt = clock_ + std::max(0.0, settings_.loadLatencySeconds);
}

void AdService::destroy(uint32_t id) {
    // An interstitial on screen stays there until the player closes it, as the full-screen ad of a
    // real service does; only the handle goes.
    if (Ad* ad = find(id); ad && ad->showing) {
        ad->released = true;
        return;
    }
    // An ad that is not on screen goes at once. Its queued events are dropped later, when
    // beginFrame no longer finds the id.
    ads_.erase(std::remove_if(ads_.begin(), ads_.end(), [id](const Ad& a) { return a.id == id; }),
               ads_.end());
}

void AdService::setHandlers(uint32_t id, AdEventHandlers handlers) {
    if (Ad* ad = find(id)) ad->handlers = std::move(handlers);
}

void AdService::setHidden(uint32_t id, bool hidden) {
    if (Ad* ad = find(id)) ad->hidden = hidden;
}

bool AdService::showInterstitial(uint32_t id) {
    Ad* ad = find(id);
    if (!ad || !ad->interstitial) return false;
    if (!ad->loaded || ad->showing || interstitialShowing()) {
        Log::warning("ad service: interstitial '", ad->adUnitId, "' is not ready to show");
        return false;
    }
    // An interstitial is shown once; it needs a new load afterwards.
    ad->loaded = false;
    ad->showing = true;
    ad->shownAt = clock_;
    queue(id, Event::Opening);
    return true;
}

bool AdService::interstitialShowing() const {
    return std::any_of(ads_.begin(), ads_.end(), [](const Ad& a) { return a.showing; });
}

// Stores the id rather than a pointer, because ads_ may grow or shrink before beginFrame delivers
// the event.
void AdService::queue(uint32_t id, Event event, std::string message) {
    pending_.push_back({id, event, std::move(message)});
}

// The first failing check wins. Only a load that passes the network and unit id checks draws a
// random number, so those failures do not shift the fill sequence.
void AdService::finishLoad(Ad& ad) {
    ad.loading = false;
    const char* failure = nullptr;
    if (!reachable())
        failure = "Network error: the internet is not reachable";
    else if (ad.adUnitId.empty())
        failure = "Invalid request: the ad unit id is empty";
    else if (nextRandom() >= settings_.fillRate)
        failure = "No fill: no ad was available for this request";
    if (failure) {
        queue(ad.id, Event::FailedToLoad, failure);
        return;
    }
    ad.loaded = true;
    queue(ad.id, Event::Loaded);
}

// The order matters: the clock moves first so loads fall due, their events are queued before the
// swap and go out in this same frame, and banners are placed before onAdLoaded can ask where they
// are.
void AdService::beginFrame() {
    clock_ += Time::unscaledDeltaTime();
    for (Ad& ad : ads_)
        if (ad.loading && clock_ >= ad.loadDoneAt) finishLoad(ad);
    placeBanners();

    // Handlers may create, load or destroy ads; what they queue is delivered next frame.
    delivering_.swap(pending_);
    for (Pending& p : delivering_) {
        // Looked up afresh for each event, since an earlier handler may have erased this ad or
        // moved the list.
        Ad* ad = findAny(p.id);
        if (!ad) continue;
        AdEventHandlers& h = ad->handlers;
        switch (p.event) {
            case Event::Loaded:
                // The handler is copied before the call, because it may destroy its own ad or
                // replace its handlers, which would otherwise free the function while it runs.
                if (auto fn = h.onAdLoaded) fn();
                break;
            case Event::FailedToLoad:
                if (auto fn = h.onAdFailedToLoad) fn(p.message);
                break;
            case Event::Opening:
                if (auto fn = h.onAdOpening) fn();
                break;
            case Event::Closed:
                if (auto fn = h.onAdClosed) fn();
                break;
            case Event::LeavingApplication:
                if (auto fn = h.onAdLeavingApplication) fn();
                break;
        }
    }
    delivering_.clear();
    // Released interstitials leave once they are closed and their last event is delivered.
    if (pending_.empty())
        ads_.erase(
            std::remove_if(ads_.begin(), ads_.end(), [](const Ad& a) { return a.released && !a.showing; }),
            ads_.end());
}

// With a delay of 2, an ad shown at clock 10 can be closed from clock 12 on; with 0 it can be
// closed at once.
bool AdService::closable(const Ad& ad) const {
    return ad.showing && clock_ - ad.shownAt >= settings_.interstitialCloseDelaySeconds;
}

// Changes a flag and the queue but not ads_, so callers may dismiss from inside a loop over the
// list. A released ad is erased later by beginFrame.
void AdService::dismiss(Ad& ad) {
    ad.showing = false;
    queue(ad.id, Event::Closed);
}

namespace {
// The close button: a square in the top-right corner of the screen.
AdRect closeButtonRect(int screenWidth, int screenHeight) {
    // On 1280 x 720 the side is 64 and the square starts at (1200, 16), 16 pixels from both edges.
    // On 320 x 180 the scaled side would be 16, so the minimum of 32 applies.
    float side = std::max(32.f, 64.f * std::min(screenWidth / 1280.f, screenHeight / 720.f));
    return {float(screenWidth) - side * 1.25f, side * 0.25f, side, side};
}
}  // namespace

bool AdService::handleKey() {
    for (Ad& ad : ads_)
        if (ad.showing) {
            // Until its close button appears the ad takes the key and stays.
            if (closable(ad)) dismiss(ad);
            return true;
        }
    return false;
}

bool AdService::handleClick(float x, float y, int screenWidth, int screenHeight) {
    for (Ad& ad : ads_)
        if (ad.showing) {
            // A full-screen ad takes every click; only its close button closes it.
            if (closable(ad) && closeButtonRect(screenWidth, screenHeight).contains(x, y)) dismiss(ad);
            return true;
        }
    // The last banner drawn is on top.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        const Ad& ad = *it;
        if (ad.interstitial || !ad.loaded || ad.hidden) continue;
        if (!bannerRect(ad.size, ad.placed, screenWidth, screenHeight).contains(x, y)) continue;
        // Following a banner: the simulated landing page opens and closes at once; nothing leaves.
        queue(ad.id, Event::Opening);
        queue(ad.id, Event::LeavingApplication);
        queue(ad.id, Event::Closed);
        return true;
    }
    return false;
}

// Scales both sides by the smaller ratio, so the ad keeps its shape. On 1920 x 720 the ratios are
// 1.5 and 1, so a 320 x 50 banner stays that size and Top starts at x = 800.
AdRect AdService::bannerRect(AdSize size, AdPosition position, int screenWidth, int screenHeight) {
    const float scale = std::min(float(screenWidth) / AdServiceSettings{}.referenceWidth,
                                 float(screenHeight) / AdServiceSettings{}.referenceHeight);
    const float w = size.width * scale, h = size.height * scale;
    const float W = float(screenWidth), H = float(screenHeight);
    switch (position) {
        case AdPosition::Top:
            return {(W - w) / 2, 0, w, h};
        case AdPosition::Bottom:
            return {(W - w) / 2, H - h, w, h};
        case AdPosition::TopLeft:
            return {0, 0, w, h};
        case AdPosition::TopRight:
            return {W - w, 0, w, h};
        case AdPosition::BottomLeft:
            return {0, H - h, w, h};
        case AdPosition::BottomRight:
            return {W - w, H - h, w, h};
    }
    return {};
}

// Two passes put the interstitial after every banner, so drawing in list order leaves it on top.
// The labels are views into ads_.
void AdService::layout(int screenWidth, int screenHeight, std::vector<AdDrawable>& out) const {
    out.clear();
    for (const Ad& ad : ads_)
        if (!ad.interstitial && ad.loaded && !ad.hidden)
            out.push_back({AdDrawable::Kind::Banner,
                           bannerRect(ad.size, ad.placed, screenWidth, screenHeight), ad.label, ad.id});
    for (const Ad& ad : ads_)
        if (ad.showing)
            out.push_back({AdDrawable::Kind::Interstitial,
                           {0, 0, float(screenWidth), float(screenHeight)},
                           ad.label,
                           ad.id,
                           closeButtonRect(screenWidth, screenHeight),
                           closable(ad)});
}

int AdService::addKeepOut(KeepOutSource source) {
    int id = nextKeepOut_++;
    keepOut_.emplace_back(id, std::move(source));
    return id;
}

void AdService::removeKeepOut(int id) {
    keepOut_.erase(
        std::remove_if(keepOut_.begin(), keepOut_.end(), [id](const auto& k) { return k.first == id; }),
        keepOut_.end());
}

AdPosition AdService::freePosition(AdSize size, AdPosition wanted, const std::vector<AdRect>& zones,
                                   int screenWidth, int screenHeight) {
    // Strict comparisons: rectangles that only share an edge do not overlap.
    auto overlaps = [&](const AdRect& a) {
        for (const AdRect& z : zones)
            if (a.x < z.x + z.width && z.x < a.x + a.width && a.y < z.y + z.height && z.y < a.y + a.height)
                return true;
        return false;
    };
    AdRect asked = bannerRect(size, wanted, screenWidth, screenHeight);
    if (!overlaps(asked)) return wanted;
    constexpr AdPosition kAll[] = {AdPosition::Top,      AdPosition::Bottom,     AdPosition::TopLeft,
                                   AdPosition::TopRight, AdPosition::BottomLeft, AdPosition::BottomRight};
    // Remains the answer when every position is blocked.
    AdPosition best = wanted;
    float bestDistance = 0.f;
    bool found = false;
    for (AdPosition p : kAll) {
        AdRect r = bannerRect(size, p, screenWidth, screenHeight);
        if (overlaps(r)) continue;
        float dx = (r.x + r.width / 2) - (asked.x + asked.width / 2);
        float dy = (r.y + r.height / 2) - (asked.y + asked.height / 2);
        // Squared distance is enough for comparing. For a 320 x 50 banner asked for at BottomLeft
        // on 1280 x 720, Bottom is 480 away (230400) and TopLeft 670 (448900), so Bottom wins if
        // both are free. A tie keeps the earlier entry of kAll.
        float d = dx * dx + dy * dy;
        if (!found || d < bestDistance) {
            best = p;
            bestDistance = d;
            found = true;
        }
    }
    return best;
}

AdPosition AdService::placedPosition(uint32_t id) const {
    const Ad* ad = find(id);
    return ad ? ad->placed : AdPosition::Top;
}

// Covers banners that are not loaded yet, so each has its place before it first appears. The
// position found on the reference screen is used at other sizes too.
void AdService::placeBanners() {
    zones_.clear();
    for (auto& [id, source] : keepOut_)
        if (source) source(settings_.referenceWidth, settings_.referenceHeight, zones_);
    for (Ad& ad : ads_) {
        if (ad.interstitial) continue;
        // Starts from the requested position each time, not the current one, so the banner returns
        // when the zone goes away.
        AdPosition at =
            freePosition(ad.size, ad.position, zones_, settings_.referenceWidth, settings_.referenceHeight);
        if (at != ad.placed) {
            ad.placed = at;
            ad.placeLogged = false;
        }
        // A move made before the load is not marked as logged, so its message comes once the
        // banner is loaded.
        if (at == ad.position || ad.placeLogged || !ad.loaded) continue;
        ad.placeLogged = true;
        Log::info("ad service: the banner '", ad.adUnitId, "' asked for the ", toString(ad.position),
                  " would cover the level's controls; shown at the ", toString(at), " instead");
    }
}

std::vector<AdDrawable> AdService::drawables() const {
    std::vector<AdDrawable> out;
    layout(settings_.referenceWidth, settings_.referenceHeight, out);
    return out;
}

// ---------------------------------------------------------------- handles

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
    // Without a service id_ stays 0. Ids count from 1 in each service, so a handle is meaningful
    // only while its own service is current.
    if (AdService* s = AdService::instance()) id_ = s->create(false, adUnitId, size, position);
}

bool BannerView::alive() const {
    AdService* s = AdService::instance();
    return s && s->find(id_);
}

bool BannerView::loaded() const {
    AdService* s = AdService::instance();
    const AdService::Ad* ad = s ? s->find(id_) : nullptr;
    return ad && ad->loaded;
}

bool BannerView::visible() const {
    AdService* s = AdService::instance();
    const AdService::Ad* ad = s ? s->find(id_) : nullptr;
    return ad && ad->loaded && !ad->hidden;
}

void BannerView::setHandlers(AdEventHandlers handlers) {
    if (AdService* s = AdService::instance()) s->setHandlers(id_, std::move(handlers));
}

void BannerView::loadAd(const AdRequest&) {
    if (AdService* s = AdService::instance()) s->load(id_);
}

void BannerView::hide() {
    if (AdService* s = AdService::instance()) s->setHidden(id_, true);
}

void BannerView::show() {
    if (AdService* s = AdService::instance()) s->setHidden(id_, false);
}

void BannerView::destroy() {
    if (AdService* s = AdService::instance()) s->destroy(id_);
}

// Size and position are fillers: placeBanners skips interstitials and layout gives them the whole
// screen.
InterstitialAd::InterstitialAd(const std::string& adUnitId) {
    if (AdService* s = AdService::instance()) id_ = s->create(true, adUnitId, {}, AdPosition::Top);
}

// False as soon as destroy is called, even while the ad is still on screen; isShowing then reports
// false too.
bool InterstitialAd::alive() const {
    AdService* s = AdService::instance();
    return s && s->find(id_);
}

bool InterstitialAd::isLoaded() const {
    AdService* s = AdService::instance();
    const AdService::Ad* ad = s ? s->find(id_) : nullptr;
    return ad && ad->loaded;
}

bool InterstitialAd::isShowing() const {
    AdService* s = AdService::instance();
    const AdService::Ad* ad = s ? s->find(id_) : nullptr;
    return ad && ad->showing;
}

void InterstitialAd::setHandlers(AdEventHandlers handlers) {
    if (AdService* s = AdService::instance()) s->setHandlers(id_, std::move(handlers));
}

void InterstitialAd::loadAd(const AdRequest&) {
    if (AdService* s = AdService::instance()) s->load(id_);
}

void InterstitialAd::show() {
    if (AdService* s = AdService::instance()) s->showInterstitial(id_);
}

void InterstitialAd::destroy() {
    if (AdService* s = AdService::instance()) s->destroy(id_);
}

}  // namespace engine::ads
