// Button: a UI control that calls operations when clicked, pressed and released.
//
// A click is a finger going down and lifting on the same button (or its key going down and up);
// it calls the click bindings once. Press bindings run when the finger goes down and release
// bindings when the hold ends, however it ends (lifted anywhere, the button hidden, disabled or
// made not interactable), so every press is paired with one release: held buttons such as "swim
// up" rely on it. One finger holds a button at a time.
//
// The look follows the state: the target image (the Image on the button's object unless set)
// shows the pressed or disabled sprite when given, else a darker or faded tint.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/key.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_binding.h"
#include "engine/ui/ui_control.h"

namespace engine {

class Button : public UiControl {
  public:
    std::vector<UiBinding> onClick;
    std::vector<UiBinding> onPress;
    std::vector<UiBinding> onRelease;

    Ref<Image> targetGraphic;
    std::string pressedSprite;
    std::string disabledSprite;
    Vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    Vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // A key (or gamepad button) that presses the button like a finger on desktop; Key::None for none.
    Key key = Key::None;
    // A second key that works it the same way (a gamepad button beside a keyboard key); None for none.
    Key altKey = Key::None;
    // A navigable screen opens with the focus on its button of the highest rank (its main action);
    // with no ranked button shown, on the first in reading order.
    int focusRank = 0;

    void addClick(Object& target, std::string operation) {
        onClick.push_back({ObjectRef(&target), std::move(operation)});
    }
    void addPress(Object& target, std::string operation) {
        onPress.push_back({ObjectRef(&target), std::move(operation)});
    }
    void addRelease(Object& target, std::string operation) {
        onRelease.push_back({ObjectRef(&target), std::move(operation)});
    }
    // Is `operation` among the click (or, with `orPress`, the press) bindings?
    bool boundTo(std::string_view operation, bool orPress = true) const;

    // Press bindings run only while this is on (the sprint button is switched off when stamina runs out).
    bool pressBindingEnabled() const { return pressEnabled_; }
    int clickCount() const { return clicks_; }

    // --- UiControl ---
    void pointerDown(const PointerEvent& e) override;
    void pointerUp(const PointerEvent& e, bool over) override;
    void pointerLost() override;
    // Puts the state's sprite and tint on the target image.
    void refreshLook();

  protected:
    bool pressEnabled_ = true;

  private:
    int clicks_ = 0;
};

}  // namespace engine
