// UiSystem: lays out the on-screen UI and hands the pointer to its controls.
//
// Every frame, in beginFrame (after the Input service has applied the frame's events), it routes
// each finger: a finger going down is taken by the topmost interactable control under it, on an
// enabled canvas, on an active object; anything drawn above (an image, a panel, a non-interactable
// control) covers what lies beneath. Routing reads a layout of the canvases as they are at that
// moment, made when it is needed (a finger going down or up or holding a control, a key going down
// or up); a frame without such input makes none there. In afterUpdate it lays the canvases out
// into the draw lists the renderer draws (see ui_draw_list.h), with the developer overlay last when
// it is shown (toggled by F1).
//
// Play scripts and bots find a button by the operation it is bound to (findButton) and then press
// it through Input at the point returned, so they meet the same rules as a player's finger.
//
// Keys and the gamepad work the screens too. On the topmost canvas that has a button a finger
// could press, when that canvas is navigable (menus, panels; not the live controls of a level), a
// focus sits on one of its buttons: the arrows, the D-pad and the left stick move it to the
// nearest button that way, Tab (Shift+Tab) to the next (previous) in reading order, and the south
// button, Return and Space press it as a click does. The screen opens with the focus on its
// button of the highest focusRank. An outline shows the focus; it hides while touch or the mouse is
// used and shows again on the next key or gamepad input. On such a screen the east button is the
// back key, as Escape is (backPressed, and the buttons keyed to Escape).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/dev_gui.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Object;
class UiControl;

// Where a play script can click a button, or why it cannot.
struct ButtonLookup {
    bool found = false;
    // The point to press, in Input's screen coordinates (pixels, origin bottom left, y up).
    Vec2 position{0.f};
    Ref<Button> button;
    // Empty when found; otherwise a sentence such as "the button /Canvas/Play is covered by /Overlay/Panel".
    std::string why;
};

class UiSystem : public EngineSystem {
  public:
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The UI system that exists now, or null.
    static UiSystem* instance();

    void beginFrame() override;
    void afterUpdate() override;
    void sceneUnloading() override;

    // The canvases of the last layout, back to front, then the developer overlay when shown.
    std::span<const UiDrawList> drawLists() const { return {lists_.data(), listCount_}; }
    // Lays out every enabled canvas now (the frame does it; tests and tools may call it between frames).
    void layout();

    // The button bound to `operation` ("Type.operation", a click or a press binding) that a finger
    // would really reach, and the point to press; or the reason none can be pressed.
    ButtonLookup findButton(std::string_view operation);

    // What a finger at an Input screen position (y up) would meet: the topmost element there and
    // the control that would take it (null when what is hit takes no pointer).
    struct Hit {
        Object* object = nullptr;
        UiControl* control = nullptr;
    };
    Hit hitTest(Vec2 inputPosition);

    // The button bound to `operation` that a finger holds now (a script's "hold"), so that the
    // script can lift that finger again; the finger is UiControl::kNone when none is held.
    struct Held {
        Ref<Button> button;
        int finger = UiControl::kNone;
        Vec2 position{0.f};  // Input screen coordinates of the button's centre
    };
    Held findHeld(std::string_view operation);

    // --- Focus (keys and gamepad) ---
    // The focused button of the screen on top, or null when no navigable screen is on top.
    Button* focusedButton() const { return navigating_ ? focus_.get() : nullptr; }
    bool focusVisible() const { return focusVisible_; }
    // The back key went down this frame: Escape, or the east button while the focus is live.
    static bool backPressed();

    // --- Developer overlay ---
    Key devOverlayKey = Key::F1;
    bool devOverlayVisible() const { return devVisible_; }
    void setDevOverlayVisible(bool on) { devVisible_ = on; }
    // Extra rows for the overlay, drawn after the frame time and before the log.
    int addDevRows(std::function<void(DevGui&)> rows);
    void removeDevRows(int id);
    int devLogLines = 12;

  private:
    struct HitEntry {
        Object* object;
        Object* canvasRoot;
        ScreenRect rect;
        ScreenRect clip;
        bool clipped;
    };
    struct Capture {
        int finger;
        Ref<UiControl> control;
    };
    struct WalkContext {
        UiDrawList* list;
        Object* canvasRoot;
        float scale;
        bool clipped;
        ScreenRect clip;
    };

    void visit(Object& o, const LayoutRect& parent, WalkContext ctx);
    ScreenRect toScreen(const LayoutRect& r, float scale) const;
    Hit hitDraw(Vec2 drawPosition);
    void ensureLayout();
    bool reachable(UiControl& control);
    void routePointers();
    void routeKeys();
    void validateCaptures();
    bool focusable(const Button& button);
    void updateFocus();
    void routeFocus();
    void moveFocus(int direction);
    void drawFocus();
    void drawDevOverlay();
    Vec2 toDraw(Vec2 inputPosition) const {
        return {inputPosition.x, static_cast<float>(screenH_) - inputPosition.y};
    }
    Vec2 toInput(Vec2 drawPosition) const {
        return {drawPosition.x, static_cast<float>(screenH_) - drawPosition.y};
    }

    std::vector<UiDrawList> lists_;
    size_t listCount_ = 0;
    std::vector<HitEntry> hits_;
    std::vector<Canvas*> canvases_;
    std::vector<Capture> captures_;
    std::vector<Ref<Button>> keyed_, keyedScratch_;
    struct FocusEntry {
        Button* button;
        size_t list;  // the draw list (root canvas) it is laid out in
    };
    std::vector<FocusEntry> buttons_;  // every button of the last layout, in layout order
    Ref<Button> focus_, focusHeld_;
    Ref<Canvas> focusScreen_;
    size_t focusList_ = 0;
    bool navigating_ = false;
    bool focusVisible_ = false;
    Key focusKey_ = Key::None;  // the key holding the focused button down
    Key consumed_ = Key::None;  // the key the focus took this frame, which keyed buttons ignore
    int stickDirection_ = -1;
    Vec2 lastMouse_{0.f};
    uint64_t stamp_ = 0;
    uint64_t layoutFrame_ = ~0ull;
    const void* layoutEngine_ = nullptr;
    bool dirty_ = true;
    int screenW_ = 1280, screenH_ = 720;

    bool devVisible_ = false;
    DevGui devGui_;
    float smoothedFrame_ = 0.f;                       // measured seconds of a frame's work
    float smoothedInterval_ = 0.f;                    // measured seconds between frames
    float smoothedLogic_ = 0.f, smoothedDraw_ = 0.f;  // of the last frame: its logic and its drawing
    std::vector<std::pair<int, std::function<void(DevGui&)>>> devRows_;
    int nextDevRows_ = 1;
    std::string devLine_;
};

}  // namespace engine
