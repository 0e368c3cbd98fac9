/*
 * Paints whatever ads the ad service currently lays out, as an overlay above the game's UI. On
 * each draw the service fills a list of rectangles with their kind and label, and this code turns
 * them into shapes and text. Timing and closing are not decided here: the closable flag just
 * selects what is shown.
 */
#include "engine/kits/ads/ad_overlay.h"

#include <algorithm>

#include "engine/kits/ads/ad_service.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_painter.h"

namespace engine::ads {

// Does nothing while no ad service exists. The caller owns scratch and passes the same vector each
// time; clearing it keeps its memory, so steady drawing need not allocate.
void drawAds(UiPainter& p, std::vector<AdDrawable>& scratch) {
    AdService* service = AdService::instance();
    if (!service) return;
    scratch.clear();
    service->layout(p.screenWidth(), p.screenHeight(), scratch);
    for (const AdDrawable& ad : scratch) {
        PixelRect r{ad.rect.x, ad.rect.y, ad.rect.width, ad.rect.height};
        if (ad.kind == AdDrawable::Kind::Interstitial) {
            p.rect(r, Vec4(0.08f, 0.09f, 0.12f, 0.96f));
            // The card is centred in the ad's rectangle: margins of 15% and 20% on each side leave
            // 70% of the width and 60% of the height. A 1000x500 area at the origin gives a card
            // at (150, 100), 700 by 300.
            PixelRect card{r.x + r.width * 0.15f, r.y + r.height * 0.2f, r.width * 0.7f, r.height * 0.6f};
            p.roundedRect(card, 18.f, Vec4(0.95f, 0.95f, 0.97f, 1.f));
            p.text("Advertisement", {card.x, card.y + 20.f, card.width, 50.f}, 40.f,
                   Vec4(0.15f, 0.15f, 0.2f, 1.f), TextAlign::Center);
            p.textWrapped(ad.label, {card.x + 30.f, card.y + card.height * 0.45f, card.width - 60.f, 80.f},
                          22.f, Vec4(0.3f, 0.3f, 0.35f, 1.f), TextAlign::Center);
            if (ad.closable) {
                PixelRect c{ad.close.x, ad.close.y, ad.close.width, ad.close.height};
                // The button is drawn at the rectangle the layout supplies, not at one derived
                // from the card. Half the width as radius makes a square button round.
                p.roundedRect(c, c.width * 0.5f, Vec4(0.95f, 0.95f, 0.97f, 1.f));
                p.text("X", c, c.height * 0.6f, Vec4(0.1f, 0.1f, 0.15f, 1.f), TextAlign::Center);
                p.text("Close with the X or any key", {card.x, card.y + card.height - 60.f, card.width, 40.f},
                       20.f, Vec4(0.4f, 0.4f, 0.45f, 1.f), TextAlign::Center);
            } else {
                p.text("The ad can be closed in a moment",
                       {card.x, card.y + card.height - 60.f, card.width, 40.f}, 20.f,
                       Vec4(0.4f, 0.4f, 0.45f, 1.f), TextAlign::Center);
            }
        } else {
            p.rect(r, Vec4(1.f, 1.f, 1.f, 0.95f));
            p.rect({r.x, r.y, r.width, 2.f}, Vec4(0.2f, 0.5f, 0.9f, 1.f));
            p.rect({r.x, r.y + r.height - 2.f, r.width, 2.f}, Vec4(0.2f, 0.5f, 0.9f, 1.f));
            // Text follows the banner's height within limits: 50 gives 16, while 90 would give
            // 28.8 and is held at 22.
            float size = std::clamp(r.height * 0.32f, 10.f, 22.f);
            // Keeps a long label inside the banner. The popClip at the end of this branch must
            // stay paired with it, or the clip would carry over to whatever is painted next.
            p.pushClip(r);
            p.text(ad.label, {r.x + 6.f, r.y, r.width - 12.f, r.height}, size, Vec4(0.15f, 0.15f, 0.2f, 1.f),
                   TextAlign::Center);
            // The small badge every real ad carries in its corner.
            float badge = std::clamp(r.height * 0.28f, 12.f, 20.f);
            // Painted after the label so that the badge stays visible where they overlap. A banner
            // 50 high gets a badge 14 high and 22.4 wide.
            p.rect({r.x + 2.f, r.y + 2.f, badge * 1.6f, badge}, Vec4(0.98f, 0.75f, 0.1f, 1.f));
            p.text("Ad", {r.x + 2.f, r.y + 2.f, badge * 1.6f, badge}, badge * 0.75f,
                   Vec4(0.1f, 0.1f, 0.1f, 1.f), TextAlign::Center);
            p.popClip();
        }
    }
}

// The lambda owns the scratch vector and is mutable so that it can refill it on each draw. The
// service is looked up while drawing, so it need not exist yet when the overlay is added. The
// result is whatever addOverlay returns.
int addAdOverlay(RenderSystem& renderer) {
    return renderer.addOverlay(
        [scratch = std::vector<AdDrawable>()](UiPainter& p) mutable { drawAds(p, scratch); },
        RenderSystem::OverlayLayer::OverUi);
}

}  // namespace engine::ads
