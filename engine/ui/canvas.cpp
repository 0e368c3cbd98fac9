/*
 * Keeps the shared list of enabled canvases and works out their scale. Creation gives a canvas a
 * rising serial, enabling inserts it by that serial, and disabling takes it out, so a canvas
 * enabled again returns to its old place.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/process_reset.h"

namespace engine {

namespace {
struct Registry {
    std::vector<Ref<Canvas>> live;
    uint64_t nextSerial = 1;
};
Registry& registry() {
    static Registry r;
    SNAPMIRE_RESET_WITH_PROCESS(r);
    return r;
}
}  // namespace

float Canvas::scaleFor(int screenWidth, int screenHeight) const {
    if (referenceWidth <= 0.f || referenceHeight <= 0.f) return 1.f;
    // Blending logarithms balances ratios: twice the reference width at the same height, matched
    // at 0.5, gives 2^0.5, about 1.41. The max keeps log2 finite for a zero size.
    float w = std::log2(std::max(1, screenWidth) / referenceWidth);
    float h = std::log2(std::max(1, screenHeight) / referenceHeight);
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    return std::exp2(w + (h - w) * m);
}

const std::vector<Ref<Canvas>>& Canvas::live() {
    return registry().live;
}

void Canvas::onCreate() {
    serial_ = registry().nextSerial++;
}

void Canvas::onEnable() {
    Registry& r = registry();
    Ref<Canvas> me(this);
    // Keep the list in the order the canvases were made, so equal sort orders stack predictably.
    auto at = std::find_if(r.live.begin(), r.live.end(), [&](const Ref<Canvas>& c) {
        Canvas* other = c.get();
        return other && other->serial_ > serial_;
    });
    r.live.insert(at, me);
}

void Canvas::onDisable() {
    Registry& r = registry();
    Ref<Canvas> me(this);
    // References that have become null are swept out as well.
    std::erase_if(r.live, [&](const Ref<Canvas>& c) { return c == me || !c; });
}

}  // namespace engine
