// The browser build's opener: a new tab, without giving the opened page a handle on the game's.
#include <emscripten/emscripten.h>

#include "engine/core/log.h"
#include "engine/kits/app_services/system_opener.h"

namespace {
// The address is passed as data, never pasted into script text.
// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(int, snapmireOpenTab, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank", "noopener");
    return w === null ? 0 : 1;
});
// clang-format on
}  // namespace

namespace engine {

bool openWithSystem(const std::string& url) {
    // With "noopener" browsers return null even when the tab opened, so only a throw is a failure.
    snapmireOpenTab(url.c_str());
    return true;
}

}  // namespace engine
