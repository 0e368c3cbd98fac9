// The UI painter's queue: what each shape costs in quads, and that invisible shapes cost none.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/ui_painter.h"

using namespace engine;

namespace {

// The shapes sit in a table as callables that take the colour, so one loop can try each with two
// alphas. flush() is not called: the checks read the queue alone and need no draw.
TEST(UiPainter, FullyTransparentShapesQueueNothing) {
    UiPainter p;
    struct Shape {
        const char* name;
        std::function<void(UiPainter&, Vec4)> draw;
    };
    const PixelRect r{100, 100, 260, 260};
    const Shape shapes[] = {
        {"rect", [&](UiPainter& u, Vec4 c) { u.rect(r, c); }},
        {"rounded rect", [&](UiPainter& u, Vec4 c) { u.roundedRect(r, 16, c); }},
        {"gradient", [&](UiPainter& u, Vec4 c) { u.gradientRect(r, c, c); }},
        {"icon", [&](UiPainter& u, Vec4 c) { u.icon(Icon::Star, r, c); }},
        {"circle",
         [&](UiPainter& u, Vec4 c) {
             u.circle({230, 230}, 130, c);
         }},
        {"ring",
         [&](UiPainter& u, Vec4 c) {
             u.ring({230, 230}, 130, 8, c);
         }},
        {"radial fill", [&](UiPainter& u, Vec4 c) { u.radialFill(r, 0.6f, c); }},
        {"line",
         [&](UiPainter& u, Vec4 c) {
             u.line({0, 0}, {200, 100}, 4, c);
         }},
    };
    for (const Shape& s : shapes) {
        p.begin(1280, 720);
        s.draw(p, Vec4(1.f, 1.f, 1.f, 0.f));
        EXPECT_EQ(p.quadCount(), 0u) << s.name << " with alpha 0";
        // begin() empties the queue, so the second check cannot count anything left by the first
        // draw.
        p.begin(1280, 720);
        // Alpha 0.01 packs to 3 of 255, so a guard that cut shapes off at, say, 0.02 would fail
        // here.
        s.draw(p, Vec4(1.f, 1.f, 1.f, 0.01f));
        EXPECT_GT(p.vertices().size(), 0u) << s.name << " barely visible must still draw";
    }
}

}  // namespace
