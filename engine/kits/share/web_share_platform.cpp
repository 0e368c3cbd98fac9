// The browser build's share helpers: the page's asynchronous clipboard; no folders to open.
#include <emscripten/emscripten.h>

#include "engine/kits/share/share_platform.h"

namespace {
// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(int, snapmireWriteClipboard, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
    return 1;
});
// clang-format on
}  // namespace

namespace engine {

bool platformSetClipboard(const std::string& text) {
    return snapmireWriteClipboard(text.c_str()) != 0;
}

bool platformRevealFolder(const std::string&) {
    return false;
}

}  // namespace engine
