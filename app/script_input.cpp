#include "app/script_input.h"

#include "app/replay/session_recorder.h"
#include "engine/core/process_reset.h"
#include "engine/input/input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

// Script touches use their own fingers so that they never mix with a mouse held in a window.
constexpr int kPressFinger = 5;
constexpr int kTouchFinger = 6;
constexpr int kFirstHoldFinger = 7;
constexpr int kHoldFingers = 3;

engine::Input* inputOrWhy(std::string& why) {
    engine::Input* input = engine::Input::instance();
    if (!input) why = "no input service is running";
    return input;
}

engine::UiSystem* uiOrWhy(std::string& why) {
    engine::UiSystem* ui = engine::UiSystem::instance();
    if (!ui) why = "no UI is running";
    return ui;
}

// An ad on screen takes the pointer first, as in a window: a finger that lands on a banner or on a
// shown interstitial never reaches the game. Input positions are from the bottom left.
bool adTookFinger(engine::Vec2 position) {
    auto* ads = engine::ads::AdService::instance();
    if (!ads) return false;
    float w = static_cast<float>(engine::Input::screenWidth()),
          h = static_cast<float>(engine::Input::screenHeight());
    float rx = position.x / w * ads->settings().referenceWidth;
    float ry = (h - position.y) / h * ads->settings().referenceHeight;
    recordAction(RecordedEvent::at(RecordedEvent::Kind::AdClick, rx, ry));
    return ads->handleClick(rx, ry);
}

// A full-screen ad takes the keys and the gamepad's buttons while it shows, as in a window.
bool adTookKey() {
    auto* ads = engine::ads::AdService::instance();
    if (!ads || !ads->interstitialShowing()) return false;
    recordAction(RecordedEvent::of(RecordedEvent::Kind::AdKey));
    return ads->handleKey();
}

}  // namespace

bool ScriptInput::press(const std::string& operation, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    engine::UiSystem* ui = input ? uiOrWhy(why) : nullptr;
    if (!ui) return false;
    engine::ButtonLookup lookup = ui->findButton(operation);
    if (!lookup.found) {
        why = lookup.why;
        return false;
    }
    if (adTookFinger(lookup.position)) {
        why = "the button bound to " + operation + " is covered by an ad on screen";
        return false;
    }
    input->injectPointer(engine::TouchPhase::Began, lookup.position, kPressFinger);
    engine.frame(dt);
    // A button that quits the game as it goes down leaves no frame to lift the finger in.
    if (engine.quitRequested()) return true;
    input->injectPointer(engine::TouchPhase::Ended, lookup.position, kPressFinger);
    engine.frame(dt);
    return true;
}

bool ScriptInput::hold(const std::string& operation, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    engine::UiSystem* ui = input ? uiOrWhy(why) : nullptr;
    if (!ui) return false;
    if (ui->findHeld(operation).finger != engine::UiControl::kNone) {
        why = "a button bound to " + operation + " is held already";
        return false;
    }
    engine::ButtonLookup lookup = ui->findButton(operation);
    if (!lookup.found) {
        why = lookup.why;
        return false;
    }
    // Each held button gets a finger of its own, so several can be held at once.
    // Back to the first finger with every process reset, so a session run twice in one process (the
    // tests, a recording and its replay) holds its buttons with the same fingers both times.
    static int nextHoldFinger = 0;
    SNAPMIRE_RESET_WITH_PROCESS(nextHoldFinger);
    int finger = kFirstHoldFinger + (nextHoldFinger++ % kHoldFingers);
    input->injectPointer(engine::TouchPhase::Began, lookup.position, finger);
    engine.frame(dt);
    return true;
}

bool ScriptInput::release(const std::string& operation, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    engine::UiSystem* ui = input ? uiOrWhy(why) : nullptr;
    if (!ui) return false;
    engine::UiSystem::Held held = ui->findHeld(operation);
    if (held.finger == engine::UiControl::kNone) {
        why = "no button bound to " + operation + " is held";
        return false;
    }
    input->injectPointer(engine::TouchPhase::Ended, held.position, held.finger);
    engine.frame(dt);
    return true;
}

bool ScriptInput::axis(const std::string& name, float value, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    if (!input) return false;
    if (!input->setScriptAxis(name, value)) {
        why = "there is no axis named " + name;
        return false;
    }
    return true;
}

bool ScriptInput::key(const std::string& name, bool down, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    if (!input) return false;
    if (down && engine::keyFromName(name) != engine::Key::None && adTookKey()) return true;
    if (!input->injectKey(name, down)) {
        why = "there is no key named " + name;
        return false;
    }
    return true;
}

bool ScriptInput::pad(const std::string& button, bool down, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    if (!input) return false;
    engine::Key key = engine::gamepadButtonFromName(button);
    if (key == engine::Key::None) {
        why = "there is no gamepad button named " + button;
        return false;
    }
    if (down && adTookKey()) return true;
    input->injectKey(key, down);
    return true;
}

bool ScriptInput::padAxis(const std::string& name, float value, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    if (!input) return false;
    engine::GamepadAxis axis = engine::gamepadAxisFromName(name);
    if (axis == engine::GamepadAxis::Count) {
        why = "there is no gamepad axis named " + name;
        return false;
    }
    input->setGamepadAxis(axis, value);
    return true;
}

bool ScriptInput::touch(const std::string& phase, float x, float y, std::string& why) {
    engine::Input* input = inputOrWhy(why);
    if (!input) return false;
    // Scripts give positions as a screenshot shows them: from the top left, y down.
    engine::Vec2 position{x, static_cast<float>(engine::Input::screenHeight()) - y};
    engine::TouchPhase p = phase == "down"   ? engine::TouchPhase::Began
                           : phase == "move" ? engine::TouchPhase::Moved
                                             : engine::TouchPhase::Ended;
    // The script's finger, once an ad took it going down, stays with the ad until it lifts.
    static bool onAd = false;
    SNAPMIRE_RESET_WITH_PROCESS(onAd);
    if (p == engine::TouchPhase::Began) onAd = adTookFinger(position);
    if (onAd) {
        if (p == engine::TouchPhase::Ended) onAd = false;
        return true;
    }
    input->injectPointer(p, position, kTouchFinger);
    return true;
}

}  // namespace app
