// Input: keys, touches, the mouse, a gamepad and the virtual axes, as one consistent state per frame.
//
// The window loop (SDL events) and play scripts inject events at any time; they take effect at the
// next beginFrame, so every component sees the same state for a whole frame. A frame shows at most
// one change per key and per finger: a key pressed and released between two frames reads as down in
// one frame and up in the next, a tap as Began and then Ended, so nothing is ever missed.
//
// Screen positions are pixels with the origin at the BOTTOM LEFT, y up (Touch). The mouse acts as
// the touch with finger id kMouseFinger while its left button is held.
//
// Virtual axes, each in -1..1 (getAxis):
//   "Horizontal", "Vertical"  steering: the on-screen joystick, A/D and W/S or the arrow keys, the
//                             gamepad's left stick, script values
//   "Mouse X", "Mouse Y"      looking: the touch drag area, mouse motion (while the right button is
//                             held, or always with mouseLookAlways), the gamepad's right stick
// Of all sources, the one with the largest magnitude wins, so full deflection of any one reads
// exactly 1 or -1.
//
// The app adds one Input to the engine, before the UiSystem (which reads it in its own beginFrame).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"

namespace engine {

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// The game-controller names of the gamepad's buttons ("a", "start", "dpup", "leftshoulder") and
// axes ("leftx", "righttrigger"), as play scripts write them; Key::None or GamepadAxis::Count for
// an unknown name.
Key gamepadButtonFromName(std::string_view name);
GamepadAxis gamepadAxisFromName(std::string_view name);

class Input : public EngineSystem {
  public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kMaxTouches = 10;

    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input service that exists now, or null.
    static Input* instance();

    // Applies the events injected since the last frame. Runs once per engine frame; later calls in
    // the same frame do nothing (the UiSystem calls it too, so the order of systems cannot matter).
    void beginFrame() override;

    // ---- Static reads: defaults (nothing held, no touches, 1280 x 720) when no Input exists. ----
    static bool getKey(Key key);
    static bool getKeyDown(Key key);
    static bool getKeyUp(Key key);
    // By name ("left shift"); an unknown name reads false.
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    // A virtual axis in -1..1; 0 (with one warning in the log) for an unknown name.
    static float getAxis(std::string_view name);
    static int touchCount();
    // The touch at `index` in the order the fingers went down; a zero Touch when out of range.
    static Touch getTouch(int index);
    static std::span<const Touch> touches();
    static Vec2 mousePosition();
    // Mouse movement since the last frame in pixels (y up).
    static Vec2 mouseDelta();
    static int screenWidth();
    static int screenHeight();
    // A gamepad axis as the game reads it: a stick with its dead zone taken off (y down positive),
    // a trigger 0..1; 0 when no Input exists.
    static float gamepadAxis(GamepadAxis axis);

    // ---- Injection (window loop, play scripts, tests). ----
    void injectKey(Key key, bool down);
    // False for an unknown key name.
    bool injectKey(std::string_view name, bool down);
    // A finger going down (Began), moving (Moved) or lifting (Ended / Canceled) at a screen position.
    void injectPointer(TouchPhase phase, Vec2 position, int fingerId = kMouseFinger);
    // Mouse buttons: the left one also acts as the touch kMouseFinger.
    void injectMouseButton(Key button, bool down, Vec2 position);
    // The cursor's new position (a held left button drags touch kMouseFinger with it).
    void injectMousePosition(Vec2 position);
    // Relative motion in pixels, y up (drives the look axes).
    void injectMouseMotion(Vec2 delta);
    // A gamepad axis as the game-controller layer reports it, scaled to -1..1 (sticks: y down is
    // positive; triggers 0..1). Held until changed.
    void setGamepadAxis(GamepadAxis axis, float value);
    // A virtual axis value from a play script, held until changed (0 releases it). False for an
    // unknown axis name.
    bool setScriptAxis(std::string_view name, float value);
    void clearScriptAxes();
    // Drops every held key, finger and axis (the window lost focus): held keys read up next frame,
    // fingers Canceled.
    void releaseAll();
    void setScreenSize(int width, int height);
    // A finger id no touch uses now, from `from` up (play scripts pick fingers of their own).
    static int unusedFinger(int from = 100);

    // ---- Recording and replay. ----
    // Every injection above (not the on-screen controls' values below) is reported to `tap` as it
    // arrives; null stops it.
    void setTap(InputTap* tap) { tap_ = tap; }
    // Makes the injection an event describes, exactly as its original call did.
    void apply(const InputEvent& event);

    // ---- Used by on-screen controls (joystick, drag area): a value held until changed. ----
    void setControlAxis(std::string_view name, float value);

    // ---- Tuning. ----
    // Axis units per pixel of mouse motion.
    float mouseSensitivity = 0.1f;
    // Mouse motion drives the look axes without holding the right button (captured-mouse play).
    bool mouseLookAlways = false;
    // Stick deflection below this reads 0; the rest is rescaled so full deflection is still 1.
    float gamepadDeadZone = 0.15f;

  private:
    enum class EventKind : uint8_t { Key, Pointer, MousePosition };
    struct Event {
        EventKind kind;
        Key key;
        bool down;
        TouchPhase phase;
        int finger;
        Vec2 position;
    };
    enum AxisId { kHorizontal, kVertical, kMouseX, kMouseY, kAxisCount };

    // Reports an outer injection to the tap; calls made inside it are not reported again.
    struct TapScope {
        explicit TapScope(Input& in, const InputEvent& event);
        ~TapScope() { --input.tapDepth_; }
        Input& input;
    };

    static int axisId(std::string_view name);
    float axisValue(int axis) const;
    bool applyPointer(const Event& e);
    Touch* findTouch(int finger);

    std::vector<Event> queue_, deferred_;
    std::array<bool, kKeyCount> held_{}, down_{}, up_{}, changed_{};
    std::vector<Touch> touches_;
    std::vector<Vec2> previous_;  // each touch's position at the end of the last frame
    std::vector<int> waiting_;    // fingers with an event put off to the next frame
    Vec2 mousePosition_{0.f}, mouseDelta_{0.f}, pendingMotion_{0.f};
    std::array<float, static_cast<int>(GamepadAxis::Count)> gamepad_{};
    std::array<float, kAxisCount> control_{}, script_{};
    int width_ = 1280, height_ = 720;
    InputTap* tap_ = nullptr;
    int tapDepth_ = 0;
    const void* lastEngine_ = nullptr;
    uint64_t lastFrame_ = ~0ull;
};

}  // namespace engine
