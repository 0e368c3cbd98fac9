/*
 * Feeds hand-built SDL events to the bridge and checks what the game then reads from Input, so no
 * window or device is needed. Each event goes through bridge.handle, which injects into the
 * fixture's Input, and the next frame() makes the result visible. Events are zero-initialized, so
 * a test fills in just the fields it depends on.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace engine {
namespace {

// The bridge keeps a reference to input, so input is declared first and outlives it. The 1280x720
// size stands in for a window: flipping y and scaling finger positions both depend on it.
struct SdlInputTest : ::testing::Test {
    Input input;
    Engine engine;
    SdlInput bridge{input};
    SdlInputTest() {
        engine.addSystem(&input);
        input.setScreenSize(1280, 720);
    }
    ~SdlInputTest() override { engine.removeSystem(&input); }
    void frame() { engine.frame(1.f / 60.f); }
};

// The table covers both ends of the digit row, the back key that doubles as Escape, and a key the
// game does not read.
TEST_F(SdlInputTest, KeysMapByScancodeAndRepeatsAreIgnored) {
    const std::pair<SDL_Scancode, Key> table[] = {
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_F5, Key::F5},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_CAPSLOCK, Key::None},
    };
    for (auto [code, key] : table)
        EXPECT_EQ(SdlInput::keyForScancode(code), key) << code;

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    bridge.handle(e);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    // The same event again, now marked as auto-repeat, must not produce a second down frame, yet
    // the key has to stay held.
    e.key.repeat = 1;
    bridge.handle(e);
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey(Key::Space));
}

TEST_F(SdlInputTest, WindowPositionsBecomeBottomLeftScreenPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20;
    bridge.handle(e);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The window's y of 20 counts from the top, so the screen position is 720 - 20 = 700.
    EXPECT_EQ(Input::getTouch(0).position, Vec2(100.f, 700.f));

    // A finger seen both as a touch and as a synthesized mouse click counts once.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // Finger positions are fractions of the window: 0.5 * 1280 = 640 across, and 720 - 0.25 * 720
    // = 540 up. The large SDL id comes out as finger 1, since 0 belongs to the mouse that is still
    // down.
    f.tfinger.fingerId = 987654321;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    bridge.handle(f);
    SDL_Event synth{};
    synth.type = SDL_MOUSEBUTTONDOWN;
    synth.button.which = SDL_TOUCH_MOUSEID;
    synth.button.button = SDL_BUTTON_LEFT;
    bridge.handle(synth);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).position, Vec2(640.f, 540.f));
}

// The raw axis range is lopsided, 32767 one way and -32768 the other, but both ends must read as
// exactly 1. SDL's stick y grows downwards, so the negative value means up and gives a positive
// Vertical.
TEST_F(SdlInputTest, ControllerStickAndButtonsDriveAxesAndKeys) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 32767;
    bridge.handle(e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32768;  // pushed up
    bridge.handle(e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    bridge.handle(b);
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.f);
    EXPECT_EQ(Input::getAxis("Vertical"), 1.f);
    EXPECT_TRUE(Input::getKeyDown(Key::GamepadA));
}

// No key-up event is sent here, as a window without focus may never get one. The focus event alone
// has to release D, and the axis that D drives must fall back to 0 with it.
TEST_F(SdlInputTest, LosingFocusReleasesEverything) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    bridge.handle(e);
    frame();
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    bridge.handle(w);
    frame();
    EXPECT_FALSE(Input::getKey(Key::D));
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.f);
}

}  // namespace
}  // namespace engine
