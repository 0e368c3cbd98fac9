/*
 * Draws the enabled markers over each enabled camera that shows them, then a frame around that
 * camera's area. Positions and sizes are converted to screen pixels per camera, so one marker can
 * appear in several views at different scales. The overlay registered with the renderer simply
 * calls the drawing function.
 */
#include "engine/kits/minimap/minimap_overlay.h"

#include <algorithm>

#include "engine/kits/minimap/minimap_marker.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_painter.h"

namespace engine {

void drawMapMarkers(UiPainter& p) {
    const int width = p.screenWidth(), height = p.screenHeight();
    if (MinimapMarker::enabledCount() == 0) return;
    for (Camera* camera : Camera::allEnabled()) {
        if (!camera->showsMapMarkers) continue;
        const ViewRect& v = camera->viewport;
        // The viewport's y counts from the bottom and the pixel area's from the top: y 0.7 with
        // height 0.25 on a 1000-pixel screen starts at pixel 50.
        PixelRect area{v.x * width, (1.f - v.y - v.height) * height, v.width * width, v.height * height};
        // orthographicSize is half the visible height, so 10 in a 200-pixel area gives 10 pixels
        // per unit; the lower bound avoids dividing by zero. Other cameras use a fixed 100 units
        // per area height.
        float pixelsPerUnit = camera->orthographic
                                  ? area.height / (2.f * std::max(camera->orthographicSize, 0.01f))
                                  : area.height / 100.f;
        p.pushClip(area);
        for (MinimapMarker* m : MinimapMarker::enabledMarkers()) {
            Vec3 s = camera->worldToScreenPoint(m->position(), width, height);
            if (s.z < 0.f) continue;
            // The size is a full width, hence the half; the 3-pixel minimum keeps small markers
            // visible.
            float radius = std::max(3.f, m->size * pixelsPerUnit * 0.5f);
            Icon icon = UiPainter::iconForSprite(m->icon);
            if (icon == Icon::None || icon == Icon::Circle) {
                // The larger dark disc goes first so that it shows as an outline, and it fades
                // with the marker's own alpha.
                p.circle({s.x, s.y}, radius + 1.5f, Vec4(0.f, 0.f, 0.f, 0.6f * m->color.w));
                p.circle({s.x, s.y}, radius, m->color);
            } else {
                p.icon(icon, {s.x - radius, s.y - radius, radius * 2.f, radius * 2.f}, m->color);
            }
        }
        p.popClip();
        // A thin frame tells the map apart from the view under it.
        p.rect({area.x, area.y, area.width, 2.f}, Vec4(1.f, 1.f, 1.f, 0.8f));
        p.rect({area.x, area.y + area.height - 2.f, area.width, 2.f}, Vec4(1.f, 1.f, 1.f, 0.8f));
        p.rect({area.x, area.y, 2.f, area.height}, Vec4(1.f, 1.f, 1.f, 0.8f));
        p.rect({area.x + area.width - 2.f, area.y, 2.f, area.height}, Vec4(1.f, 1.f, 1.f, 0.8f));
    }
}

int addMinimapOverlay(RenderSystem& renderer) {
    return renderer.addOverlay([](UiPainter& p) { drawMapMarkers(p); }, RenderSystem::OverlayLayer::UnderUi);
}

}  // namespace engine
