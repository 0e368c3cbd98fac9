/*
 * Checks the input service from outside: a test injects events into its own Input, runs engine
 * frames, and reads the state back through Input's static getters. Keys, touches and mouse motion
 * are asserted after a frame() call, because that call turns what was injected into this frame's
 * state. Script and gamepad axis values are also read straight after being set, with no frame in
 * between. Several tests run extra frames without input to prove that one-frame states go away by
 * themselves.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Members are destroyed in reverse order, so the engine goes before the input it points to. The
// destructor body runs ahead of both and detaches the system while the two still exist.
struct InputTest : ::testing::Test {
    Input input;
    Engine engine;
    InputTest() { engine.addSystem(&input); }
    ~InputTest() override { engine.removeSystem(&input); }
    void frame() { engine.frame(1.f / 60.f); }
};

TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    input.injectKey(Key::Space, true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey("space"));
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey(Key::Space));
    input.injectKey("space", false);
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Space));
    frame();
    EXPECT_FALSE(Input::getKeyUp(Key::Space));
}

// The release must wait for a second frame. If both were applied at once, a quick tap between two
// frames would never show as a held key.
TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsSeenInBothFrames) {
    input.injectKey(Key::F5, true);
    input.injectKey(Key::F5, false);
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::F5));
    EXPECT_FALSE(Input::getKeyUp(Key::F5));
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::F5));
    EXPECT_FALSE(Input::getKey(Key::F5));
}

TEST_F(InputTest, KeyNamesRoundTripAndUnknownNamesAreRejected) {
    // A round trip over the whole range also proves that names are unique: two keys sharing a name
    // would come back as the same key, and one of them would fail.
    for (int k = 1; k < kKeyCount; ++k)
        EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k));
    EXPECT_EQ(keyFromName("Left Shift"), Key::LeftShift);
    EXPECT_EQ(keyFromName("nope"), Key::None);
    EXPECT_FALSE(input.injectKey("nope", true));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesWithDeltaSinceLastFrame) {
    input.injectPointer(TouchPhase::Began, {100.f, 200.f}, 3);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    input.injectPointer(TouchPhase::Moved, {110.f, 190.f}, 3);
    // Two moves in one frame add up to one delta measured from the last frame's position: 130 -
    // 100 = 30 and 180 - 200 = -20, not the 20 and -10 of the last step.
    input.injectPointer(TouchPhase::Moved, {130.f, 180.f}, 3);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, Vec2(30.f, -20.f));
    input.injectPointer(TouchPhase::Ended, {130.f, 180.f}, 3);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::getTouch(0).position, Vec2(0.f));  // out of range reads all zeros
}

// Finger 1's end is held back one frame, as with keys, while finger 2 is simply down. Once finger
// 1 is gone, finger 2 moves up to index 0, so an index does not identify a finger across frames;
// fingerId does.
TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsAndSecondFingerKeepsOrder) {
    input.injectPointer(TouchPhase::Began, {10.f, 10.f}, 1);
    input.injectPointer(TouchPhase::Ended, {10.f, 10.f}, 1);
    input.injectPointer(TouchPhase::Began, {50.f, 50.f}, 2);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 2);
}

TEST_F(InputTest, LeftMouseButtonActsAsTouchZero) {
    input.injectMouseButton(Key::MouseLeft, true, {5.f, 6.f});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, Input::kMouseFinger);
    EXPECT_TRUE(Input::getKey(Key::MouseLeft));
    // With the button held, a plain mouse move also moves the touch, so no separate pointer
    // injection is needed.
    input.injectMousePosition({25.f, 6.f});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), Vec2(25.f, 6.f));
    input.injectMouseButton(Key::MouseLeft, false, {25.f, 6.f});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}

// Sources are compared by magnitude and keep their sign: the key's 1 beats the script's -0.5, and
// once D is up the -0.5 shows. The steps build on each other, so their order matters.
TEST_F(InputTest, AxesTakeTheStrongestSourceAndStayInRange) {
    input.injectKey(Key::D, true);
    input.injectKey(Key::UpArrow, true);
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.f);
    EXPECT_EQ(Input::getAxis("Vertical"), 1.f);
    input.setScriptAxis("Horizontal", -0.5f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.f);  // the key is stronger
    input.injectKey(Key::D, false);
    frame();
    EXPECT_EQ(Input::getAxis("Horizontal"), -0.5f);  // the script value holds until changed
    input.setScriptAxis("Horizontal", 0.f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.f);

    input.setGamepadAxis(GamepadAxis::LeftY, -1.f);  // stick pushed up (y down is positive)
    // The arrow has to be released first, or its own 1 would hide what the stick contributes.
    input.injectKey(Key::UpArrow, false);
    frame();
    EXPECT_EQ(Input::getAxis("Vertical"), 1.f);
    input.setGamepadAxis(GamepadAxis::LeftY, 0.1f);  // inside the dead zone
    EXPECT_EQ(Input::getAxis("Vertical"), 0.f);

    input.injectMouseMotion({500.f, 0.f});
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.f);  // looking needs the right button
    input.injectKey(Key::MouseRight, true);
    // Motion is scaled and then limited to the range -1 to 1: -5 reads as -0.5, a tenth per unit,
    // so 500 would be 50 and is cut to 1.
    input.injectMouseMotion({500.f, -5.f});
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 1.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -0.5f);
    frame();
    EXPECT_EQ(Input::getAxis("Mouse X"), 0.f);  // no motion this frame

    EXPECT_EQ(Input::getAxis("Jump"), 0.f);
    EXPECT_TRUE(Log::contains("no axis named \"Jump\""));
    EXPECT_FALSE(input.setScriptAxis("Jump", 1.f));
}

// Letting go is reported like any other change: the key gets its one up frame, and the finger ends
// as Canceled rather than Ended, so game code can tell it from a real lift.
TEST_F(InputTest, ReleaseAllLetsGoOfKeysAndFingers) {
    input.injectKey(Key::W, true);
    input.injectPointer(TouchPhase::Began, {1.f, 1.f}, 4);
    frame();
    input.releaseAll();
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
}  // namespace engine
