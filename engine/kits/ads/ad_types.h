// The vocabulary of the advertising service: sizes, screen positions, requests, event handlers and
// what the renderer draws for an ad on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::ads {

// Sizes are in the service's density-independent units (one unit is one pixel on the reference
// screen of 1280 x 720).
struct AdSize {
    int width = 320;
    int height = 50;
    // The standard banner, 320 x 50.
    static AdSize standard() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

const char* toString(AdPosition position);

// What is asked for with a load. The game sends an empty request (no targeting, no extras).
struct AdRequest {};

// The five events of a banner or an interstitial. Every handler is optional; all are called on the
// main thread, from the ad service's frame step.
struct AdEventHandlers {
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;
};

struct AdRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // screen pixels, origin top-left
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// One ad on screen, for the renderer: a placeholder panel that names its ad unit.
struct AdDrawable {
    enum class Kind { Banner, Interstitial };
    Kind kind = Kind::Banner;
    AdRect rect;
    // "Test ad: <ad unit id>"; points into the service, valid until the next change to its ads.
    std::string_view label;
    uint32_t id = 0;  // the ad's handle id
    // Interstitial: its close button, which appears (closable) a short while after it was shown.
    AdRect close;
    bool closable = false;
};

}  // namespace engine::ads
