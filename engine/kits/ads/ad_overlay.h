// The ads on screen (banners in their positions, a shown interstitial over everything), drawn
// through the renderer's overlay hook over the UI canvases.
#pragma once

#include <vector>

#include "engine/kits/ads/ad_types.h"

namespace engine {
class RenderSystem;
class UiPainter;
}  // namespace engine

namespace engine::ads {

// Draws the current service's ads; `scratch` keeps the layout between frames so drawing allocates
// nothing once it has grown.
void drawAds(UiPainter& painter, std::vector<AdDrawable>& scratch);
// Adds the ad drawing to the renderer; returns the overlay id (see RenderSystem::removeOverlay).
int addAdOverlay(RenderSystem& renderer);

}  // namespace engine::ads
