/*
 * Registers one overlay callback that keeps the notice text and the time of its first drawing
 * between calls, and decides from them whether to draw the band.
 */
#include "app/store_notice.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_painter.h"

namespace app {

int addStoreNoticeOverlay(engine::RenderSystem& renderer) {
    return renderer.addOverlay(
        [shownSince = -1.0, text = std::string()](engine::UiPainter& p) mutable {
            // A negative start means nothing has been shown yet: an empty notice is asked for
            // again on the next call.
            if (shownSince < 0) {
                text = engine::Prefs::store().notice();
                if (text.empty()) return;
                shownSince = engine::Time::unscaledTime();
            }
            if (text.empty() || engine::Time::unscaledTime() - shownSince > kStoreNoticeSeconds) return;
            const float width = static_cast<float>(p.screenWidth());
            p.rect({0.f, 0.f, width, 44.f}, engine::Vec4(0.55f, 0.08f, 0.06f, 0.9f));
            p.text(text, {12.f, 0.f, width - 24.f, 44.f}, 20.f, engine::Vec4(1.f), engine::TextAlign::Center);
        },
        engine::RenderSystem::OverlayLayer::OverUi);
}

}  // namespace app
