/*
 * Translates between Key values and their text names through one table indexed by the enum,
 * searched linearly without regard to case.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
// Entry i names the Key with value i ("a" at 1 is Key::A), so a key added to the enum needs its
// name at the same position. A missing entry would still compile and shift or blank the names
// after it.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "8",
    "9",
    "space",
    "return",
    "escape",
    "tab",
    "backspace",
    "delete",
    "insert",
    "home",
    "end",
    "page up",
    "page down",
    "up",
    "down",
    "left",
    "right",
    "left shift",
    "right shift",
    "left ctrl",
    "right ctrl",
    "left alt",
    "right alt",
    "f1",
    "f2",
    "f3",
    "f4",
    "f5",
    "f6",
    "f7",
    "f8",
    "f9",
    "f10",
    "f11",
    "f12",
    "-",
    "=",
    ",",
    ".",
    "/",
    "`",
    "mouse 0",
    "mouse 1",
    "mouse 2",
    "gamepad a",
    "gamepad b",
    "gamepad x",
    "gamepad y",
    "gamepad back",
    "gamepad start",
    "gamepad left stick",
    "gamepad right stick",
    "gamepad left shoulder",
    "gamepad right shoulder",
    "gamepad dpad up",
    "gamepad dpad down",
    "gamepad dpad left",
    "gamepad dpad right",
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

Key keyFromName(std::string_view name) {
    // Starts at 1 because "none" ends up as Key::None anyway, like any unknown name.
    for (int i = 1; i < kKeyCount; ++i)
        if (equalsIgnoreCase(kNames[i], name)) return static_cast<Key>(i);
    // Common spellings besides the canonical names.
    if (equalsIgnoreCase(name, "enter")) return Key::Return;
    if (equalsIgnoreCase(name, "esc")) return Key::Escape;
    // The short modifier names mean the left key alone; the right one needs its full name.
    if (equalsIgnoreCase(name, "shift")) return Key::LeftShift;
    if (equalsIgnoreCase(name, "ctrl")) return Key::LeftControl;
    if (equalsIgnoreCase(name, "alt")) return Key::LeftAlt;
    return Key::None;
}

std::string_view keyName(Key key) {
    auto i = static_cast<size_t>(key);
    // Values past the table, such as Key::Count, also read "none".
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace engine
