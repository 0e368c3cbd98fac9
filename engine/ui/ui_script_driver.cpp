/*
 * Turns an operation name into injected touches: UiSystem supplies a point on the button, or the
 * finger holding it, and Input takes the touch there. No button is called directly, so true means
 * only that the touch was injected.
 */
#include "engine/ui/ui_script_driver.h"

#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
bool services(std::string& why) {
    if (!Input::instance()) {
        why = "no input service is running";
        return false;
    }
    if (!UiSystem::instance()) {
        why = "no UI system is running";
        return false;
    }
    return true;
}
}  // namespace

bool UiScriptDriver::press(std::string_view operation, std::string& why) {
    if (!services(why)) return false;
    ButtonLookup at = UiSystem::instance()->findButton(operation);
    if (!at.found) {
        why = at.why;
        return false;
    }
    int finger = Input::unusedFinger();
    // Both touches carry one finger id, so the lift finds the hold that the press made.
    Input::instance()->injectPointer(TouchPhase::Began, at.position, finger);
    Input::instance()->injectPointer(TouchPhase::Ended, at.position, finger);
    return true;
}

bool UiScriptDriver::hold(std::string_view operation, std::string& why) {
    if (!services(why)) return false;
    // A hold by key is refused too, since kKeyHolder also differs from kNone.
    if (UiSystem::instance()->findHeld(operation).finger != UiControl::kNone) {
        why = "the button bound to " + std::string(operation) + " is already held";
        return false;
    }
    ButtonLookup at = UiSystem::instance()->findButton(operation);
    if (!at.found) {
        why = at.why;
        return false;
    }
    Input::instance()->injectPointer(TouchPhase::Began, at.position, Input::unusedFinger());
    return true;
}

bool UiScriptDriver::release(std::string_view operation, std::string& why) {
    if (!services(why)) return false;
    UiSystem::Held held = UiSystem::instance()->findHeld(operation);
    // A key's hold has no touch behind it, so there is nothing to lift.
    if (held.finger == UiControl::kNone || held.finger == UiControl::kKeyHolder) {
        why = "no finger holds a button bound to " + std::string(operation);
        return false;
    }
    // Lifting where the finger is, so a release over the button also counts as its click.
    Vec2 at = held.position;
    // held.position is the button's centre; a finger that has slid elsewhere lifts from its own
    // place.
    for (const Touch& t : Input::touches())
        if (t.fingerId == held.finger) at = t.position;
    Input::instance()->injectPointer(TouchPhase::Ended, at, held.finger);
    return true;
}

}  // namespace engine
