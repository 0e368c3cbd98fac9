#include "engine/render/ui_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

using Vertex = UiPainter::Vertex;

bool sameTriangle(const Vertex* a, const Vertex* b) {
    return std::memcmp(a, b, 3 * sizeof(Vertex)) == 0;
}

// A running union of points, in pixels.
struct Bounds {
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(const Vertex* v, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            x0 = std::min(x0, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            x1 = std::max(x1, v[i].position.x);
            y1 = std::max(y1, v[i].position.y);
        }
    }
};

}  // namespace

UiDamage UiDamage::between(const std::vector<Vertex>& before, const std::vector<Vertex>& after,
                           int frameWidth, int frameHeight) {
    Bounds b;
    if (before.size() == after.size()) {
        for (size_t i = 0; i + 3 <= after.size(); i += 3)
            if (!sameTriangle(&before[i], &after[i])) {
                b.add(&before[i], 3);
                b.add(&after[i], 3);
            }
    } else {
        // Shapes came or went (a count grew a digit): what lies between the common start and the
        // common end of the two lists changed, in both.
        const size_t shorter = std::min(before.size(), after.size()) / 3 * 3;
        size_t start = 0;
        while (start + 3 <= shorter && sameTriangle(&before[start], &after[start]))
            start += 3;
        size_t end = 0;  // vertices alike at the end of both
        while (start + end + 3 <= shorter &&
               sameTriangle(&before[before.size() - end - 3], &after[after.size() - end - 3]))
            end += 3;
        b.add(before.data() + start, before.size() - start - end);
        b.add(after.data() + start, after.size() - start - end);
    }
    UiDamage d;
    if (!(b.x0 <= b.x1 && b.y0 <= b.y1)) return d;
    // Whole pixels around every changed shape, and one more for the atlas' filtered edges.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    const int x1 = std::min(frameWidth, static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(frameHeight, static_cast<int>(std::ceil(b.y1)) + 1);
    if (x1 <= x0 || y1 <= y0) return d;
    d.x = x0;
    d.y = y0;
    d.width = x1 - x0;
    d.height = y1 - y0;
    return d;
}

}  // namespace engine
