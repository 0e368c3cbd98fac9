// Touch: one finger on the screen as the frame sees it.
#pragma once

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase : uint8_t {
    Began,       // the finger went down this frame
    Moved,       // it moved since the last frame
    Stationary,  // it is down and did not move
    Ended,       // it was lifted this frame (the touch is gone next frame)
    Canceled,    // the system took it away (window lost focus); treat like Ended
};

// Positions are screen pixels with the origin at the BOTTOM LEFT and y growing upwards, so a finger
// moving up has a positive delta.y. A default Touch is all zeros.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};
    Vec2 deltaPosition{0.f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
