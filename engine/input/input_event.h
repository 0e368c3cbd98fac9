// InputEvent: one injection into the input service, kept as a value so that it can be written to a
// recording and fed back into the same injection later (Input::apply).
//
// InputTap: whoever wants to see every injection as it arrives (the session recorder). The input
// service reports each outer call once: the key and finger events a mouse button or releaseAll make
// on their own are not reported again.
#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

struct InputEvent {
    enum class Kind : uint8_t {
        Key,              // code: Key, down
        Pointer,          // code: TouchPhase, finger, position
        MouseButton,      // code: Key, down, position
        MousePosition,    // position
        MouseMotion,      // position: the motion in pixels
        GamepadAxis,      // code: GamepadAxis, value
        ScriptAxis,       // code: axis index (Horizontal, Vertical, Mouse X, Mouse Y), value
        ClearScriptAxes,  //
        ReleaseAll,       //
        ScreenSize,       // finger: the width, value: the height
        Count
    };
    Kind kind = Kind::Key;
    uint16_t code = 0;
    bool down = false;
    int32_t finger = 0;
    Vec2 position{0.f};
    float value = 0.f;

    bool operator==(const InputEvent&) const = default;
};

class InputTap {
  public:
    virtual ~InputTap() = default;
    virtual void onInput(const InputEvent& event) = 0;
};

}  // namespace engine
