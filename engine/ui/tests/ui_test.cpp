/*
 * Drives the UI through injected fingers and keys and checks what comes out: draw items, binding
 * calls, input axes and control values. The fixture owns the input, the UI system and an engine,
 * and puts a Counter on an object of its own, which the test buttons call by operation name. Tests
 * run a frame after injecting input before they check its effect. Finger positions have y growing
 * up from the bottom of the screen, while draw rectangles have y growing down from the top, so the
 * same spot has different y values in the two.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_button.h"
#include "engine/ui/touch_drag_area.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_script_driver.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Receives the operations that the test buttons are bound to. Its totals run on for a whole test,
// so later checks in a test build on earlier ones unless the test resets a count or compares
// differences.
struct Counter : Component {
    int clicks = 0, presses = 0, releases = 0;
    void click() { ++clicks; }
    void press() { ++presses; }
    void release() { ++releases; }
};

// Members are destroyed in reverse order, so the engine goes before the two systems it was given.
// The destructor body takes the systems out of the engine first, while all three still exist.
struct UiTest : ::testing::Test {
    Input input;
    UiSystem ui;
    Engine engine;
    Object* target = nullptr;
    Counter* counter = nullptr;

    UiTest() {
        resetProcessState();
        constexpr OperationRow<Counter> kCounter[] = {
            {"click", &Counter::click},
            {"press", &Counter::press},
            {"release", &Counter::release},
        };
        // The name given here is the part before the dot in bindings such as "Counter.click"; the
        // row names are the part after it.
        OperationRegistry::add("Counter", kCounter);
        engine.addSystem(&input);
        engine.addSystem(&ui);
        // The target stands outside every canvas, so a test can destroy or hide its menus and
        // still read the counts.
        target = &engine.world().create("Target");
        counter = &target->add<Counter>();
    }
    ~UiTest() override {
        engine.removeSystem(&ui);
        engine.removeSystem(&input);
    }

    void frame() { engine.frame(1.f / 60.f); }
    Object& canvas(const char* name, int order = 0) {
        Object& o = engine.world().create(name);
        o.add<Canvas>().sortOrder = order;
        return o;
    }
    // A 200 x 100 button in the middle of its parent, clicking Counter.click.
    template <class B = Button>
    B& button(Object& parent, const char* name = "Play") {
        Object& o = engine.world().create(name, &parent);
        // On the 1280 x 720 screen that the tests start with, this covers x 540..740 and y
        // 310..410, so kCentre lies in its middle.
        o.add<UiRect>().pin({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 100.f});
        o.add<Image>();
        B& b = o.add<B>();
        // All three bindings go to the same counter. A full tap therefore adds one press, one
        // release and one click, which matters when a test checks several totals.
        b.addClick(*target, "Counter.click");
        b.addPress(*target, "Counter.press");
        b.addRelease(*target, "Counter.release");
        return b;
    }
    // The finger number ties a down, its moves and its up together. Tests with two fingers at once
    // must give them different numbers.
    void down(Vec2 p, int finger = 1) { input.injectPointer(TouchPhase::Began, p, finger); }
    void up(Vec2 p, int finger = 1) { input.injectPointer(TouchPhase::Ended, p, finger); }
    // The finger goes down in one frame and lifts in the next, so the button is held for a frame
    // before the click.
    void tap(Vec2 p) {
        down(p);
        frame();
        up(p);
        frame();
    }
    static constexpr Vec2 kCentre{640.f, 360.f};
};

TEST_F(UiTest, AnchoredRectsAreLaidOutAgainstTheReferenceAndScaledToTheScreen) {
    // Both rectangles share one canvas, so a single draw list must hold them in the order they
    // were made: corner first, bar second.
    Object& c = canvas("Hud");
    Object& corner = engine.world().create("Corner", &c);
    corner.add<UiRect>().pin({1.f, 1.f}, {-20.f, -20.f}, {100.f, 50.f}, {1.f, 1.f});  // top right, inset 20
    corner.add<Image>();
    Object& bar = engine.world().create("Bar", &c);
    bar.add<UiRect>().stretch(10.f, 0.f, 10.f, 0.f);
    // Stretching sets both anchors to the full parent; lowering the top anchor to 0 leaves the
    // width stretched but makes the height come from size.y. With insets of 10 the bar is 1280 -
    // 20 = 1260 wide, and its top is at 720 - 40 = 680 in draw coordinates.
    bar.get<UiRect>()->anchorMax.y = 0.f;  // a strip along the bottom edge, 40 high
    bar.get<UiRect>()->size.y = 40.f;
    bar.get<UiRect>()->pivot.y = 0.f;
    bar.add<Image>();

    struct Case {
        int w, h;
        ScreenRect corner, bar;
    };
    // 1920 x 1080 is 1.5 times the reference; 2560 x 1080 blends 2x wide and 1.5x high to sqrt(3).
    const float s = std::sqrt(3.f);
    // Expected rectangles are in screen pixels. At 1920 x 1080 the corner's inset of 20 becomes 30
    // and its width of 100 becomes 150, so its left edge is 1920 - 30 - 150 = 1740.
    const Case cases[] = {
        {1280, 720, {1160.f, 20.f, 100.f, 50.f}, {10.f, 680.f, 1260.f, 40.f}},
        {1920, 1080, {1740.f, 30.f, 150.f, 75.f}, {15.f, 1020.f, 1890.f, 60.f}},
        {2560,
         1080,
         {2560.f - 120.f * s, 20.f * s, 100.f * s, 50.f * s},
         {10.f * s, 1080.f - 40.f * s, 2560.f - 20.f * s, 40.f * s}},
    };
    for (const Case& k : cases) {
        // The same objects are kept while the screen changes, so each case also shows that a frame
        // lays them out again for the new size.
        input.setScreenSize(k.w, k.h);
        frame();
        ASSERT_EQ(ui.drawLists().size(), 1u);
        auto items = ui.drawLists()[0].items();
        ASSERT_EQ(items.size(), 2u);
        for (auto [got, want] : {std::pair{items[0].rect, k.corner}, std::pair{items[1].rect, k.bar}}) {
            EXPECT_NEAR(got.x, want.x, 0.01f) << k.w;
            EXPECT_NEAR(got.y, want.y, 0.01f) << k.w;
            EXPECT_NEAR(got.width, want.width, 0.01f) << k.w;
            EXPECT_NEAR(got.height, want.height, 0.01f) << k.w;
        }
    }
}

TEST_F(UiTest, ClickReachesOnlyTheTopmostInteractableButtonOnceAndNothingElse) {
    enum Block { None, CoveredByCanvas, DisabledCanvas, InactiveObject, NotInteractable };
    // Each pass builds a fresh menu and blocks it in one way, with None as the control case that
    // must click. Without that case, a tap that missed the button would make every blocked case
    // pass.
    for (Block block : {None, CoveredByCanvas, DisabledCanvas, InactiveObject, NotInteractable}) {
        Object& menu = canvas("Menu");
        Button& b = button(menu);
        Object* overlay = nullptr;
        if (block == CoveredByCanvas) {
            // The higher sort order puts this canvas above the menu. The panel has no UiRect and
            // takes the full screen, so it lies over the button even though it is half transparent
            // and has no control.
            overlay = &canvas("Overlay", 5);
            Object& panel = engine.world().create("Panel", overlay);
            panel.add<Image>().color = {0.f, 0.f, 0.f, 0.5f};  // fills the screen
        }
        if (block == DisabledCanvas) menu.get<Canvas>()->setEnabled(false);
        if (block == InactiveObject) b.object().setActive(false);
        if (block == NotInteractable) b.interactable = false;
        // The counter outlives the menus, so it starts from zero in each pass; the button's own
        // clickCount starts anew with each new button.
        counter->clicks = 0;
        frame();
        tap(kCentre);
        EXPECT_EQ(counter->clicks, block == None ? 1 : 0) << "case " << block;
        EXPECT_EQ(b.clickCount(), block == None ? 1 : 0) << "case " << block;
        // The old menu and overlay must go before the next pass, or their buttons and panels would
        // share the centre of the screen with the new ones.
        engine.world().destroy(&menu);
        if (overlay) engine.world().destroy(overlay);
        frame();
    }
}

TEST_F(UiTest, LiftingOffTheButtonIsNoClickButStillAReleaseAndTheTopButtonWins) {
    Object& low = canvas("Low", 0);
    Object& high = canvas("High", 1);
    // Both buttons cover the same spot and call the same counter, so a press total of 1 shows that
    // only one of them took the finger.
    Button& under = button(low, "Under");
    Button& over = button(high, "Over");
    frame();
    down(kCentre);
    frame();
    EXPECT_EQ(counter->presses, 1);
    EXPECT_TRUE(over.held());
    EXPECT_FALSE(under.held());
    // The finger lifts outside the 200 x 100 button. The release still has to run, so that
    // whatever the press started can end, but a click needs the lift to be over the button.
    up({10.f, 10.f});
    frame();
    EXPECT_EQ(counter->releases, 1);
    EXPECT_EQ(counter->clicks, 0);
    // The binding is on both buttons; the lookup has to return the one a finger would reach.
    EXPECT_EQ(ui.findButton("Counter.click").button.get(), &over);
}

TEST_F(UiTest, HeldButtonReleasesWhenLiftedOrWhenItGoesAway) {
    Object& hud = canvas("Hud");
    // Made as a TouchButton because the last part of the test switches the press binding, which a
    // plain Button does not offer.
    TouchButton& b = button<TouchButton>(hud, "Up");
    frame();
    down(kCentre);
    frame();
    // A second frame with the finger still down shows that a press runs once per touch and not
    // once per frame.
    frame();
    EXPECT_EQ(counter->presses, 1);
    EXPECT_EQ(counter->releases, 0);
    EXPECT_TRUE(b.held());
    up(kCentre);
    frame();
    EXPECT_EQ(counter->releases, 1);
    EXPECT_FALSE(b.held());

    // The controls hide while the finger is still down: the hold ends with one release.
    down(kCentre);
    frame();
    // Disabling the canvas must end the hold by itself, since the later lift has no visible button
    // to go to. The lift below then leaves the release total at 2.
    hud.get<Canvas>()->setEnabled(false);
    frame();
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(counter->releases, 2);
    up(kCentre);
    frame();
    EXPECT_EQ(counter->releases, 2);

    // With the press binding off the finger holds the button but presses nothing.
    hud.get<Canvas>()->setEnabled(true);
    b.setPressBindingEnabled(false);
    frame();
    down(kCentre);
    frame();
    EXPECT_TRUE(b.held());
    EXPECT_EQ(counter->presses, 2);
    // The binding comes back while the finger is still down, and that must not press. Only the
    // next touch does, which is why the total goes from 2 to 3 and not to 4.
    b.setPressBindingEnabled(true);
    up(kCentre);
    frame();
    down(kCentre);
    frame();
    EXPECT_EQ(counter->presses, 3);
}

TEST_F(UiTest, KeyWorksItsButtonOnlyWhenAFingerCould) {
    Object& hud = canvas("Hud");
    Button& b = button(hud);
    b.key = Key::Space;
    frame();
    // Key down and key up arrive before the same frame, as a very short stroke would, and must
    // still give one click.
    input.injectKey(Key::Space, true);
    input.injectKey(Key::Space, false);
    frame();
    frame();
    EXPECT_EQ(counter->clicks, 1);
    // A button that refuses fingers must refuse its key too, so the total stays at 1.
    b.interactable = false;
    input.injectKey(Key::Space, true);
    frame();
    input.injectKey(Key::Space, false);
    frame();
    EXPECT_EQ(counter->clicks, 1);
}

// Routing lays the UI out only when a finger or a key needs it, not at the start of every frame.
// A change made between two frames, after the last layout, must still be seen by the next finger
// or key: shown, hidden, covered, moved, a canvas switched off or on again.
TEST_F(UiTest, ChangesBetweenFramesAreSeenByTheNextFingerOrKey) {
    struct Row {
        const char* what;
        std::function<void(Object& hud, Button& b, Object& cover)> before;  // then two quiet frames
        std::function<void(Object& hud, Button& b, Object& cover)> change;  // right before the input
        int byFinger, byKey;  // clicks at the centre of the screen, and by the button's key
    };
    // Each row's two numbers differ only where position matters. A key has no position, so a
    // button that has moved away from the centre still answers its key but not a tap at the
    // centre.
    const Row rows[] = {
        {"shown again", [](Object&, Button& b, Object&) { b.object().setActive(false); },
         [](Object&, Button& b, Object&) { b.object().setActive(true); }, 1, 1},
        {"hidden", [](Object&, Button&, Object&) {},
         [](Object&, Button& b, Object&) { b.object().setActive(false); }, 0, 0},
        {"covered by a panel shown", [](Object&, Button&, Object&) {},
         [](Object&, Button&, Object& cover) { cover.setActive(true); }, 0, 0},
        {"canvas switched off", [](Object&, Button&, Object&) {},
         [](Object& hud, Button&, Object&) { hud.get<Canvas>()->setEnabled(false); }, 0, 0},
        {"canvas switched on again",
         [](Object& hud, Button&, Object&) { hud.get<Canvas>()->setEnabled(false); },
         [](Object& hud, Button&, Object&) { hud.get<Canvas>()->setEnabled(true); }, 1, 1},
        {"moved under the finger",
         [](Object&, Button& b, Object&) {
             // An offset of 400 puts the button at x 940..1140, clear of the centre at 640. The
             // change then brings it back, so a tap routed by the old layout would miss.
             b.object().get<UiRect>()->anchoredPosition = {400.f, 0.f};
         },
         [](Object&, Button& b, Object&) {
             b.object().get<UiRect>()->anchoredPosition = {0.f, 0.f};
         },
         1, 1},
        {"moved away", [](Object&, Button&, Object&) {},
         [](Object&, Button& b, Object&) {
             b.object().get<UiRect>()->anchoredPosition = {400.f, 0.f};
         },
         0, 1},
    };
    for (bool byKey : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (byKey ? ", by its key" : ", by a finger"));
            Object& hud = canvas("Hud");
            Button& b = button(hud);
            b.key = Key::Space;
            // The cover is made after the button in the same canvas, so it is drawn above it. It
            // has no UiRect and fills the screen, and it stays inactive until a row shows it.
            Object& cover = engine.world().create("Cover", &hud);
            cover.add<Image>();
            cover.setActive(false);
            row.before(hud, b, cover);
            // Two frames without input leave the layout in the state set by the row's first step,
            // so the change that follows is the only news for the next input.
            frame();
            frame();
            // The counter is shared by all rows, so a row is judged by how far the total moved.
            const int clicks = counter->clicks;
            row.change(hud, b, cover);
            if (byKey) {
                input.injectKey(Key::Space, true);
                frame();
                input.injectKey(Key::Space, false);
                frame();
            } else {
                tap(kCentre);
            }
            EXPECT_EQ(counter->clicks - clicks, byKey ? row.byKey : row.byFinger);
            engine.world().destroy(&hud);
            frame();
        }
    }
}

TEST_F(UiTest, FillAmountAndSliderValueAreClamped) {
    Object& o = engine.world().create("Bar");
    Image& image = o.add<Image>();
    Slider& slider = o.add<Slider>();
    // The inputs lie below, inside, at the end of and above the range 0..1; a fill amount and a
    // slider with its default range must clamp them alike.
    for (auto [in, want] : {std::pair{-0.5f, 0.f}, {0.25f, 0.25f}, {1.f, 1.f}, {1.7f, 1.f}}) {
        image.setFillAmount(in);
        EXPECT_EQ(image.fillAmount(), want);
        slider.setValue(in);
        EXPECT_EQ(slider.value(), want);
    }
    // The loop left the value at 1, which is below the new range, so changing the range alone has
    // to lift it to 2.
    slider.setRange(2.f, 4.f);
    EXPECT_EQ(slider.value(), 2.f);
    slider.setValue(9.f);
    EXPECT_EQ(slider.value(), 4.f);
    // The value 4 in the range 2..4 gives (4 - 2) / (4 - 2) = 1.
    EXPECT_EQ(slider.normalizedValue(), 1.f);
}

TEST_F(UiTest, DrawListDescribesImagesTextsAndBars) {
    Object& hud = canvas("Hud");
    Object& health = engine.world().create("Health", &hud);
    // Both anchor and pivot are the top left corner, so an offset of 20 right and 20 down gives a
    // draw rectangle starting at (20, 20).
    health.add<UiRect>().pin({0.f, 1.f}, {20.f, -20.f}, {300.f, 30.f}, {0.f, 1.f});
    Slider& bar = health.add<Slider>();
    bar.setValue(0.25f);
    Object& label = engine.world().create("Coins", &hud);
    label.add<UiRect>().pin({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 40.f});
    Text& text = label.add<Text>();
    text.setText("1250");
    text.alignment = UiTextAlign::Center;
    Object& pie = engine.world().create("Pie", &hud);
    Image& radial = pie.add<Image>();
    radial.fillMethod = Image::FillMethod::Radial;
    radial.setFillAmount(0.4f);
    radial.sprite = "circle";
    frame();
    auto items = ui.drawLists()[0].items();
    // The slider gives two items, its background and its fill, and the text and the pie one each,
    // in the order the objects were made.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].rect, (ScreenRect{20.f, 20.f, 300.f, 30.f}));  // slider background
    EXPECT_EQ(items[1].fillMethod, UiFillMethod::Horizontal);
    EXPECT_EQ(items[1].fillAmount, 0.25f);
    EXPECT_EQ(items[2].kind, UiDrawKind::Text);
    EXPECT_EQ(items[2].text, "1250");
    EXPECT_EQ(items[2].textAlign, UiTextAlign::Center);
    EXPECT_EQ(items[3].fillMethod, UiFillMethod::Radial);
    EXPECT_FLOAT_EQ(items[3].fillAmount, 0.4f);
    EXPECT_EQ(items[3].sprite, "circle");
}

TEST_F(UiTest, JoystickGivesExactlyOneAtFullDeflectionAndZeroWhenLetGo) {
    Object& hud = canvas("Hud");
    Object& stick = engine.world().create("Stick", &hud);
    stick.add<UiRect>().pin({0.f, 0.f}, {200.f, 200.f}, {200.f, 200.f});  // centre at (200, 200), range 100
    Joystick& joy = stick.add<Joystick>();
    frame();
    struct Case {
        Vec2 at;
        float h, v;
    };
    // Deflection is the distance from the centre divided by 100: x 250 gives 0.5, x 300 gives
    // exactly 1. The points at y 50 and x 900 lie 150 and 700 away and must stop at full
    // deflection.
    const Case cases[] = {
        {{300.f, 200.f}, 1.f, 0.f}, {{100.f, 200.f}, -1.f, 0.f}, {{200.f, 300.f}, 0.f, 1.f},
        {{200.f, 50.f}, 0.f, -1.f}, {{250.f, 200.f}, 0.5f, 0.f}, {{900.f, 200.f}, 1.f, 0.f},
    };
    // One touch lasts through all cases, so the finger keeps the stick even at x 900, far outside
    // its rectangle.
    down({200.f, 200.f});
    frame();
    for (const Case& k : cases) {
        input.injectPointer(TouchPhase::Moved, k.at, 1);
        frame();
        EXPECT_EQ(Input::getAxis("Horizontal"), k.h) << k.at.x << "," << k.at.y;
        EXPECT_EQ(Input::getAxis("Vertical"), k.v) << k.at.x << "," << k.at.y;
    }
    // The finger lifts far from the stick, and both the axes and the stick's own value still have
    // to return to zero.
    up({900.f, 200.f});
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.f);
    EXPECT_EQ(joy.value(), Vec2(0.f));
}

TEST_F(UiTest, DragAreaTurnsFingerMovementIntoLookAxesAndButtonsAboveItStillWin) {
    Object& hud = canvas("Hud");
    Object& area = engine.world().create("Look", &hud);
    area.add<TouchDragArea>();  // the whole screen
    // Made after the area, so it lies above it and takes the fingers that land on it.
    button(hud);
    frame();
    // Finger 2 holds the drag area, leaving finger 1 free for the tap on the button further down.
    down({100.f, 100.f}, 2);
    frame();
    input.injectPointer(TouchPhase::Moved, {105.f, 98.f}, 2);
    frame();
    // The finger moves 5 right and 2 down at a sensitivity of 0.1 per pixel, giving 0.5 and -0.2.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -0.2f);
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.f);  // a still finger does not turn
    tap(kCentre);                               // another finger on the button meanwhile
    EXPECT_EQ(counter->clicks, 1);
    up({105.f, 98.f}, 2);
    frame();
    EXPECT_EQ(Input::getAxis("Mouse Y"), 0.f);
}

TEST_F(UiTest, FindButtonGivesAPointThatClicksOrSaysWhyNot) {
    Object& menu = canvas("Menu");
    Button& b = button(menu);
    frame();
    ButtonLookup ok = ui.findButton("Counter.click");
    ASSERT_TRUE(ok.found) << ok.why;
    // The position returned is in finger coordinates, so it can be handed straight to a tap.
    tap(ok.position);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_TRUE(ui.findButton("Counter.press").found);  // a press binding counts for holding

    EXPECT_EQ(ui.findButton("Counter.nothing").why, "no button is bound to Counter.nothing");

    // Half covered: the lookup finds the free half instead of the centre.
    Object& top = canvas("Top", 3);
    Object& half = engine.world().create("Half", &top);
    // The cover is centred at x 590 and spans 540..640, the left half of the button at its full
    // height, so a free point must lie to the right of 640.
    half.add<UiRect>().pin({0.5f, 0.5f}, {-50.f, 0.f}, {100.f, 100.f});
    half.add<Image>();
    ButtonLookup partly = ui.findButton("Counter.click");
    ASSERT_TRUE(partly.found);
    EXPECT_GT(partly.position.x, 640.f);

    struct Case {
        std::function<void()> apply, undo;
        std::string why;
    };
    Object& panel = engine.world().create("Panel", &top);
    // The panel starts inactive so that only the first case below shows it; it fills the screen
    // and leaves no free point on the button.
    panel.setActive(false);
    panel.add<Image>();
    const Case cases[] = {
        {[&] { panel.setActive(true); }, [&] { panel.setActive(false); },
         "the button /Menu/Play is covered by /Top/Panel"},
        {[&] { b.interactable = false; }, [&] { b.interactable = true; },
         "the button /Menu/Play is not interactable"},
        {[&] { menu.get<Canvas>()->setEnabled(false); }, [&] { menu.get<Canvas>()->setEnabled(true); },
         "the button /Menu/Play is on a disabled canvas (/Menu)"},
        {[&] { b.object().setActive(false); }, [&] { b.object().setActive(true); },
         "the button /Menu/Play is inactive"},
    };
    // No frame runs between the change and the lookup, so findButton has to see the present state
    // and not that of the last frame. Each case is undone before the next, so just one reason
    // applies at a time.
    for (const Case& k : cases) {
        k.apply();
        ButtonLookup r = ui.findButton("Counter.click");
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.why, k.why);
        k.undo();
    }
    EXPECT_TRUE(ui.findButton("Counter.click").found);
}

TEST_F(UiTest, DestroyedTargetOrUnknownOperationLeavesTheClickWithoutEffect) {
    Object& menu = canvas("Menu");
    Button& b = button(menu);
    // Adds a binding with no registered operation next to the working one; the unknown name must
    // not keep Counter.click from running.
    b.onClick.push_back({ObjectRef(target), "Counter.missing"});
    frame();
    tap(kCentre);
    EXPECT_EQ(counter->clicks, 1);
    // The counter belongs to the target and must not be read after this. The second tap is
    // therefore checked through the button's own count, which rises even when no binding can run.
    engine.world().destroy(target);
    frame();
    tap(kCentre);  // no crash, nothing called
    EXPECT_EQ(b.clickCount(), 2);
}

TEST_F(UiTest, DraggingAnInteractiveSliderOrAScrollBarMovesTheirValuesWithinRange) {
    Object& hud = canvas("Settings");
    Object& volume = engine.world().create("Volume", &hud);
    volume.add<UiRect>().pin({0.5f, 0.5f}, {0.f, 0.f}, {400.f, 40.f});  // x 440..840
    Slider& slider = volume.add<Slider>();
    Object& bar = engine.world().create("Bar", &hud);
    bar.add<UiRect>().pin({0.f, 0.5f}, {20.f, 0.f}, {20.f, 400.f}, {0.f, 0.5f});  // y 160..560, bottom to top
    ScrollBar& scroll = bar.add<ScrollBar>();
    scroll.setSize(0.5f);
    frame();

    // A slider starts out not interactable, so this touch must leave the value at 0.
    down({540.f, 360.f});  // a health bar ignores the finger
    frame();
    EXPECT_EQ(slider.value(), 0.f);
    up({540.f, 360.f});
    slider.interactable = true;
    frame();
    down({540.f, 360.f});
    frame();
    // The finger is 100 pixels into a track of 400 that starts at x 440, so the value is 0.25.
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    input.injectPointer(TouchPhase::Moved, {2000.f, 360.f}, 1);
    frame();
    EXPECT_EQ(slider.value(), 1.f);
    up({2000.f, 360.f});
    frame();

    // With size 0.5 the handle is 200 of the 400 pixels and covers y 160..360 at value 0. Touching
    // it must not make the bar jump to the finger.
    down({30.f, 260.f});  // on the handle (bottom half), a quarter of the way up
    frame();
    EXPECT_EQ(scroll.value(), 0.f);
    // The handle can travel only 400 - 200 = 200 pixels, so moving the finger up by 100 changes
    // the value by 0.5, not by 0.25.
    input.injectPointer(TouchPhase::Moved, {30.f, 360.f}, 1);  // a quarter of the track further up
    frame();
    EXPECT_FLOAT_EQ(scroll.value(), 0.5f);
    input.injectPointer(TouchPhase::Moved, {30.f, 5000.f}, 1);
    frame();
    EXPECT_EQ(scroll.value(), 1.f);
    scroll.setValue(-3.f);
    EXPECT_EQ(scroll.value(), 0.f);
}

TEST_F(UiTest, EqualSortOrdersStackInTheOrderTheCanvasesWereMade) {
    Object& first = canvas("First", 2);
    Object& second = canvas("Second", 2);
    button(first, "A");
    Button& later = button(second, "B");
    frame();
    ASSERT_EQ(ui.drawLists().size(), 2u);
    // Draw lists run from the bottom canvas to the top one, so the canvas made later comes last
    // and its button takes the hit.
    EXPECT_EQ(ui.drawLists()[1].canvas().get(), second.get<Canvas>());
    EXPECT_EQ(ui.hitTest(kCentre).control, &later);
    // Switching the lower one off and on again does not lift it above the other.
    first.get<Canvas>()->setEnabled(false);
    frame();
    first.get<Canvas>()->setEnabled(true);
    frame();
    EXPECT_EQ(ui.hitTest(kCentre).control, &later);
}

TEST_F(UiTest, FindHeldTellsWhichFingerHoldsAButton) {
    Object& hud = canvas("Hud");
    button<TouchButton>(hud, "Sprint");
    frame();
    EXPECT_EQ(ui.findHeld("Counter.press").finger, UiControl::kNone);
    // Asks the input for a free finger number, so the touch cannot clash with one already down.
    int finger = Input::unusedFinger();
    ButtonLookup at = ui.findButton("Counter.press");
    ASSERT_TRUE(at.found);
    down(at.position, finger);
    frame();
    UiSystem::Held held = ui.findHeld("Counter.press");
    EXPECT_EQ(held.finger, finger);
    // The number is now in use, so asking with it has to give a different one.
    EXPECT_NE(Input::unusedFinger(finger), finger);
    // The lift uses the position and finger from the lookup, which is all a caller needs to let go
    // of a button it did not press itself.
    up(held.position, held.finger);
    frame();
    EXPECT_EQ(counter->releases, 1);
    EXPECT_EQ(ui.findHeld("Counter.press").finger, UiControl::kNone);
}

TEST_F(UiTest, ScriptDriverPressesHoldsAndReleasesThroughTheRealPath) {
    Object& hud = canvas("Hud");
    button(hud);
    frame();
    std::string why;
    ASSERT_TRUE(UiScriptDriver::press("Counter.click", why)) << why;
    // The driver's press needs frames to go down and come up again, so the click is checked after
    // two of them.
    frame();
    frame();
    EXPECT_EQ(counter->clicks, 1);

    // The press above has already lifted its finger, so nothing is held and the release must
    // refuse and say why.
    EXPECT_FALSE(UiScriptDriver::release("Counter.press", why));
    EXPECT_EQ(why, "no finger holds a button bound to Counter.press");
    ASSERT_TRUE(UiScriptDriver::hold("Counter.press", why)) << why;
    frame();
    frame();
    // The earlier press already added one press and one release. The hold adds a second press, and
    // the releases stay at 1 until the driver lets go.
    EXPECT_EQ(counter->presses, 2);
    EXPECT_EQ(counter->releases, 1);
    ASSERT_TRUE(UiScriptDriver::release("Counter.press", why)) << why;
    frame();
    EXPECT_EQ(counter->releases, 2);

    hud.get<Canvas>()->setEnabled(false);
    EXPECT_FALSE(UiScriptDriver::press("Counter.click", why));
    EXPECT_EQ(why, "the button /Hud/Play is on a disabled canvas (/Hud)");
}

TEST_F(UiTest, DeveloperOverlayTogglesWithF1AndShowsTheLog) {
    canvas("Menu");
    // Logged before the overlay is opened, so the overlay has to show earlier lines and not just
    // those that arrive while it is visible.
    Log::info("hello overlay");
    frame();
    EXPECT_EQ(ui.drawLists().size(), 1u);
    input.injectKey(Key::F1, true);
    frame();
    ASSERT_EQ(ui.drawLists().size(), 2u);
    const UiDrawList& dev = ui.drawLists().back();
    // The overlay's list comes last, above the canvases, and belongs to none of them, so its
    // canvas reference is empty.
    EXPECT_FALSE(dev.canvas());
    bool sawLog = false;
    for (const UiDrawItem& item : dev.items())
        sawLog |= item.text == "hello overlay";
    EXPECT_TRUE(sawLog);
}

// The first line shows the measured frame, not only the fixed step: its logic and its drawing
// apart, smoothed from the first figures seen.
TEST_F(UiTest, DeveloperOverlayShowsLogicAndDrawingApart) {
    // No frame runs between this and the first figures. One here could start the smoothing from
    // the engine's own measurements, and the exact 4.00 and 9.00 would not appear.
    ui.setDevOverlayVisible(true);
    auto firstLine = [&](double logic, double draw) {
        TimeState& t = engine.time();  // as the last frame left them (the engine measures its own)
        t.logicSeconds = logic;
        t.drawSeconds = draw;
        frame();
        for (const UiDrawItem& item : ui.drawLists().back().items())
            if (item.text.find("logic ") != std::string::npos) return item.text;
        // Returned when no item holds the line, so a failed match prints this text.
        return std::string("no frame line");
    };
    // The first figures are taken as they are. The second call then moves the logic time to 4 +
    // (14 - 4) / 10 = 5 and the drawing time to 9 + (19 - 9) / 10 = 10.
    EXPECT_THAT(firstLine(0.004, 0.009), ::testing::HasSubstr("logic 4.00 ms  draw 9.00 ms"));
    // A tenth of the way towards the next figures.
    EXPECT_THAT(firstLine(0.014, 0.019), ::testing::HasSubstr("logic 5.00 ms  draw 10.00 ms"));
}

}  // namespace
}  // namespace engine
