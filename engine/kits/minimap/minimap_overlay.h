// The minimap markers drawn over the map views: every enabled MinimapMarker over every camera that
// shows them (Camera::showsMapMarkers), with a thin frame around the view. Drawn through the
// renderer's overlay hook, under the UI canvases.
#pragma once

namespace engine {

class RenderSystem;
class UiPainter;

void drawMapMarkers(UiPainter& painter);
// Adds the marker drawing to the renderer; returns the overlay id (see RenderSystem::removeOverlay).
int addMinimapOverlay(RenderSystem& renderer);

}  // namespace engine
