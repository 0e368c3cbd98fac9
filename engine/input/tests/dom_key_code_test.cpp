// The browser build's keyboard: physical key codes of the page's events become the game's keys.
#include <gtest/gtest.h>

#include "engine/input/dom_key_code.h"

namespace engine {
namespace {

TEST(DomKeyCode, TheGamesKeysAndNothingElse) {
    const std::pair<const char*, Key> table[] = {
        {"KeyA", Key::A},
        {"KeyW", Key::W},
        {"KeyZ", Key::Z},
        {"Digit0", Key::Alpha0},
        {"Digit9", Key::Alpha9},
        {"F1", Key::F1},
        {"F5", Key::F5},
        {"F11", Key::F11},
        {"F12", Key::F12},
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"ArrowUp", Key::UpArrow},
        {"ArrowLeft", Key::LeftArrow},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"Backquote", Key::Backquote},
        // Not the game's: unknown, lower case, out of range, or only a prefix.
        {"F13", Key::None},
        {"F0", Key::None},
        {"Fx", Key::None},
        {"Keya", Key::None},
        {"Key", Key::None},
        {"KeyAB", Key::None},
        {"Digit", Key::None},
        {"Numpad5", Key::None},
        {"", Key::None},
    };
    for (const auto& [code, key] : table)
        EXPECT_EQ(keyForDomCode(code), key) << code;
}

}  // namespace
}  // namespace engine
