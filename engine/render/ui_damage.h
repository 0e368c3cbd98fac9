// UiDamage: where two frames' UI differ, as one pixel rectangle to draw again.
//
// A still screen (a kept 3D view or none) whose UI changes in one small place (a pulsing button, a
// count going up) need not draw the whole frame again: only the rectangle around the old and the new
// positions of what changed, over the last frame. The UI is a list of triangles drawn in order, so
// a triangle that differs marks both where it was and where it is now.
#pragma once

#include <vector>

#include "engine/render/ui_painter.h"

namespace engine {

struct UiDamage {
    // Pixel rectangle, origin at the top left; empty when the two lists are alike.
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool covers(int frameWidth, int frameHeight) const {
        return x <= 0 && y <= 0 && x + width >= frameWidth && y + height >= frameHeight;
    }

    // The rectangle of a frame_width x frame_height frame that differs between `before` and `after`
    // (triangle lists, 3 vertices each), one pixel wider all round for the shapes' soft edges and
    // clamped to the frame. Lists of the same length are compared triangle by triangle; otherwise
    // everything between their common start and common end counts as changed.
    static UiDamage between(const std::vector<UiPainter::Vertex>& before,
                            const std::vector<UiPainter::Vertex>& after, int frameWidth, int frameHeight);
};

}  // namespace engine
