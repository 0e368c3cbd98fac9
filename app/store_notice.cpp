#include "app/store_notice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_painter.h"

namespace app {

int addStoreNoticeOverlay(engine::RenderSystem& renderer) {
    return renderer.addOverlay(
        [seenSerial = uint64_t{0}, shownSince = -1.0, text = std::string()](engine::UiPainter& p) mutable {
            // A new problem (the first, or a failure after saving had worked again) shows the band
            // anew; the serial is a plain number, so the steady frame reads no text.
            const engine::PrefStore& store = engine::Prefs::store();
            if (const uint64_t serial = store.noticeSerial(); serial != seenSerial) {
                seenSerial = serial;
                std::string next = store.notice();
                if (!next.empty()) {
                    text = std::move(next);
                    shownSince = engine::Time::unscaledTime();
                }
            }
            if (shownSince < 0 || engine::Time::unscaledTime() - shownSince > kStoreNoticeSeconds) return;
            // A long reason (a deep path, the system's words) wraps; the band grows to hold it.
            constexpr float kTextSize = 20.f;
            const float width = static_cast<float>(p.screenWidth());
            const float textWidth = width - 24.f;
            const float measured = p.measureText(text, kTextSize);
            const int lines =
                measured <= textWidth ? 1 : static_cast<int>(std::ceil(measured / textWidth)) + 1;
            const float lineHeight = p.font().lineHeight(kTextSize);
            const float height = std::max(44.f, static_cast<float>(lines) * lineHeight + 16.f);
            p.rect({0.f, 0.f, width, height}, engine::Vec4(0.55f, 0.08f, 0.06f, 0.9f));
            if (lines == 1)
                p.text(text, {12.f, 0.f, textWidth, height}, kTextSize, engine::Vec4(1.f),
                       engine::TextAlign::Center);
            else
                p.textWrapped(text, {12.f, 8.f, textWidth, height - 16.f}, kTextSize, engine::Vec4(1.f),
                              engine::TextAlign::Center);
        },
        engine::RenderSystem::OverlayLayer::OverUi);
}

}  // namespace app
