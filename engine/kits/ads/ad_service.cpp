#include "engine/kits/ads/ad_service.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/kits/app_services/reachability.h"

namespace engine::ads {

namespace {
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
    return float(z >> 40) / float(1ull << 24);
}

uint32_t AdService::create(bool interstitial, std::string adUnitId, AdSize size, AdPosition position) {
    Ad ad;
    ad.id = nextId_++;
    ad.interstitial = interstitial;
    ad.label = interstitial ? "Test interstitial: " + adUnitId + " (click or press a key to close)"
                            : "Test ad: " + adUnitId;
    ad.adUnitId = std::move(adUnitId);
    ad.size = size;
    ad.position = position;
    ads_.push_back(std::move(ad));
    return ads_.back().id;
}

AdService::Ad* AdService::find(uint32_t id) {
    for (Ad& ad : ads_)
        if (ad.id == id) return &ad;
    return nullptr;
}

const AdService::Ad* AdService::find(uint32_t id) const {
    for (const Ad& ad : ads_)
        if (ad.id == id) return &ad;
    return nullptr;
}

void AdService::load(uint32_t id) {
    Ad* ad = find(id);
    if (!ad) return;
    ad->loading = true;
    ad->loadDoneAt = clock_ + std::max(0.0, settings_.loadLatencySeconds);
}

void AdService::destroy(uint32_t id) {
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
    queue(id, Event::Opening);
    return true;
}

bool AdService::interstitialShowing() const {
    return std::any_of(ads_.begin(), ads_.end(), [](const Ad& a) { return a.showing; });
}

void AdService::queue(uint32_t id, Event event, std::string message) {
    pending_.push_back({id, event, std::move(message)});
}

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

void AdService::beginFrame() {
    clock_ += Time::unscaledDeltaTime();
    for (Ad& ad : ads_)
        if (ad.loading && clock_ >= ad.loadDoneAt) finishLoad(ad);

    // Handlers may create, load or destroy ads; what they queue is delivered next frame.
    delivering_.swap(pending_);
    for (Pending& p : delivering_) {
        Ad* ad = find(p.id);
        if (!ad) continue;
        AdEventHandlers& h = ad->handlers;
        switch (p.event) {
            case Event::Loaded:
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
}

bool AdService::handleKey() {
    for (Ad& ad : ads_)
        if (ad.showing) {
            ad.showing = false;
            queue(ad.id, Event::Closed);
            return true;
        }
    return false;
}

bool AdService::handleClick(float x, float y, int screenWidth, int screenHeight) {
    if (handleKey()) return true;
    // The last banner drawn is on top.
    for (auto it = ads_.rbegin(); it != ads_.rend(); ++it) {
        const Ad& ad = *it;
        if (ad.interstitial || !ad.loaded || ad.hidden) continue;
        if (!bannerRect(ad.size, ad.position, screenWidth, screenHeight).contains(x, y)) continue;
        // Following a banner: the simulated landing page opens and closes at once; nothing leaves.
        queue(ad.id, Event::Opening);
        queue(ad.id, Event::LeavingApplication);
        queue(ad.id, Event::Closed);
        return true;
    }
    return false;
}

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

void AdService::layout(int screenWidth, int screenHeight, std::vector<AdDrawable>& out) const {
    out.clear();
    for (const Ad& ad : ads_)
        if (!ad.interstitial && ad.loaded && !ad.hidden)
            out.push_back({AdDrawable::Kind::Banner,
                           bannerRect(ad.size, ad.position, screenWidth, screenHeight), ad.label, ad.id});
    for (const Ad& ad : ads_)
        if (ad.showing)
            out.push_back({AdDrawable::Kind::Interstitial,
                           {0, 0, float(screenWidth), float(screenHeight)},
                           ad.label,
                           ad.id});
}

std::vector<AdDrawable> AdService::drawables() const {
    std::vector<AdDrawable> out;
    layout(settings_.referenceWidth, settings_.referenceHeight, out);
    return out;
}

// ---------------------------------------------------------------- handles

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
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

InterstitialAd::InterstitialAd(const std::string& adUnitId) {
    if (AdService* s = AdService::instance()) id_ = s->create(true, adUnitId, {}, AdPosition::Top);
}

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
