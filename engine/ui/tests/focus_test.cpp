// The focus that keys and the gamepad move between the buttons of the screen on top.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Each operation adds its own character, so the log tells which buttons were clicked, in what
// order and how often.
struct Presses : Component {
    std::string log;
    void a() { log += "a"; }
    void b() { log += "b"; }
    void c() { log += "c"; }
    void d() { log += "d"; }
    void back() { log += "<"; }
};

// Runs a whole engine with just the input and UI systems. Tests build screens with canvas() and
// button(), feed keys through input, step with frame() and then read the focus or the log.
struct FocusTest : ::testing::Test {
    Input input;
    UiSystem ui;
    Engine engine;
    Presses* presses = nullptr;
    Object* target = nullptr;

    FocusTest() {
        resetProcessState();
        constexpr OperationRow<Presses> kRows[] = {
            {"a", &Presses::a}, {"b", &Presses::b},       {"c", &Presses::c},
            {"d", &Presses::d}, {"back", &Presses::back},
        };
        // The name given here and the row names make up the bindings that button() writes, such as
        // "Presses.a".
        OperationRegistry::add("Presses", kRows);
        engine.addSystem(&input);
        engine.addSystem(&ui);
        target = &engine.world().create("Target");
        presses = &target->add<Presses>();
    }
    ~FocusTest() override {
        // The systems leave in the reverse order of joining, while they and the engine still
        // exist: members are destroyed only after this body has run.
        engine.removeSystem(&ui);
        engine.removeSystem(&input);
    }
    void frame() { engine.frame(1.f / 60.f); }
    Canvas& canvas(const char* name, bool navigable, int order = 0) {
        Canvas& c = engine.world().create(name).add<Canvas>();
        c.navigable = navigable;
        c.sortOrder = order;
        return c;
    }
    // A 160 x 80 button at `position` from the centre (reference pixels, y up) pressing Presses.<op>.
    Button& button(Canvas& on, const char* op, Vec2 position) {
        Object& o = engine.world().create(op, &on.object());
        o.add<UiRect>().pin({0.5f, 0.5f}, position, {160.f, 80.f});
        // An Image takes pointer hits by default and is what the button tints, as no other target
        // image is set.
        o.add<Image>();
        Button& b = o.add<Button>();
        b.addClick(*target, std::string("Presses.") + op);
        return b;
    }
    // A key or gamepad button pressed and let go, a frame each.
    void tap(Key key) {
        // The key is down for one frame and up for the next because a click needs both: the press
        // alone calls no click binding.
        input.injectKey(key, true);
        frame();
        input.injectKey(key, false);
        frame();
    }
    // A button's object is named after its operation, so the result reads like the letters in the
    // log.
    std::string focused() {
        Button* b = ui.focusedButton();
        return b ? b->object().name() : "none";
    }
};

// Four buttons in a diamond: a top, b left, c right, d bottom.
struct DiamondTest : FocusTest {
    Canvas* menu = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    DiamondTest() {
        menu = &canvas("Menu", true);
        a = &button(*menu, "a", {0.f, 200.f});
        b = &button(*menu, "b", {-300.f, 0.f});
        c = &button(*menu, "c", {300.f, 0.f});
        d = &button(*menu, "d", {0.f, -200.f});
        // This frame gives the menu its first focus, so each test starts with a focused and the
        // outline hidden.
        frame();
    }
};

TEST_F(DiamondTest, TheScreenOpensOnItsMainActionOrElseTheFirstInReadingOrder) {
    EXPECT_EQ(focused(), "a") << "no rank: the top button reads first";
    EXPECT_FALSE(ui.focusVisible()) << "the outline waits for a key";
    Canvas& other = canvas("Other", true);
    // The second screen is built while disabled, then swapped with the menu. Both its buttons have
    // the same height, so b on the left would read first; the rank of 1 on c beats b's default 0.
    other.setEnabled(false);
    button(other, "b", {-200.f, 0.f});
    button(other, "c", {200.f, 0.f}).focusRank = 1;
    menu->setEnabled(false);
    other.setEnabled(true);
    frame();
    EXPECT_EQ(focused(), "c");
}

TEST_F(DiamondTest, ArrowsDpadStickAndTabMoveToTheNearestButtonThatWay) {
    tap(Key::DownArrow);
    EXPECT_TRUE(ui.focusVisible());
    EXPECT_EQ(focused(), "a") << "the first key only shows the focus";
    struct Step {
        Key key;
        const char* to;
    };
    // A sideways step counts double: down from a is d, not b or c.
    for (Step s : {Step{Key::DownArrow, "d"}, Step{Key::GamepadDpadLeft, "b"}, Step{Key::RightArrow, "c"},
                   Step{Key::GamepadDpadRight, "c"}, Step{Key::GamepadDpadDown, "d"}, Step{Key::UpArrow, "a"},
                   Step{Key::Tab, "b"}, Step{Key::Tab, "c"}, Step{Key::Tab, "d"}, Step{Key::Tab, "a"}}) {
        // Each step starts where the last one ended. By plain distance, down from a would go
        // wrong: b and c are about 361 away (200 down, 300 aside) and d is 400. The second step to
        // the right stays on c because nothing lies beyond it, and Tab follows the reading order
        // and wraps from d to a.
        tap(s.key);
        EXPECT_EQ(focused(), s.to) << keyName(s.key);
    }
    // The stick moves once each time it is pushed past half way, and again only after it came back.
    input.setGamepadAxis(GamepadAxis::LeftY, 0.9f);
    // The loop ended on a, and d lies below it, so a positive LeftY means down.
    frame();
    frame();
    EXPECT_EQ(focused(), "d");
    input.setGamepadAxis(GamepadAxis::LeftX, 1.f);
    input.setGamepadAxis(GamepadAxis::LeftY, 0.f);
    frame();
    EXPECT_EQ(focused(), "c");
    input.setGamepadAxis(GamepadAxis::LeftX, 0.f);
    frame();
    input.setGamepadAxis(GamepadAxis::LeftX, -1.f);
    frame();
    EXPECT_EQ(focused(), "b");
    EXPECT_EQ(presses->log, "") << "moving presses nothing";
}

TEST_F(DiamondTest, SouthReturnAndSpacePressTheFocusedButtonOnceThroughItsClick) {
    // The outline is still hidden, yet this press acts at once. It also counts as the key that
    // shows the focus: the D-pad tap after it already moves from a to b.
    tap(Key::GamepadA);
    EXPECT_EQ(presses->log, "a");
    tap(Key::GamepadDpadLeft);
    tap(Key::Return);
    tap(Key::Space);
    EXPECT_EQ(presses->log, "abb");
    EXPECT_EQ(b->clickCount(), 2);
    // The press waits for the key to go up, and a button gone meanwhile is not clicked.
    input.injectKey(Key::GamepadA, true);
    frame();
    EXPECT_TRUE(b->held());
    b->object().setActive(false);
    frame();
    input.injectKey(Key::GamepadA, false);
    frame();
    EXPECT_EQ(presses->log, "abb");
}

TEST_F(DiamondTest, OnlyPressableButtonsOfTheTopScreenTakeTheFocus) {
    a->interactable = false;
    frame();
    EXPECT_EQ(focused(), "b") << "a button that cannot be pressed is skipped";
    // A panel over c covers it: the focus steps over it.
    Object& panel = engine.world().create("Panel", &menu->object());
    // The panel is 200 x 120 around the centre of c, so it reaches 20 past every edge of that 160
    // x 80 button.
    panel.add<UiRect>().pin({0.5f, 0.5f}, {300.f, 0.f}, {200.f, 120.f});
    panel.add<Image>();
    frame();
    tap(Key::Tab);  // shows the focus
    tap(Key::Tab);
    EXPECT_EQ(focused(), "d") << "after b comes c, which is covered";
    tap(Key::GamepadDpadRight);
    EXPECT_EQ(focused(), "d") << "nothing uncovered lies to the right";
    // A dialog on top takes the focus; the screen under it keeps none.
    Canvas& dialog = canvas("Dialog", true, 5);
    Object& shade = engine.world().create("Shade", &dialog.object());
    shade.add<UiRect>().stretch();
    shade.add<Image>();
    // Made after the shade so that it lies on top; the shade fills the canvas and would otherwise
    // cover it as the panel covers c.
    button(dialog, "back", {0.f, 0.f});
    frame();
    EXPECT_EQ(focused(), "back");
    tap(Key::Return);
    // Only the dialog's button was clicked: the menu's d, focused until the dialog came, adds
    // nothing.
    EXPECT_EQ(presses->log, "<");
}

TEST_F(FocusTest, LiveControlsKeepTheirKeysAndTheFocusActsOnlyOnANavigableScreen) {
    Canvas& controls = canvas("Controls", false);
    // The keys set on these two buttons work without any focus, as the canvas is not navigable.
    Button& bite = button(controls, "a", {400.f, -200.f});
    bite.key = Key::Space;
    Button& run = button(controls, "b", {200.f, -200.f});
    run.altKey = Key::GamepadB;
    frame();
    EXPECT_EQ(ui.focusedButton(), nullptr);
    tap(Key::Space);
    tap(Key::GamepadB);
    tap(Key::Return);
    tap(Key::GamepadA);
    EXPECT_EQ(presses->log, "ab") << "Space bites, B runs, Return and A press nothing";
    EXPECT_FALSE(UiSystem::backPressed());

    // A panel over the controls: Space and Return press its focused button, not the keyed one.
    Canvas& panel = canvas("Panel", true, 10);
    Button& play = button(panel, "c", {0.f, 100.f});
    play.key = Key::Return;
    play.focusRank = 1;
    button(panel, "d", {0.f, -50.f});
    frame();
    EXPECT_EQ(focused(), "c");
    tap(Key::Return);
    // The panel's lowest button is d, so a second tap down cannot leave it; the focus is on d for
    // the next two presses.
    tap(Key::GamepadDpadDown);
    tap(Key::GamepadDpadDown);
    tap(Key::Return);
    tap(Key::Space);
    // After "ab", the first Return adds a single c although play has both the focus and that key.
    // With the focus on d, Return adds d and not play's c, and Space adds d and not the a of bite
    // below.
    EXPECT_EQ(presses->log, "abcdd") << "the panel's own Return key does not press it besides the focus";
}

TEST_F(FocusTest, TheEastButtonIsTheBackKeyOnANavigableScreen) {
    Canvas& pause = canvas("Pause", true);
    Button& resume = button(pause, "back", {0.f, 0.f});
    resume.key = Key::Escape;
    frame();
    // Pressed by hand instead of with tap(), because backPressed() is read while the key is down.
    input.injectKey(Key::GamepadB, true);
    frame();
    EXPECT_TRUE(UiSystem::backPressed());
    input.injectKey(Key::GamepadB, false);
    frame();
    tap(Key::Escape);
    // One click came from the east button acting as Escape, the other from Escape itself.
    EXPECT_EQ(presses->log, "<<");
}

TEST_F(DiamondTest, TouchAndTheMouseHideTheOutlineAndTheNextKeyShowsItAgain) {
    tap(Key::Tab);
    EXPECT_TRUE(ui.focusVisible());
    input.injectPointer(TouchPhase::Began, {10.f, 10.f}, 1);
    frame();
    EXPECT_FALSE(ui.focusVisible());
    input.injectPointer(TouchPhase::Ended, {10.f, 10.f}, 1);
    frame();
    tap(Key::GamepadDpadLeft);
    EXPECT_TRUE(ui.focusVisible());
    EXPECT_EQ(focused(), "a") << "the key that shows it again does not move it";
    // Counts the draw items of all lists with the outline showing. The same count after it is
    // hidden differs by the outline alone: 2 rings x 4 sides = 8.
    size_t quads = 0;
    for (const UiDrawList& list : ui.drawLists())
        quads += list.items().size();
    // Moving the mouse is enough to hide the outline; no button is pressed.
    input.injectMousePosition({20.f, 20.f});
    frame();
    EXPECT_FALSE(ui.focusVisible());
    size_t without = 0;
    for (const UiDrawList& list : ui.drawLists())
        without += list.items().size();
    EXPECT_EQ(quads - without, 8u) << "the outline is two rings of four sides";
}

}  // namespace
}  // namespace engine
