// The input tap: each injection is reported once as it arrives, and feeding the reports into
// another input service gives it the same state, frame after frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace {

struct Collect : InputTap {
    std::vector<InputEvent> events;
    void onInput(const InputEvent& e) override { events.push_back(e); }
};

// What the frame shows of an input service: keys, touches, axes, the mouse, the screen.
std::string snapshot() {
    std::string s;
    for (Key k : {Key::W, Key::Space, Key::MouseLeft, Key::MouseRight, Key::LeftShift})
        s += std::to_string(Input::getKey(k)) + std::to_string(Input::getKeyDown(k)) +
             std::to_string(Input::getKeyUp(k));
    for (const Touch& t : Input::touches())
        s += " touch " + std::to_string(t.fingerId) + "@" + std::to_string(t.position.x) + "," +
             std::to_string(t.position.y) + " phase " + std::to_string(static_cast<int>(t.phase));
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        s += " " + std::to_string(Input::getAxis(axis));
    s +=
        " mouse " + std::to_string(Input::mousePosition().x) + "," + std::to_string(Input::mousePosition().y);
    s += " screen " + std::to_string(Input::screenWidth()) + "x" + std::to_string(Input::screenHeight());
    return s;
}

TEST(InputTapTest, EveryInjectionIsReportedOnceAndReplaysToTheSameFrames) {
    // One frame's injections each, the way a window and a play script make them.
    const std::vector<std::function<void(Input&)>> frames = {
        [](Input& in) {
            in.setScreenSize(1920, 1080);
            in.injectKey(Key::W, true);
            in.injectMouseButton(Key::MouseLeft, true, {100.f, 200.f});
            in.setScriptAxis("Horizontal", -0.5f);
        },
        [](Input& in) {
            in.injectMousePosition({140.f, 210.f});
            in.injectMouseButton(Key::MouseRight, true, {140.f, 210.f});
            in.injectMouseMotion({12.f, -3.f});
            in.injectPointer(TouchPhase::Began, {600.f, 300.f}, 7);
            in.setGamepadAxis(GamepadAxis::LeftY, -0.8f);
        },
        [](Input& in) {
            in.injectPointer(TouchPhase::Moved, {620.f, 310.f}, 7);
            in.injectKey(Key::Space, true);
            in.injectKey(Key::Space, false);  // up in the next frame
            in.clearScriptAxes();
        },
        [](Input& in) { in.releaseAll(); },
        [](Input&) {},
    };

    std::vector<std::string> live;
    Collect tap;
    std::vector<size_t> perFrame;
    {
        Input input;
        input.setTap(&tap);
        for (const auto& inject : frames) {
            inject(input);
            perFrame.push_back(tap.events.size());
            input.beginFrame();
            live.push_back(snapshot());
        }
        input.setTap(nullptr);
    }
    // A mouse button is one report, not also a key and a finger; releaseAll is one report too.
    EXPECT_EQ(perFrame, (std::vector<size_t>{4, 9, 13, 14, 14}));

    std::vector<std::string> replayed;
    {
        Input input;
        size_t next = 0;
        for (size_t f = 0; f < frames.size(); ++f) {
            for (; next < perFrame[f]; ++next)
                input.apply(tap.events[next]);
            input.beginFrame();
            replayed.push_back(snapshot());
        }
    }
    EXPECT_EQ(replayed, live);
}

}  // namespace
}  // namespace engine
