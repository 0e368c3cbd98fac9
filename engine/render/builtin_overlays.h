// The layers drawn over the 3D view every frame, besides the UI canvases: the markers of the map
// view and the ads of the advertising service.
#pragma once

#include <vector>

#include "engine/kits/ads/ad_types.h"

namespace engine {

class UiPainter;

// Markers of enabled MinimapMarker components over every camera that shows them.
void drawMapMarkers(UiPainter& painter, int screenWidth, int screenHeight);
// The ads on screen (banners in their positions, a shown interstitial over everything).
void drawAds(UiPainter& painter, int screenWidth, int screenHeight, std::vector<ads::AdDrawable>& scratch);

}  // namespace engine
