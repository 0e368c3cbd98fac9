// The browser's buzz: the page's vibration interface, where the device has one (phones); elsewhere
// the call is absent or does nothing.
#include <emscripten.h>

#include "engine/input/vibration.h"

// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, snapmireVibrate, (int ms), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") navigator.vibrate(ms);
});
// clang-format on

namespace engine {

void platformVibrate(float /*strength*/, float seconds) {
    snapmireVibrate(static_cast<int>(seconds * 1000.f));
}

}  // namespace engine
