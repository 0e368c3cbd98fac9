/*
 * Starts a repeating call that draws a random hue and brightness, converts them to RGB and writes
 * the result to an image.
 */
#include "game/frontend/imgcolorch.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"

namespace game {

namespace {
// Hue, saturation and value (all 0..1) to an opaque colour.
engine::Vec4 fromHsv(float h, float s, float v) {
    // Splits the hue circle into six sectors; `i` is the sector and `f` the position within it.
    // Hue 1 wraps round to 0, so both ends give red.
    const float sector = std::fmod(h, 1.f) * 6.f;
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    // `p` is the lowest channel, `q` falls and `t` rises across a sector. For h = 0.5, s = 1, v =
    // 0.8: the sector is 3 and f is 0, so p = 0 and q = 0.8, and case 3 gives (0, 0.8, 0.8), a
    // cyan.
    const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    switch (i) {
        case 0:
            return {v, t, p, 1.f};
        case 1:
            return {q, v, p, 1.f};
        case 2:
            return {p, v, t, 1.f};
        case 3:
            return {p, q, v, 1.f};
        case 4:
            return {t, p, v, 1.f};
        default:
            return {v, p, q, 1.f};
    }
}
}  // namespace

void imgcolorch::start() {
    // The first change comes after one full period, so the image keeps its own colour for the
    // first half second.
    invokeRepeating("color", kPeriod, kPeriod);
}

void imgcolorch::color() {
    engine::Image* target = imga.get();
    if (!target) return;
    if (engine::Image* image = target->object().get<engine::Image>())
        image->color = fromHsv(engine::Random::range(0.f, 1.f), 1.f, engine::Random::range(0.5f, 1.f));
}

}  // namespace game
