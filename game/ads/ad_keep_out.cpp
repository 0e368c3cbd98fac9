/*
 * Registers a callback with the ad service that turns the canvas's direct children into keep-out
 * rectangles in pixels. The rectangles are worked out at each call for the width and height passed
 * in, so they follow moved or hidden controls.
 */
#include "game/ads/ad_keep_out.h"

#include "engine/core/object.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace game {

void AdKeepOut::onEnable() {
    auto* service = engine::ads::AdService::instance();
    // A nonzero id_ means a callback is already registered; a second enable must not add another.
    if (!service || id_) return;
    engine::Ref<AdKeepOut> self(this);
    id_ = service->addKeepOut([self](int w, int h, std::vector<engine::ads::AdRect>& out) {
        AdKeepOut* k = self.get();
        engine::Canvas* canvas = k ? k->object().get<engine::Canvas>() : nullptr;
        if (!canvas || !canvas->isActiveAndEnabled()) return;
        float scale = canvas->scaleFor(w, h);
        // The scale divides below, so zero would give an infinite screen.
        if (scale <= 0.f) return;
        engine::LayoutRect screen{0.f, 0.f, w / scale, h / scale};
        for (engine::Object* child : k->object().children()) {
            auto* rect = child->get<engine::UiRect>();
            if (!rect || !child->activeInHierarchy()) continue;
            // With scale 2 and h 720, a child at y 10 with height 50 gets its top at 720 - 60 * 2
            // = 600.
            engine::LayoutRect r = rect->place(screen);
            // Layout is y up from the bottom left; ads are laid out from the top left.
            out.push_back({r.x * scale, h - (r.y + r.height) * scale, r.width * scale, r.height * scale});
        }
    });
}

void AdKeepOut::onDisable() {
    if (auto* service = engine::ads::AdService::instance(); service && id_) service->removeKeepOut(id_);
    id_ = 0;
}

}  // namespace game
