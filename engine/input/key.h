// Key: every key and button the game can read, keyboard, mouse and gamepad alike, with the names
// content data and play scripts use for them ("w", "left shift", "escape", "f1", "gamepad a").
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Backquote,
    // Mouse buttons, readable like keys.
    MouseLeft,
    MouseRight,
    MouseMiddle,
    // Gamepad buttons (the game-controller layout).
    GamepadA,
    GamepadB,
    GamepadX,
    GamepadY,
    GamepadBack,
    GamepadStart,
    GamepadLeftStick,
    GamepadRightStick,
    GamepadLeftShoulder,
    GamepadRightShoulder,
    GamepadDpadUp,
    GamepadDpadDown,
    GamepadDpadLeft,
    GamepadDpadRight,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The key named `name` (case-insensitive), Key::None for an unknown name.
Key keyFromName(std::string_view name);
// The canonical lower-case name of a key ("left shift"); "none" for Key::None.
std::string_view keyName(Key key);

}  // namespace engine
