/*
 * Turns pointer events into calls of the bound operations, and keeps the image's look in step.
 * Each handler refreshes the look first, then runs its bindings.
 */
#include "engine/ui/button.h"

#include "engine/core/object.h"

namespace engine {

bool Button::boundTo(std::string_view operation, bool orPress) const {
    for (const UiBinding& b : onClick)
        if (b.operation == operation) return true;
    if (orPress)
        for (const UiBinding& b : onPress)
            if (b.operation == operation) return true;
    return false;
}

void Button::pointerDown(const PointerEvent&) {
    refreshLook();
    // Switching the press bindings off does not stop the release bindings, which run regardless.
    if (pressEnabled_) invokeBindings(onPress, object());
}

void Button::pointerUp(const PointerEvent&, bool over) {
    refreshLook();
    invokeBindings(onRelease, object());
    // Tested after the release bindings have run, so one that disables the button also cancels the
    // click.
    if (over && interactable && isActiveAndEnabled()) {
        ++clicks_;
        invokeBindings(onClick, object());
    }
}

void Button::pointerLost() {
    refreshLook();
    invokeBindings(onRelease, object());
}

void Button::refreshLook() {
    Image* image = targetGraphic.get();
    if (!image) image = object().get<Image>();
    if (!image) return;
    static const std::string none;
    if (!interactable) {
        // Disabled wins over held. A state sprite gets a white tint, which leaves the image's
        // colour unchanged.
        image->setStateLook(disabledSprite, disabledSprite.empty() ? disabledTint : Vec4(1.f));
    } else if (held()) {
        image->setStateLook(pressedSprite, pressedSprite.empty() ? pressedTint : Vec4(1.f));
    } else {
        image->setStateLook(none, Vec4(1.f));
    }
}

}  // namespace engine
