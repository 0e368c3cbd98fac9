// Where two UI lists differ: the rectangle a still screen draws again.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/ui_damage.h"
#include "engine/render/ui_painter.h"

using namespace engine;

namespace {

// Each case records two painter lists and expects one rectangle that covers both the old and the
// new state of what changed. The expected numbers include a pixel of margin on each side and are
// whole pixels rounded outward.
TEST(UiDamage, CoversTheOldAndNewPlaceOfWhatChangedAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(UiPainter&)> before, after;
        UiDamage expected;  // empty: nothing to draw
    };
    auto backdrop = [](UiPainter& p) { p.rect({0, 0, 1280, 720}, {0.1f, 0.3f, 0.2f, 1.f}); };
    // Growing moves every edge outward, so 10.5 turns the button into x 489.5 to 790.5 and y 289.5
    // to 430.5. With the margin and rounding that is 488 to 792 and 288 to 432, hence {488, 288,
    // 304, 144} whether it grows or shrinks.
    auto button = [](UiPainter& p, float grow) {
        p.roundedRect({500 - grow, 300 - grow, 280 + 2 * grow, 120 + 2 * grow}, 20, {1, 0.5f, 0, 1});
    };
    auto corner = [](UiPainter& p) { p.rect({1200, 10, 40, 40}, Vec4(1.f)); };
    const Case cases[] = {
        {"alike",
         [&](UiPainter& p) { backdrop(p), button(p, 0), corner(p); },
         [&](UiPainter& p) { backdrop(p), button(p, 0), corner(p); },
         {}},
        {"a button grows",
         [&](UiPainter& p) { backdrop(p), button(p, 0), corner(p); },
         [&](UiPainter& p) { backdrop(p), button(p, 10.5f), corner(p); },
         {488, 288, 304, 144}},
        {"a button shrinks",
         [&](UiPainter& p) { backdrop(p), button(p, 10.5f), corner(p); },
         [&](UiPainter& p) { backdrop(p), button(p, 0), corner(p); },
         {488, 288, 304, 144}},
        {"a colour changes",
         [&](UiPainter& p) {
             p.rect({10, 20, 30, 40}, Vec4(1.f)), corner(p);
         },
         [&](UiPainter& p) {
             p.rect({10, 20, 30, 40}, Vec4(0.5f)), corner(p);
         },
         {9, 19, 32, 42}},
        {"a shape comes in the middle",
         [&](UiPainter& p) { backdrop(p), corner(p); },
         [&](UiPainter& p) {
             // The corner square is unchanged but comes later in the second list, so comparing
             // vertices by index alone would wrongly pull it into the rectangle.
             backdrop(p), p.rect({100, 100, 50, 50}, Vec4(1.f)), corner(p);
         },
         {99, 99, 52, 52}},
        {"a shape goes at the end",
         [&](UiPainter& p) { backdrop(p), corner(p); },
         [&](UiPainter& p) { backdrop(p); },
         {1199, 9, 42, 42}},
        {"a change off the frame",
         [&](UiPainter& p) {
             p.rect({-100, 10, 50, 50}, Vec4(1.f));
         },
         [&](UiPainter& p) {
             // Both places end left of x = 0, at -50 and -40, so even with the margin nothing on
             // the frame needs drawing.
             p.rect({-90, 10, 50, 50}, Vec4(1.f));
         },
         {}},
        {"clamped to the frame",
         [&](UiPainter& p) {
             p.rect({1250, 700, 100, 100}, Vec4(1.f));
         },
         [&](UiPainter& p) {
             // The two places span x 1250 to 1360 and y 700 to 800. The margin gives 1249 and 699,
             // and the frame cuts the far edges to 1280 and 720, leaving 31 by 21.
             p.rect({1260, 700, 100, 100}, Vec4(1.f));
         },
         {1249, 699, 31, 21}},
    };
    // The painters are shared by all cases, so begin() has to start a fresh list each time.
    UiPainter before, after;
    for (const Case& c : cases) {
        before.begin(1280, 720);
        c.before(before);
        after.begin(1280, 720);
        c.after(after);
        const UiDamage d = UiDamage::between(before.vertices(), after.vertices(), 1280, 720);
        EXPECT_EQ(d.empty(), c.expected.empty()) << c.name;
        // An empty result has no meaningful position, so only its emptiness is compared.
        if (c.expected.empty()) continue;
        EXPECT_EQ(d.x, c.expected.x) << c.name;
        EXPECT_EQ(d.y, c.expected.y) << c.name;
        EXPECT_EQ(d.width, c.expected.width) << c.name;
        EXPECT_EQ(d.height, c.expected.height) << c.name;
    }
}

}  // namespace
