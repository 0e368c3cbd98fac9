/*
 * Maps a browser's KeyboardEvent.code string to the engine's Key. Letters, digits and function
 * keys are computed by offset from the first key of their group, and the rest come from a table
 * searched in order. Codes that match nothing give Key::None.
 */
#include "engine/input/dom_key_code.h"

#include <array>
#include <utility>

namespace engine {

Key keyForDomCode(std::string_view code) {
    // "KeyC" gives Key::A + 2, so the enum must keep A to Z consecutive; the digits and F1 to F12
    // rely on the same layout.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code[5] - '0'));
    // "F12" builds n as 1, then 12, and returns Key::F1 + 11, while "F13" gives None. Returning
    // early skips no table row, as none starts with F.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return Key::None;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        return Key::None;
    }
    // The size must match the number of rows. Two names may share a key, as Enter and NumpadEnter
    // do, so a Key cannot be mapped back to a single code.
    static constexpr std::array<std::pair<std::string_view, Key>, 29> kNamed = {{
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"BrowserBack", Key::Escape},  // a phone's back button, where the browser passes it on
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"Delete", Key::Delete},
        {"Insert", Key::Insert},
        {"Home", Key::Home},
        {"End", Key::End},
        {"PageUp", Key::PageUp},
        {"PageDown", Key::PageDown},
        {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow},
        {"ArrowLeft", Key::LeftArrow},
        {"ArrowRight", Key::RightArrow},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
        {"Minus", Key::Minus},
        {"Equal", Key::Equals},
        {"Comma", Key::Comma},
        {"Period", Key::Period},
        {"Slash", Key::Slash},
        {"Backquote", Key::Backquote},
    }};
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    return Key::None;
}

}  // namespace engine
