/*
 * Paints two overlay layers in screen pixels through a UiPainter owned by the caller. The marker
 * pass goes camera by camera: it turns the viewport into a pixel rectangle, projects each enabled
 * marker through that camera and draws it clipped to the rectangle. The ad pass asks the ad
 * service to lay out its ads into a scratch vector and paints each as a full card or a banner
 * strip. Both return early when there is nothing to show, and each clip pushed is popped before
 * the next camera or ad.
 */
#include "engine/render/builtin_overlays.h"

#include <algorithm>

#include "engine/kits/ads/ad_service.h"
#include "engine/kits/minimap/minimap_marker.h"
#include "engine/render/camera.h"
#include "engine/render/ui_painter.h"

namespace engine {

void drawMapMarkers(UiPainter& p, int width, int height) {
    if (MinimapMarker::enabledCount() == 0) return;
    for (Camera* camera : Camera::allEnabled()) {
        if (!camera->showsMapMarkers) continue;
        const ViewRect& v = camera->viewport;
        // Viewports count up from the bottom, pixel rows down from the top, so the top edge is 1 -
        // y - height. With y 0.7 and height 0.25 on a 720-pixel screen, the area starts at row 36
        // and is 180 high.
        PixelRect area{v.x * width, (1.f - v.y - v.height) * height, v.width * width, v.height * height};
        // orthographicSize is half the visible height: 180 pixels at size 50 give 1.8 pixels per
        // unit. The 0.01 floor prevents a division by zero. A perspective view has no single
        // scale, so its height counts as 100 units.
        float pixelsPerUnit = camera->orthographic
                                  ? area.height / (2.f * std::max(camera->orthographicSize, 0.01f))
                                  : area.height / 100.f;
        p.pushClip(area);
        for (MinimapMarker* m : MinimapMarker::enabledMarkers()) {
            Vec3 s = camera->worldToScreenPoint(m->position(), width, height);
            // Behind a perspective camera the divide by a negative w would mirror the marker onto
            // the screen.
            if (s.z < 0.f) continue;
            // Marker size is a diameter in world units, hence the half; the 3-pixel floor keeps
            // markers visible on a zoomed-out map.
            float radius = std::max(3.f, m->size * pixelsPerUnit * 0.5f);
            Icon icon = UiPainter::iconForSprite(m->icon);
            if (icon == Icon::None || icon == Icon::Circle) {
                // The dark disc goes first and is 1.5 pixels wider, so it remains as an outline.
                // Its alpha follows the marker's, so both fade together.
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

void drawAds(UiPainter& p, int width, int height, std::vector<ads::AdDrawable>& scratch) {
    ads::AdService* service = ads::AdService::instance();
    if (!service) return;
    // The caller's vector keeps its capacity between calls; clearing it stops ads from an earlier
    // layout being drawn again.
    scratch.clear();
    service->layout(width, height, scratch);
    for (const ads::AdDrawable& ad : scratch) {
        PixelRect r{ad.rect.x, ad.rect.y, ad.rect.width, ad.rect.height};
        if (ad.kind == ads::AdDrawable::Kind::Interstitial) {
            p.rect(r, Vec4(0.08f, 0.09f, 0.12f, 0.96f));
            PixelRect card{r.x + r.width * 0.15f, r.y + r.height * 0.2f, r.width * 0.7f, r.height * 0.6f};
            p.roundedRect(card, 18.f, Vec4(0.95f, 0.95f, 0.97f, 1.f));
            p.text("Advertisement", {card.x, card.y + 20.f, card.width, 50.f}, 40.f,
                   Vec4(0.15f, 0.15f, 0.2f, 1.f), TextAlign::Center);
            p.textWrapped(ad.label, {card.x + 30.f, card.y + card.height * 0.45f, card.width - 60.f, 80.f},
                          22.f, Vec4(0.3f, 0.3f, 0.35f, 1.f), TextAlign::Center);
            if (ad.closable) {
                PixelRect c{ad.close.x, ad.close.y, ad.close.width, ad.close.height};
                p.roundedRect(c, c.width * 0.5f, Vec4(0.95f, 0.95f, 0.97f, 1.f));
                p.text("X", c, c.height * 0.6f, Vec4(0.1f, 0.1f, 0.15f, 1.f), TextAlign::Center);
                p.text("Close with the X or any key", {card.x, card.y + card.height - 60.f, card.width, 40.f},
                       20.f, Vec4(0.4f, 0.4f, 0.45f, 1.f), TextAlign::Center);
            } else {
                p.text("The ad can be closed in a moment", {card.x, card.y + card.height - 60.f, card.width, 40.f},
                       20.f, Vec4(0.4f, 0.4f, 0.45f, 1.f), TextAlign::Center);
            }
        } else {
            p.rect(r, Vec4(1.f, 1.f, 1.f, 0.95f));
            p.rect({r.x, r.y, r.width, 2.f}, Vec4(0.2f, 0.5f, 0.9f, 1.f));
            p.rect({r.x, r.y + r.height - 2.f, r.width, 2.f}, Vec4(0.2f, 0.5f, 0.9f, 1.f));
            // Text takes 32% of the banner height within limits: 50 pixels give size 16, while 90
            // would give 28.8 and is held at 22.
            float size = std::clamp(r.height * 0.32f, 10.f, 22.f);
            p.pushClip(r);
            p.text(ad.label, {r.x + 6.f, r.y, r.width - 12.f, r.height}, size, Vec4(0.15f, 0.15f, 0.2f, 1.f),
                   TextAlign::Center);
            p.popClip();
        }
    }
}

}  // namespace engine
