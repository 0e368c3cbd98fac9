// A steady frame of the UI (layout, pointer routing, the joystick held) allocates nothing.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/testing/allocation_count.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Runs `body` on an engine with the input and UI services, taking them off again before it goes.
template <class Body>
void withUi(Body body) {
    resetProcessState();
    Input input;
    UiSystem ui;
    // The engine is declared last, so it is destroyed before the two services it was given
    // pointers to.
    Engine engine;
    engine.addSystem(&input);
    engine.addSystem(&ui);
    body(engine, input, ui);
    engine.removeSystem(&ui);
    engine.removeSystem(&input);
}

TEST(UiSteadyFrame, MakesNoHeapAllocations) {
    withUi([](Engine& engine, Input& input, UiSystem&) {
        Object& hud = engine.world().create("Hud");
        hud.add<Canvas>();
        for (int i = 0; i < 20; ++i) {
            Object& b = engine.world().create("Button", &hud);
            // The anchors run from 0.1 to 0.86 of the width (0.1 + 0.04 * 19), so the whole row
            // stays on the canvas.
            b.add<UiRect>().pin({0.1f + 0.04f * i, 0.8f}, {0.f, 0.f}, {40.f, 40.f});
            // Both strings are too long for the usual small-string buffer, so a copy that did not
            // reuse storage would show up in the count.
            b.add<Image>().sprite = "a_sprite_name_longer_than_small_strings";
            b.add<Button>();
            Object& label = engine.world().create("Label", &b);
            label.add<Text>().text = "a label that is longer than a small string";
        }
        Object& bar = engine.world().create("Health", &hud);
        bar.add<UiRect>().pin({0.f, 1.f}, {20.f, -20.f}, {300.f, 30.f}, {0.f, 1.f});
        bar.add<Slider>().setValue(0.5f);
        Object& stick = engine.world().create("Stick", &hud);
        // Centred on its pivot, the stick covers 100 to 300 reference pixels on both axes.
        stick.add<UiRect>().pin({0.f, 0.f}, {200.f, 200.f}, {200.f, 200.f});
        stick.add<Joystick>();

        input.injectPointer(TouchPhase::Began, {200.f, 200.f}, 1);
        // These frames let the draw lists, hit lists and strings grow to their full size before
        // the count is read.
        for (int i = 0; i < 5; ++i)
            engine.frame(1.f / 60.f);
        const long before = engine::testing::allocationCount();
        for (int i = 0; i < 30; ++i) {
            // The finger ends at x 229, to the right of where it went down, which gives a positive
            // horizontal axis.
            input.injectPointer(TouchPhase::Moved, {200.f + static_cast<float>(i), 220.f}, 1);
            engine.frame(1.f / 60.f);
        }
        EXPECT_EQ(engine::testing::allocationCount() - before, 0);
        // A positive axis shows that the touch really reached the joystick, so the zero count was
        // not measured on an idle one.
        EXPECT_GT(Input::getAxis("Horizontal"), 0.f);
    });
}

// The focus moving between the buttons of a menu, with its outline drawn, allocates nothing either.
TEST(UiSteadyFrame, FocusMovingOnAMenuMakesNoHeapAllocations) {
    withUi([](Engine& engine, Input& input, UiSystem& ui) {
        Object& menu = engine.world().create("Menu");
        // Focus is dropped on a canvas that is not navigable.
        menu.add<Canvas>().navigable = true;
        for (int i = 0; i < 20; ++i) {
            Object& b = engine.world().create("Button", &menu);
            b.add<UiRect>().pin({0.1f + 0.04f * i, 0.5f}, {0.f, 0.f}, {40.f, 40.f});
            b.add<Image>();
            b.add<Button>();
        }
        // A tap takes two frames, since the press and the release must each be seen as a change.
        auto tap = [&](Key key) {
            input.injectKey(key, true);
            engine.frame(1.f / 60.f);
            input.injectKey(key, false);
            engine.frame(1.f / 60.f);
        };
        // Warm-up taps, so that the outline's draw items already have storage.
        for (int i = 0; i < 3; ++i)
            tap(Key::GamepadDpadRight);
        const long before = engine::testing::allocationCount();
        // Even turns step forward with Tab and odd turns step back to the left, so the focus moves
        // on each tap.
        for (int i = 0; i < 10; ++i)
            tap(i % 2 ? Key::GamepadDpadLeft : Key::Tab);
        EXPECT_EQ(engine::testing::allocationCount() - before, 0);
        EXPECT_NE(ui.focusedButton(), nullptr);
        EXPECT_TRUE(ui.focusVisible());
    });
}

}  // namespace
}  // namespace engine
