/*
 * Registers html5 callbacks that receive the WebInput as their user data, and passes each page
 * event on to its matching method, which converts positions and injects into Input. Before a press
 * is injected, the takesPress or takesKey hook may claim it for something drawn over the game. The
 * finger map, the list of taken touches and the mouse flag remember what each press became, so
 * later moves and releases go the same way. Losing focus clears all three. The value a callback
 * returns tells the browser whether to skip its own default action.
 */
#include "engine/input/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>

#include "engine/input/dom_key_code.h"

namespace engine {

namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    Key key = keyForDomCode(e->code);
    if (key == Key::None) return EM_FALSE;
    // Repeats are not injected but still reach the return below, so holding an arrow key does not
    // start scrolling the page.
    if (!e->repeat) static_cast<WebInput*>(self)->key(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // The browser keeps reload, its own full screen and its developer tools; the game's keys do
    // not scroll the page.
    return key == Key::F5 || key == Key::F11 || key == Key::F12 ? EM_FALSE : EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not change. Without this test, a second finger
        // landing would make the first one begin again.
        if (t.isChanged)
            static_cast<WebInput*>(self)->touch(type, t.identifier, double(t.targetX), double(t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events under the game
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* bridge = static_cast<WebInput*>(self);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        bridge->mouseMove(double(e->targetX), double(e->targetY), double(e->movementX), double(e->movementY));
    else
        bridge->mouseButton(e->button, type == EMSCRIPTEN_EVENT_MOUSEDOWN, double(e->targetX),
                            double(e->targetY));
    // Of the mouse events, just the right button's press is kept from the browser's default
    // handling.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 2 ? EM_TRUE : EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->focusLost();
    return EM_FALSE;
}

// No context menu over the game, so the right button can look around.
// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, snapmireNoContextMenu, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    if (canvas) canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
});
// clang-format on

}  // namespace

// The callbacks keep this raw pointer until the destructor removes them, so the object must stay
// at its address. The selector is read from canvas_, because the parameter has already been moved
// from.
WebInput::WebInput(Input& input, std::string canvas) : input_(input), canvas_(std::move(canvas)) {
    const char* c = canvas_.c_str();
    emscripten_set_keydown_callback(kWindow, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(kWindow, this, EM_TRUE, onKey);
    emscripten_set_touchstart_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, onMouse);
    // Release and movement are listened for on the window, so a drag that leaves the canvas still
    // gets its button up.
    emscripten_set_mouseup_callback(kWindow, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(kWindow, this, EM_TRUE, onMouse);
    emscripten_set_blur_callback(kWindow, this, EM_TRUE, onBlur);
    snapmireNoContextMenu(c);
}

// A null callback removes the listener for that target and event, so no callback can run on a
// destroyed object. Each registration in the constructor needs its counterpart here.
WebInput::~WebInput() {
    const char* c = canvas_.c_str();
    emscripten_set_keydown_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(kWindow, nullptr, EM_TRUE, nullptr);
}

Vec2 WebInput::toScreen(double cssX, double cssY) const {
    // The size of 1 and the max below keep the division valid for a canvas with no layout size.
    // For a 1920x1080 buffer shown at 960x540, both scales are 2, and CSS (100, 50) becomes (200,
    // 1080 - 100 = 980).
    double cssW = 1.0, cssH = 1.0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    const float sx = float(Input::screenWidth() / std::max(cssW, 1.0));
    const float sy = float(Input::screenHeight() / std::max(cssH, 1.0));
    return {float(cssX) * sx, float(Input::screenHeight()) - float(cssY) * sy};
}

// Returns the id already given to this touch, or -1 for an unknown one unless create is set. A new
// touch gets the lowest free id from 1: with 1 and 3 in use, it becomes 2.
int WebInput::fingerFor(long identifier, bool create) {
    for (const auto& [browser, id] : fingers_)
        if (browser == identifier) return id;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_.emplace_back(identifier, id);
    return id;
}

void WebInput::key(Key key, bool down) {
    // Just the press can be taken. A release is injected regardless, so a key already held when
    // the hook starts taking keys does not stay down. An unset hook is skipped, as calling an
    // empty std::function throws.
    if (down && takesKey && takesKey(key)) return;
    input_.injectKey(key, down);
}

void WebInput::touch(int type, long identifier, double cssX, double cssY) {
    Vec2 p = toScreen(cssX, cssY);
    const bool began = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool ended = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    auto taken = std::find(taken_.begin(), taken_.end(), identifier);
    // push_back may invalidate the iterator found above, which is why this branch returns without
    // using it.
    if (began && takesPress && takesPress(p)) {
        taken_.push_back(identifier);
        return;
    }
    // A taken touch stays away from the game through all its moves, and is forgotten when it ends
    // so that the browser can reuse the identifier.
    if (taken != taken_.end()) {
        if (ended) taken_.erase(taken);
        return;
    }
    // An id is created just for a touch that begins. Moves and ends of a finger dropped by
    // focusLost find none and are ignored.
    int id = fingerFor(identifier, began);
    if (id < 0) return;
    TouchPhase phase = began                                  ? TouchPhase::Began
                       : type == EMSCRIPTEN_EVENT_TOUCHEND    ? TouchPhase::Ended
                       : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? TouchPhase::Canceled
                                                              : TouchPhase::Moved;
    input_.injectPointer(phase, p, id);
    if (began) ++presses_;
    // The id is freed after the injection that still needs it, and can then go to the next finger.
    if (ended) std::erase_if(fingers_, [&](const auto& f) { return f.first == identifier; });
}

void WebInput::mouseButton(int button, bool down, double cssX, double cssY) {
    Key key = button == 0   ? Key::MouseLeft
              : button == 2 ? Key::MouseRight
              : button == 1 ? Key::MouseMiddle
                            : Key::None;
    if (key == Key::None) return;
    Vec2 p = toScreen(cssX, cssY);
    if (key == Key::MouseLeft) {
        if (down && takesPress && takesPress(p)) {
            mouseTaken_ = true;
            return;
        }
        // The release follows its press: it is swallowed wherever the pointer is by now, because
        // the game never saw the button go down.
        if (!down && mouseTaken_) {
            mouseTaken_ = false;
            return;
        }
    }
    if (key == Key::MouseLeft && down) ++presses_;
    input_.injectMouseButton(key, down, p);
}

void WebInput::mouseMove(double cssX, double cssY, double moveX, double moveY) {
    Vec2 here = toScreen(cssX, cssY);
    // Movement needs the scale without the offset. Subtracting the converted origin leaves (sx,
    // -sy), so at a scale of 2 a movement of (3, 4) becomes (6, -8), with y flipped to point up.
    Vec2 origin = toScreen(0.0, 0.0);
    Vec2 unit = toScreen(1.0, 1.0) - origin;
    input_.injectMousePosition(here);
    input_.injectMouseMotion({float(moveX) * unit.x, float(moveY) * unit.y});
}

// The maps are cleared along with Input's state, so a finger still on the glass stays silent until
// it is put down again. The press count is kept.
void WebInput::focusLost() {
    input_.releaseAll();
    fingers_.clear();
    taken_.clear();
    mouseTaken_ = false;
}

}  // namespace engine
