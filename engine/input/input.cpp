/*
 * Turns raw device events into a per-frame picture of held keys, key transitions, touches, mouse
 * motion and named axes. Key, pointer and mouse position injections wait in queue_ until
 * beginFrame() applies them in order, while axis setters take effect at once. A change that would
 * hide an earlier one of the same key or finger is put back in the queue for the next frame, so a
 * press and release arriving together are still seen as two frames. The static reads go through
 * one current instance and return neutral values when there is none. Injections report themselves
 * to an optional tap, and apply() feeds such events back through the same calls.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The instance behind the static reads: the one constructed last, or null once that one is
// destroyed.
Input* current = nullptr;

// The position in this list is the axis id that indexes control_ and script_, so the order has to
// match kHorizontal, kVertical, kMouseX and kMouseY.
constexpr std::array<std::string_view, 4> kAxisNames = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};

// A touch in one of these phases stays in the list for the rest of its frame, and the next
// beginFrame() removes it.
bool isOver(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// A stick value with the dead zone removed and the rest stretched back to -1..1.
float deadZoned(float v, float zone) {
    // With a zone of 0.2, a value of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5, and 0.2 or less
    // gives 0. Output therefore grows from 0 at the zone's edge instead of jumping. A zone of 1
    // never reaches the division by zero, because inputs are clamped to -1..1 and return early.
    float a = std::fabs(v);
    if (a <= zone) return 0.f;
    float out = std::min(1.f, (a - zone) / (1.f - zone));
    return v < 0.f ? -out : out;
}

// The value of larger magnitude, so one source at full deflection always reads exactly +-1.
float stronger(float a, float b) {
    // On equal magnitudes the first argument wins, so with opposite full deflections the source
    // considered earlier keeps its sign.
    return std::fabs(b) > std::fabs(a) ? b : a;
}

struct GamepadName {
    std::string_view name;
    Key key;
};
constexpr GamepadName kGamepadButtons[] = {
    {"a", Key::GamepadA},
    {"b", Key::GamepadB},
    {"x", Key::GamepadX},
    {"y", Key::GamepadY},
    {"back", Key::GamepadBack},
    {"start", Key::GamepadStart},
    {"leftstick", Key::GamepadLeftStick},
    {"rightstick", Key::GamepadRightStick},
    {"leftshoulder", Key::GamepadLeftShoulder},
    {"rightshoulder", Key::GamepadRightShoulder},
    {"dpup", Key::GamepadDpadUp},
    {"dpdown", Key::GamepadDpadDown},
    {"dpleft", Key::GamepadDpadLeft},
    {"dpright", Key::GamepadDpadRight},
};
// Indexed by GamepadAxis value: gamepadAxisFromName() casts the position straight to the enum, so
// the order must follow the enum's.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> kGamepadAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
}  // namespace

Key gamepadButtonFromName(std::string_view name) {
    for (const GamepadName& b : kGamepadButtons)
        if (b.name == name) return b.key;
    return Key::None;
}

GamepadAxis gamepadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < kGamepadAxisNames.size(); ++i)
        if (kGamepadAxisNames[i] == name) return static_cast<GamepadAxis>(i);
    // Count stands for "no such axis", as it is one past the last valid index of the name table.
    return GamepadAxis::Count;
}

Input::Input() {
    // A later instance takes over the static reads from an earlier one.
    current = this;
    // Queue and deferred list swap buffers each frame, so both get the same reserve. The touch
    // lists never outgrow kMaxTouches, and waiting_ holds a finger at most once.
    queue_.reserve(64);
    deferred_.reserve(64);
    touches_.reserve(kMaxTouches);
    previous_.reserve(kMaxTouches);
    waiting_.reserve(kMaxTouches);
}

Input::TapScope::TapScope(Input& in, const InputEvent& event) : input(in) {
    // Only the outermost injection is reported. injectMouseButton() calls injectKey() and
    // injectPointer() inside its own scope; reporting those as well would make a replay through
    // apply() inject them twice.
    if (input.tap_ && input.tapDepth_ == 0) input.tap_->onInput(event);
    ++input.tapDepth_;
}

Input::~Input() {
    // If a newer instance has already taken over, it must stay current.
    if (current == this) current = nullptr;
}

Input* Input::instance() {
    return current;
}

int Input::axisId(std::string_view name) {
    for (int i = 0; i < kAxisCount; ++i)
        if (kAxisNames[i] == name) return i;
    return -1;
}

Touch* Input::findTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void Input::beginFrame() {
    if (Engine* e = Engine::current()) {
        uint64_t frame = e->time().frameCount;
        // Repeated calls within one engine frame do nothing, which keeps the transitions alive
        // until the frame ends. The engine is compared too, since another engine can be at the
        // same frame number. With no engine, each call counts as a new frame.
        if (frame == lastFrame_ && e == lastEngine_) return;
        lastFrame_ = frame;
        lastEngine_ = e;
    }

    // Last frame's transitions are over; lifted fingers leave the list.
    down_.fill(false);
    up_.fill(false);
    changed_.fill(false);
    for (size_t i = 0; i < touches_.size();) {
        if (isOver(touches_[i].phase)) {
            // touches_ and previous_ are parallel lists, so an entry leaves both together. The
            // index stays put because the next touch has moved into its place.
            touches_.erase(touches_.begin() + static_cast<long>(i));
            previous_.erase(previous_.begin() + static_cast<long>(i));
        } else {
            previous_[i] = touches_[i].position;
            touches_[i].phase = TouchPhase::Stationary;  // until this frame's events say otherwise
            ++i;
        }
    }
    waiting_.clear();

    // Events that waited last frame are at the front of the queue, new ones after them.
    std::vector<Event>& pending = deferred_;
    // deferred_ is empty between calls, so the swap leaves queue_ empty for the events put back
    // below, and iteration is not disturbed by those pushes.
    pending.swap(queue_);
    for (const Event& e : pending) {
        switch (e.kind) {
            case EventKind::Key: {
                auto k = static_cast<size_t>(e.key);
                if (e.key == Key::None || k >= held_.size()) break;
                // Down, up, down of one key in a single batch becomes down this frame, up the next
                // and down the one after. Since changed_ stays set, later events of the key wait
                // as well and keep their order.
                if (changed_[k]) {  // one change per key per frame; the rest waits
                    queue_.push_back(e);
                    break;
                }
                // A down for a key already held, such as keyboard auto-repeat, changes nothing and
                // raises no new transition.
                if (e.down && !held_[k]) {
                    held_[k] = down_[k] = changed_[k] = true;
                } else if (!e.down && held_[k]) {
                    held_[k] = false;
                    up_[k] = changed_[k] = true;
                }
                break;
            }
            case EventKind::Pointer:
                if (!applyPointer(e)) queue_.push_back(e);
                break;
            case EventKind::MousePosition:
                mousePosition_ = e.position;
                break;
        }
    }
    pending.clear();
    // queue_ now holds what waits for the next frame; new injections append after it.

    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        // A new touch keeps its zero delta and its Began phase, even if it also moved in this
        // batch.
        if (t.phase == TouchPhase::Began) continue;
        // Measured against last frame's position, so several moves add up to one delta. A finger
        // at x = 10 that moves to 14 and lifts at 16 gets a delta of 6 and still reads Ended.
        t.deltaPosition = t.position - previous_[i];
        if (!isOver(t.phase))
            t.phase = t.deltaPosition == Vec2(0.f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }

    // Motion gathered since the last frame is published once and then restarts from zero.
    mouseDelta_ = pendingMotion_;
    pendingMotion_ = Vec2(0.f);
}

// Applies one pointer event to the touch list. Returns false when the event must be queued again
// for the next frame; true means it is finished with, including when it was ignored.
bool Input::applyPointer(const Event& e) {
    // Once an event of a finger waits, its later events wait too, so their order is kept.
    if (std::find(waiting_.begin(), waiting_.end(), e.finger) != waiting_.end()) return false;
    auto wait = [&] {
        waiting_.push_back(e.finger);
        return false;
    };
    Touch* t = findTouch(e.finger);
    switch (e.phase) {
        case TouchPhase::Began:
            if (t) {
                if (isOver(t->phase)) return wait();  // lifted this frame: goes down again next frame
                t->position = e.position;             // a repeated down is a move
                return true;
            }
            // Lifted touches still count here until the next frame. Later events of a dropped
            // finger find no touch and are ignored.
            if (static_cast<int>(touches_.size()) >= kMaxTouches) return true;  // dropped
            touches_.push_back({e.finger, e.position, Vec2(0.f), TouchPhase::Began});
            previous_.push_back(e.position);
            return true;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (t && !isOver(t->phase)) t->position = e.position;
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!t || isOver(t->phase)) return true;
            // Lifting now would overwrite Began before anyone could read it. By the next frame the
            // phase is Stationary, and the lift goes through.
            if (t->phase == TouchPhase::Began) return wait();  // down this frame: lifts next frame
            t->position = e.position;
            t->phase = e.phase;
            return true;
    }
    return true;
}

// ---- Static reads ----

bool Input::getKey(Key key) {
    // The index is checked before use, so an out-of-range key reads as not held.
    auto k = static_cast<size_t>(key);
    return current && k < current->held_.size() && current->held_[k];
}
bool Input::getKeyDown(Key key) {
    auto k = static_cast<size_t>(key);
    return current && k < current->down_.size() && current->down_[k];
}
bool Input::getKeyUp(Key key) {
    auto k = static_cast<size_t>(key);
    return current && k < current->up_.size() && current->up_[k];
}
bool Input::getKey(std::string_view name) {
    return getKey(keyFromName(name));
}
bool Input::getKeyDown(std::string_view name) {
    return getKeyDown(keyFromName(name));
}
bool Input::getKeyUp(std::string_view name) {
    return getKeyUp(keyFromName(name));
}

// Combines the sources of an axis by taking the strongest rather than adding them: keys at 1 with
// a stick at -0.5 read 1. On a tie the earlier source wins, in the order control, keys or mouse,
// stick, script.
float Input::axisValue(int axis) const {
    auto key = [this](Key k) { return held_[static_cast<size_t>(k)]; };
    auto pad = [this](GamepadAxis a) { return gamepad_[static_cast<size_t>(a)]; };
    float v = control_[axis];
    switch (axis) {
        case kHorizontal: {
            // Opposite keys held together cancel to 0, while D and the right arrow together still
            // give 1.
            float keys = (key(Key::D) || key(Key::RightArrow) ? 1.f : 0.f) -
                         (key(Key::A) || key(Key::LeftArrow) ? 1.f : 0.f);
            v = stronger(v, keys);
            v = stronger(v, deadZoned(pad(GamepadAxis::LeftX), gamepadDeadZone));
            break;
        }
        case kVertical: {
            float keys = (key(Key::W) || key(Key::UpArrow) ? 1.f : 0.f) -
                         (key(Key::S) || key(Key::DownArrow) ? 1.f : 0.f);
            v = stronger(v, keys);
            // The stick's vertical value is negated so that its negative direction agrees with W
            // and the up arrow.
            v = stronger(v, -deadZoned(pad(GamepadAxis::LeftY), gamepadDeadZone));
            break;
        }
        case kMouseX:
        case kMouseY: {
            // Unless mouseLookAlways is set, mouse motion counts only while the right button is
            // held; the right stick works either way.
            bool look = mouseLookAlways || key(Key::MouseRight);
            float mouse = look ? (axis == kMouseX ? mouseDelta_.x : mouseDelta_.y) * mouseSensitivity : 0.f;
            v = stronger(v, std::clamp(mouse, -1.f, 1.f));
            float stick = axis == kMouseX ? deadZoned(pad(GamepadAxis::RightX), gamepadDeadZone)
                                          : -deadZoned(pad(GamepadAxis::RightY), gamepadDeadZone);
            v = stronger(v, stick);
            break;
        }
    }
    v = stronger(v, script_[axis]);
    return std::clamp(v, -1.f, 1.f);
}

float Input::getAxis(std::string_view name) {
    int axis = axisId(name);
    if (axis < 0) {
        // Each unknown name is logged once per process, so a read made every frame does not flood
        // the log.
        static std::vector<std::string> warned;
        if (std::find(warned.begin(), warned.end(), name) == warned.end()) {
            warned.emplace_back(name);
            Log::warning("Input: there is no axis named \"", name, "\"");
        }
        return 0.f;
    }
    return current ? current->axisValue(axis) : 0.f;
}

int Input::touchCount() {
    return current ? static_cast<int>(current->touches_.size()) : 0;
}

Touch Input::getTouch(int index) {
    if (!current || index < 0 || index >= static_cast<int>(current->touches_.size())) return Touch{};
    return current->touches_[static_cast<size_t>(index)];
}

std::span<const Touch> Input::touches() {
    if (!current) return {};
    // The span views the live list, so the next beginFrame() changes or invalidates what it shows.
    return {current->touches_.data(), current->touches_.size()};
}

Vec2 Input::mousePosition() {
    return current ? current->mousePosition_ : Vec2(0.f);
}
Vec2 Input::mouseDelta() {
    return current ? current->mouseDelta_ : Vec2(0.f);
}
// Returns the first id at or above `from` that is not in the touch list: with 5 and 6 in use,
// asking from 5 gives 7.
int Input::unusedFinger(int from) {
    int id = from;
    if (current)
        while (current->findTouch(id))
            ++id;
    return id;
}

float Input::gamepadAxis(GamepadAxis axis) {
    auto a = static_cast<size_t>(axis);
    if (!current || a >= current->gamepad_.size()) return 0.f;
    float v = current->gamepad_[a];
    bool trigger = axis == GamepadAxis::TriggerLeft || axis == GamepadAxis::TriggerRight;
    // Triggers are returned without a dead zone. Stick values keep their stored sign here, unlike
    // the vertical axes in axisValue().
    return trigger ? v : deadZoned(v, current->gamepadDeadZone);
}

int Input::screenWidth() {
    return current ? current->width_ : 1280;
}
int Input::screenHeight() {
    return current ? current->height_ : 720;
}

// ---- Injection ----

void Input::injectKey(Key key, bool down) {
    if (key == Key::None) return;
    TapScope tap(*this, {InputEvent::Kind::Key, static_cast<uint16_t>(key), down});
    queue_.push_back({EventKind::Key, key, down, TouchPhase::Began, 0, Vec2(0.f)});
}

bool Input::injectKey(std::string_view name, bool down) {
    Key key = keyFromName(name);
    if (key == Key::None) return false;
    injectKey(key, down);
    return true;
}

void Input::injectPointer(TouchPhase phase, Vec2 position, int fingerId) {
    TapScope tap(*this, {InputEvent::Kind::Pointer, static_cast<uint16_t>(phase), false, fingerId, position});
    queue_.push_back({EventKind::Pointer, Key::None, false, phase, fingerId, position});
}

void Input::injectMouseButton(Key button, bool down, Vec2 position) {
    TapScope tap(*this, {InputEvent::Kind::MouseButton, static_cast<uint16_t>(button), down, 0, position});
    // The position is queued ahead of the button, so the press is applied with the pointer already
    // in place.
    queue_.push_back({EventKind::MousePosition, Key::None, false, TouchPhase::Began, 0, position});
    injectKey(button, down);
    // The left button also acts as a touch, so code that reads touches works with a mouse. A click
    // within one frame splits the same way for both: key and touch go down this frame and up the
    // next.
    if (button == Key::MouseLeft)
        injectPointer(down ? TouchPhase::Began : TouchPhase::Ended, position, kMouseFinger);
}

void Input::injectMousePosition(Vec2 position) {
    TapScope tap(*this, {InputEvent::Kind::MousePosition, 0, false, 0, position});
    queue_.push_back({EventKind::MousePosition, Key::None, false, TouchPhase::Began, 0, position});
    // This moves the mouse's touch while it is down; with no such touch, applyPointer() ignores
    // it.
    injectPointer(TouchPhase::Moved, position, kMouseFinger);
}

void Input::injectMouseMotion(Vec2 delta) {
    TapScope tap(*this, {InputEvent::Kind::MouseMotion, 0, false, 0, delta});
    // Added up rather than queued: motions of 2 and 3 between frames give a delta of 5.
    pendingMotion_ += delta;
}

void Input::setGamepadAxis(GamepadAxis axis, float value) {
    auto a = static_cast<size_t>(axis);
    if (a >= gamepad_.size()) return;
    TapScope tap(*this,
                 {InputEvent::Kind::GamepadAxis, static_cast<uint16_t>(a), false, 0, Vec2(0.f), value});
    // The tap receives the value as passed, and the clamp is repeated when the event is applied
    // again.
    gamepad_[a] = std::clamp(value, -1.f, 1.f);
}

bool Input::setScriptAxis(std::string_view name, float value) {
    int axis = axisId(name);
    if (axis < 0) return false;
    TapScope tap(*this,
                 {InputEvent::Kind::ScriptAxis, static_cast<uint16_t>(axis), false, 0, Vec2(0.f), value});
    script_[axis] = std::clamp(value, -1.f, 1.f);
    return true;
}

void Input::clearScriptAxes() {
    TapScope tap(*this, {InputEvent::Kind::ClearScriptAxes});
    script_.fill(0.f);
}

// Unlike the other setters, this one reports nothing to the tap, and an unknown name is ignored
// without a result.
void Input::setControlAxis(std::string_view name, float value) {
    int axis = axisId(name);
    if (axis >= 0) control_[axis] = std::clamp(value, -1.f, 1.f);
}

void Input::releaseAll() {
    TapScope tap(*this, {InputEvent::Kind::ReleaseAll});
    // Releases are queued rather than cleared in place, so the next beginFrame() raises the normal
    // key-up transitions and canceled touches. Script axes are left alone; clearScriptAxes()
    // resets those.
    for (int k = 1; k < kKeyCount; ++k)
        if (held_[static_cast<size_t>(k)]) injectKey(static_cast<Key>(k), false);
    for (const Touch& t : touches_)
        if (!isOver(t.phase)) injectPointer(TouchPhase::Canceled, t.position, t.fingerId);
    gamepad_.fill(0.f);
    control_.fill(0.f);
    pendingMotion_ = Vec2(0.f);
}

void Input::setScreenSize(int width, int height) {
    TapScope tap(*this,
                 {InputEvent::Kind::ScreenSize, 0, false, width, Vec2(0.f), static_cast<float>(height)});
    // At least 1 in each direction, so dividing by the screen size cannot divide by zero.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Replays a reported event through the matching public call, so it takes the same path as live
// input.
void Input::apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key:
            injectKey(static_cast<Key>(e.code), e.down);
            break;
        case InputEvent::Kind::Pointer:
            injectPointer(static_cast<TouchPhase>(e.code), e.position, e.finger);
            break;
        case InputEvent::Kind::MouseButton:
            injectMouseButton(static_cast<Key>(e.code), e.down, e.position);
            break;
        case InputEvent::Kind::MousePosition:
            injectMousePosition(e.position);
            break;
        case InputEvent::Kind::MouseMotion:
            injectMouseMotion(e.position);
            break;
        case InputEvent::Kind::GamepadAxis:
            setGamepadAxis(static_cast<GamepadAxis>(e.code), e.value);
            break;
        case InputEvent::Kind::ScriptAxis:
            // The code is checked before it indexes the name table, so an event with an unknown
            // axis is skipped.
            if (e.code < kAxisCount) setScriptAxis(kAxisNames[e.code], e.value);
            break;
        case InputEvent::Kind::ClearScriptAxes:
            clearScriptAxes();
            break;
        case InputEvent::Kind::ReleaseAll:
            releaseAll();
            break;
        case InputEvent::Kind::ScreenSize:
            // Matches the packing in setScreenSize(): the width travels in the finger field and
            // the height in the value field.
            setScreenSize(e.finger, static_cast<int>(e.value));
            break;
        case InputEvent::Kind::Count:
            break;
    }
}

}  // namespace engine
