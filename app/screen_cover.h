// ScreenCover: what is drawn over a UI element on the screen now, for the play-script check
// "expect uncovered PATH".
//
// An element's area is what it draws: the rectangles of its own images, texts and controls (a
// text by the ink of its lines, not its whole box), or, when it draws nothing itself, the box around
// what its children draw. Whatever is drawn later (a canvas of higher order, a later sibling, an
// overlay canvas) and overlaps that area covers it, except the element's own children; so do the
// ads the ad service shows over every canvas (banners and the interstitial). Fully transparent
// items and empty texts cover nothing.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Object;
}  // namespace engine

namespace app {

struct ScreenCover {
    // False when the element draws nothing on screen (inactive, off every live canvas, empty).
    bool drawn = false;
    // What covers it, one entry each: "/HUD/Stars" or "the top-left banner (Test ad: ...)".
    std::vector<std::string> covers;
};

// Lays the UI out now and finds what covers `target`.
ScreenCover screenCoverOf(const engine::Object& target);

}  // namespace app
